#pragma once
// How the game was started: what the launcher (the game's executable or a test) tells the game
// context before the first scene wakes. Installed for the life of one run by a LaunchScope.
#include <filesystem>
#include <string>
#include <utility>

namespace Game {

struct LaunchOptions {
    std::string language;  // a language name or code; empty keeps English
    bool log = false;      // keep the engine's log on (the context switches it off otherwise)
    // Where the save and the preferences live; empty: the application data directory.
    std::filesystem::path dataDir;

    static const LaunchOptions& Current() { return Stored(); }

private:
    friend class LaunchScope;
    static LaunchOptions& Stored() {
        static LaunchOptions options;
        return options;
    }
};

// Installs the options for one run; the previous ones come back after.
class [[nodiscard]] LaunchScope {
public:
    explicit LaunchScope(LaunchOptions options) : _previous(std::exchange(LaunchOptions::Stored(), std::move(options))) {}
    ~LaunchScope() { LaunchOptions::Stored() = std::move(_previous); }
    LaunchScope(const LaunchScope&) = delete;
    LaunchScope& operator=(const LaunchScope&) = delete;

private:
    LaunchOptions _previous;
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
