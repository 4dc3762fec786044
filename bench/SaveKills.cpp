// bench-save-kills: a child process loads the save and then saves in a loop, and is killed with
// SIGKILL at a random moment, again and again over the same folder (seeded). After every kill the
// save must load as the last save that finished or the one in progress: never an older one, a
// damaged one or a new player. Prints the kill count and the time; exit status 1 on a lost save.
#include "bench/SaveGame.h"
#include "engine/app/CommandLine.h"
#include "engine/core/Log.h"

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <random>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// The level of a save and its coins go together, so a mixed-up file shows.
int32_t CoinsOf(int32_t level) { return level * 10 + 7; }

// Runs in the child: reports the loaded level, then each level whose save has returned.
[[noreturn]] void SaveForever(const fs::path& folder, int writeEnd) {
    Bench::SaveGame game(folder);
    game.manager.Load();
    for (int32_t level = game.level.value_or(0);; ++level) {
        if (level != game.level) {
            game.level = level;
            game.coins = CoinsOf(level);
            game.manager.Save();
        }
        if (::write(writeEnd, &level, sizeof level) != sizeof level) ::_exit(3);
    }
}

// Reads one reported level; false when the child is gone.
bool ReadLevel(int readEnd, int32_t& level) { return ::read(readEnd, &level, sizeof level) == sizeof level; }

struct Round {
    int32_t lastSaved;  // the level of the last save known to have finished
    bool ok;
    std::string problem;
};

Round KillOnce(const fs::path& folder, int32_t lastSaved, std::mt19937& random, Clock::duration saveTime) {
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) return {lastSaved, false, "pipe failed"};
    pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeEnds[0]);
        SaveForever(folder, pipeEnds[1]);
    }
    ::close(pipeEnds[1]);
    // Wait for 0 to 2 finished saves, then let a random part of the next one run.
    int acks = std::uniform_int_distribution<int>(-1, 2)(random);
    for (int32_t level = 0; acks >= 0 && ReadLevel(pipeEnds[0], level); --acks) lastSaved = level;
    auto until = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                    saveTime * std::uniform_real_distribution<double>(0, 1.5)(random));
    while (Clock::now() < until) {
    }
    ::kill(child, SIGKILL);
    for (int32_t level = 0; ReadLevel(pipeEnds[0], level);) lastSaved = level;  // reports already written
    ::close(pipeEnds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);

    Engine::LogCapture log;
    Bench::SaveGame game(folder);
    game.manager.Load();
    int32_t loaded = game.level.value_or(-1);
    bool expected = (loaded == lastSaved || loaded == lastSaved + 1) && game.coins == CoinsOf(loaded);
    if (lastSaved == 0 && loaded == 0) expected = true;  // no save has finished yet: a new player
    if (!expected || log.Count(Engine::LogLevel::Error) > 0) {
        std::string problem = "loaded level " + std::to_string(loaded) + " with " + std::to_string(game.coins) +
                              " coins after the save of level " + std::to_string(lastSaved);
        for (const auto& entry : log.Entries()) problem += "\n  " + entry.text;
        return {lastSaved, false, problem};
    }
    return {loaded, true, {}};
}

// How long one save takes here, so that kills land inside saves.
Clock::duration MeasureSave(const fs::path& folder) {
    Bench::SaveGame game(folder);
    game.manager.Load();
    auto start = Clock::now();
    for (int i = 0; i < 10; ++i) game.manager.Save();
    return (Clock::now() - start) / 10;
}

}  // namespace

int main(int argc, char** argv) {
    Engine::CommandLine app(
        {.description =
             "Kills a process that saves in a loop with SIGKILL, again and again, and checks every save after."});
    int kills = 1000;
    unsigned seed = 14;
    std::string folderOption;
    app.Add("--kills", kills, "How many times to kill the saving process").ShowDefault();
    app.Add("--seed", seed, "Seed of the kill moments").ShowDefault();
    app.Add("--dir", folderOption, "Folder for the save (default: a new temporary one, removed after)");
    if (std::optional<int> status = app.Parse(argc, argv)) return *status;

    Engine::Log::SetEnabled(false);
    std::string pattern = (fs::temp_directory_path() / "quill-kills-XXXXXX").string();
    fs::path folder = folderOption.empty() ? fs::path(::mkdtemp(pattern.data())) : fs::path(folderOption);
    fs::create_directories(folder);
    const Clock::duration saveTime = MeasureSave(folder);
    for (const fs::path& file : fs::directory_iterator(folder)) fs::remove(file);

    std::mt19937 random(seed);
    auto start = Clock::now();
    int32_t lastSaved = 0;
    for (int kill = 1; kill <= kills; ++kill) {
        Round round = KillOnce(folder, lastSaved, random, saveTime);
        if (!round.ok) {
            std::cerr << "bench-save-kills: kill " << kill << " (seed " << seed << "): " << round.problem
                      << "\nthe files are kept in " << folder.string() << "\n";
            return 1;
        }
        lastSaved = round.lastSaved;
    }
    double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    std::cout << kills << " kills, every save loaded as the last finished or the one in progress; " << lastSaved
              << " levels saved in " << seconds << " s (one save "
              << std::chrono::duration<double, std::micro>(saveTime).count() << " us)\n";
    if (folderOption.empty()) fs::remove_all(folder);
    return 0;
}
