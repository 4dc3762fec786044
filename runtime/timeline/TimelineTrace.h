#pragma once
// A hook through which the level's actions tell a watching tool (the level player's trace) what
// they did: spawns, moves, animations, skins, camera moves and zooms, choices offered. Nothing
// watches by default, and then every call is a test of an empty function.
//
//   TimelineTrace::Emit("move", {{"actor", actorId}, {"to", toPoint}, {"duration", duration}});
#include <functional>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace Quill::Timeline {

struct ContentProblem;

// Values borrow their text: a watcher copies what it keeps. A float stays a float so that it can be
// written as the number the content gave (3.2, not 3.200000047683716).
using TraceValue = std::variant<bool, int64_t, float, double, std::string_view>;

struct TraceField {
    std::string_view key;
    TraceValue value;
};

class TimelineTrace {
public:
    using Watcher = std::function<void(std::string_view event, std::span<const TraceField> fields)>;
    // Answers an offered choice: called with the choice's name and its option names in order, it
    // returns the name to pick, or nothing to wait for a real tap.
    using Chooser =
        std::function<std::optional<std::string>(std::string_view choice, const std::vector<std::string>& options)>;

    // Hears every content problem the level's actions find (ContentProblem.h).
    using ProblemHandler = std::function<void(const ContentProblem& problem)>;

private:
    struct Hooks {
        Watcher watcher;
        Chooser chooser;
        ProblemHandler problems;
    };

public:
    static void Emit(std::string_view event, std::initializer_list<TraceField> fields) {
        if (Current().watcher) Current().watcher(event, std::span<const TraceField>(fields.begin(), fields.size()));
    }
    static void Problem(const ContentProblem& problem) {
        if (Current().problems) Current().problems(problem);
    }
    static std::optional<std::string> OfferChoice(std::string_view choice, const std::vector<std::string>& options) {
        return Current().chooser ? Current().chooser(choice, options) : std::nullopt;
    }

    // Installs a watcher, a chooser and a problem handler while it lives; the previous ones come
    // back after.
    class [[nodiscard]] Scope {
    public:
        Scope(Watcher watcher, Chooser chooser, ProblemHandler problems = {})
            : _previous(std::exchange(Current(), Hooks{std::move(watcher), std::move(chooser), std::move(problems)})) {}
        ~Scope() { Current() = std::move(_previous); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        Hooks _previous;
    };

private:
    static Hooks& Current() {
        static Hooks hooks;
        return hooks;
    }
};

}  // namespace Quill::Timeline
