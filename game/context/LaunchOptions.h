#pragma once
// How the game was started: what the launcher (the game's executable, the level player or a test)
// tells the game context before the first scene wakes. Installed for the life of one run by a
// LaunchScope.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>

namespace Game {

// A level the gameplay scene plays in place of the one the player's progress points at.
struct HostedLevel {
    std::string script;      // the level's Lua text
    int32_t checkpoint = 1;  // passed to the script's PlayById
    int32_t index = 0;       // 0-based place among the levels, for the header
};

struct LaunchOptions {
    std::string language;  // a language name or code, or the pseudo-language; empty keeps English
    bool log = false;      // keep the engine's log on (the context switches it off otherwise)
    // Where the save and the preferences live; empty: the application data directory.
    std::filesystem::path dataDir;
    // A fresh temporary folder in place of dataDir, removed when the run ends: the run neither
    // reads nor writes the player's real save and preferences.
    bool temporaryDataDir = false;
    std::optional<HostedLevel> level;

    static const LaunchOptions& Current() { return Stored(); }

private:
    friend class LaunchScope;
    static LaunchOptions& Stored() {
        static LaunchOptions options;
        return options;
    }
};

// Installs the options for one run (making the temporary data folder when asked); the previous
// ones come back after.
class [[nodiscard]] LaunchScope {
public:
    explicit LaunchScope(LaunchOptions options);
    ~LaunchScope();
    LaunchScope(const LaunchScope&) = delete;
    LaunchScope& operator=(const LaunchScope&) = delete;

private:
    LaunchOptions _previous;
    std::filesystem::path _temporaryFolder;  // empty when none was made
};

// The publisher's services set-up: a stand-in that only counts its calls, so tests can see it made.
class NimbusCore {
public:
    static void Setup() { ++Calls(); }
    static int& Calls() {
        static int calls = 0;
        return calls;
    }
};

}  // namespace Game
