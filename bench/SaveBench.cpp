// Save and Load of a typical player through the manager, against one atomic durable write of the
// same bytes (temporary file, fsync, rename, fsync of the folder) and one read of them; and the
// key derivation, which happens once per run. Wall-clock time: the disk's waits are the cost.
#include "bench/SaveGame.h"
#include "bench/TimesReporter.h"
#include "engine/core/Log.h"
#include "engine/storage/SaveCipher.h"

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace fs = std::filesystem;

namespace {

const std::string passPhrase = "7D1E40A9C3F5062B8E9A1C47D02F6B35";

struct Folder {
    Folder() {
        std::string pattern = (fs::temp_directory_path() / "quill-save-bench-XXXXXX").string();
        path = ::mkdtemp(pattern.data());
    }
    ~Folder() { fs::remove_all(path); }
    fs::path path;
};

// A returning player: level 12, coins, the time of the save.
void Play(Bench::SaveGame& game) {
    game.level = 12;
    game.coins = 1234;
}

std::string TypicalFileBytes(const fs::path& folder) {
    Bench::SaveGame game(folder);
    Play(game);
    game.manager.Save();
    return game.store.LoadText("Save0", {});
}

void Check(bool ok) {
    if (!ok) std::abort();
}

// The baseline: the same bytes written the way any careful program replaces a file.
void BM_AtomicDurableWrite(benchmark::State& state) {
    Folder folder;
    const std::string bytes = TypicalFileBytes(folder.path);
    const fs::path file = folder.path / "Save0", temporary = folder.path / "Save0.tmp";
    for (auto _ : state) {
        int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        Check(fd >= 0 && ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()));
        Check(::fsync(fd) == 0 && ::close(fd) == 0);
        Check(std::rename(temporary.c_str(), file.c_str()) == 0);
        int dir = ::open(folder.path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        Check(dir >= 0 && ::fsync(dir) == 0 && ::close(dir) == 0);
    }
}

void BM_Save(benchmark::State& state) {
    Folder folder;
    Bench::SaveGame game(folder.path);
    Play(game);
    game.manager.Save();
    for (auto _ : state) game.manager.Save();
}

void BM_ReadFile(benchmark::State& state) {
    Folder folder;
    const std::string bytes = TypicalFileBytes(folder.path);
    const fs::path file = folder.path / "Save0";
    std::string buffer(bytes.size() + 1, '\0');
    for (auto _ : state) {
        int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
        Check(fd >= 0 && ::read(fd, buffer.data(), buffer.size()) == static_cast<ssize_t>(bytes.size()));
        ::close(fd);
    }
}

void BM_Load(benchmark::State& state) {
    Folder folder;
    TypicalFileBytes(folder.path);
    Bench::SaveGame game(folder.path);
    for (auto _ : state) game.manager.Load();
    Check(game.level == 12 && game.coins == 1234);
}

void BM_KeyDerivation(benchmark::State& state) {
    for (auto _ : state) {
        Engine::SaveCipher cipher(passPhrase);
        benchmark::DoNotOptimize(&cipher);
    }
}

BENCHMARK(BM_AtomicDurableWrite)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Save)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadFile)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Load)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_KeyDerivation)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    Engine::Log::SetEnabled(false);
    benchmark::Initialize(&argc, argv);
    Bench::TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("Save / one atomic durable write: %.2fx (goal within 4x)\n",
                reporter.RealRatio("BM_Save/real_time", "BM_AtomicDurableWrite/real_time"));
    std::printf("Load - one read: %.1f us (goal under 200 us)\n",
                reporter.RealTime("BM_Load/real_time") - reporter.RealTime("BM_ReadFile/real_time"));
    std::printf("key derivation: %.1f us (goal under 1000 us, once per run)\n", reporter.RealTime("BM_KeyDerivation/real_time"));
    benchmark::Shutdown();
}
