/*
 * Writes the configuration to a temporary file, runs luacheck on the given files through the
 * worker pool and turns its plain output into findings. A result carries either a failure text or
 * the findings, which may be empty when there is nothing to report.
 */
#include "game/authoring/Luacheck.h"

#include "game/authoring/WorkerPool.h"

#include <fmt/format.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>

namespace Game::Authoring {
namespace {

// A temporary file that goes with its owner.
class TemporaryFile {
public:
    // mkstemp replaces the X's of the name in place and creates the file; its descriptor is closed
    // at once because the stream opens the file again by name.
    explicit TemporaryFile(const std::string& text) {
        const int fd = mkstemp(_name);
        if (fd < 0) return;
        close(fd);
        _written = static_cast<bool>(std::ofstream(_name) << text);
    }
    ~TemporaryFile() { std::remove(_name); }
    // A copy would remove the same file a second time, and the first removal would take it from
    // the other owner.
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    bool Written() const { return _written; }
    std::string Name() const { return _name; }

private:
    char _name[32] = "/tmp/quill-check-XXXXXX";
    bool _written = false;
};

}  // namespace

LuacheckResult RunLuacheck(const std::string& luacheck, const std::string& config,
                           const std::vector<std::filesystem::path>& files) {
    // Must live until the command has finished, since luacheck reads it by name; it is removed on
    // every return.
    TemporaryFile configFile(config);
    if (!configFile.Written()) return {{}, "cannot write the luacheck configuration"};
    std::vector<std::string> command{luacheck,     "--config", configFile.Name(), "--no-color",
                                     "--codes",    "--formatter", "plain"};
    for (const auto& file : files) command.push_back(file.string());
    // One command and one worker, so the call blocks until luacheck ends and the single result is
    // at index 0.
    WorkerResult result = RunCommands({command}, 1, [](size_t) {})[0];
    // luacheck exits 1 for warnings and 2 for errors; anything else is not luacheck's answer.
    if (result.exitStatus < 0 || result.exitStatus > 2)
        return {{}, fmt::format("{} did not run (install Debian's lua-check)", luacheck)};
    LuacheckResult checked;
    std::istringstream out(result.output);
    for (std::string line; std::getline(out, line);)
        if (!line.empty()) checked.findings.push_back(line);
    return checked;
}

}  // namespace Game::Authoring
