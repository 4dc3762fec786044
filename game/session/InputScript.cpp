/*
 * Turns script text into a list of steps. Each line is trimmed, split at its first blank into a
 * command and an argument, and matched against the known commands. The helpers answer a mismatch
 * with an empty optional; the outer loop turns the first one into a message, so a caller gets the
 * whole list or an error and no partial list. Whether a named option or button exists is not
 * checked here.
 */
#include "game/session/InputScript.h"

#include <charconv>
#include <istream>
#include <optional>
#include <sstream>

namespace Game::Session {
namespace {

std::string Trim(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// The whole text must be the number: "1.5" reads, but "1.5s", "+2" and an empty text do not.
std::optional<double> Number(const std::string& text) {
    double value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Tries the key values from 0 through Digit9 and compares names exactly, so a key whose value lies
// above Digit9 cannot be named in a script.
std::optional<Engine::Key> KeyNamed(const std::string& name) {
    for (int k = 0; k <= static_cast<int>(Engine::Key::Digit9); ++k)
        if (Engine::KeyName(static_cast<Engine::Key>(k)) == name) return static_cast<Engine::Key>(k);
    return std::nullopt;
}

std::optional<InputStep> ParseStep(const std::string& command, const std::string& argument) {
    InputStep step;
    // A fresh step is already Quit. "quit now" passes this test by, matches no later command and
    // is refused.
    if (command == "quit" && argument.empty()) return step;
    if (argument.empty()) return std::nullopt;
    if (command == "choose" || command == "press") {
        step.kind = command == "choose" ? InputStep::Kind::Choose : InputStep::Kind::Press;
        step.text = argument;
        return step;
    }
    if (command == "wait") {
        auto seconds = Number(argument);
        if (!seconds || *seconds < 0) return std::nullopt;
        step.kind = InputStep::Kind::Wait;
        step.seconds = *seconds;
        return step;
    }
    if (command == "key") {
        auto key = KeyNamed(argument);
        if (!key) return std::nullopt;
        step.kind = InputStep::Kind::Key;
        step.key = *key;
        return step;
    }
    if (command == "tap") {
        const size_t comma = argument.find(',');
        if (comma == std::string::npos) return std::nullopt;
        auto x = Number(Trim(argument.substr(0, comma)));
        // Only the first comma splits: "120, 80" gives 120 and 80, while "1,2,3" leaves "2,3",
        // which is no number.
        auto y = Number(Trim(argument.substr(comma + 1)));
        if (!x || !y) return std::nullopt;
        step.kind = InputStep::Kind::Tap;
        step.point = {static_cast<float>(*x), static_cast<float>(*y)};
        return step;
    }
    return std::nullopt;
}

}  // namespace

std::variant<std::vector<InputStep>, std::string> ParseInputScript(std::istream& in) {
    std::vector<InputStep> steps;
    std::string raw;
    // Skipped lines are counted too, so the number in a message matches the script as an editor
    // shows it.
    for (int line = 1; std::getline(in, raw); ++line) {
        const std::string text = Trim(raw);
        if (text.empty() || text.front() == '#') continue;
        const size_t space = text.find_first_of(" \t");
        // Without a blank, the position is npos and the whole line is the command. Later blanks
        // stay in the argument, so a name may contain them.
        const std::string command = text.substr(0, space);
        const std::string argument = space == std::string::npos ? "" : Trim(text.substr(space));
        std::optional<InputStep> step = ParseStep(command, argument);
        if (!step)
            return "line " + std::to_string(line) + ": \"" + text +
                   "\" is not a step (choose NAME, press PATH, tap X,Y, key NAME, wait SECONDS or quit)";
        step->line = line;
        step->source = text;
        steps.push_back(std::move(*step));
    }
    return steps;
}

}  // namespace Game::Session
