#pragma once
// A player's script for headless runs and tests: one step a line, each waiting until it can act.
//   choose NAME    answer the next choice offered with its option NAME
//   press PATH     tap the button at the end of the object path (e.g. VictoryView/buttonNextLevel) at its
//                  centre, once it is visible and interactable
//   tap X,Y        tap the screen point (pixels from the top left)
//   key NAME       press a key: Escape (the back button), Enter, Backspace or a digit 1 to 9
//   wait SECONDS   let game time pass
//   quit           quit the game (the context saves)
// Blank lines and lines starting with '#' are skipped.
#include "engine/core/Math.h"
#include "engine/render/RenderBackend.h"

#include <iosfwd>
#include <string>
#include <variant>
#include <vector>

namespace Game::Session {

struct InputStep {
    enum class Kind { Choose, Press, Tap, Key, Wait, Quit } kind = Kind::Quit;
    std::string text;     // the option name or the object path
    Engine::Vec2 point;   // tap
    Engine::Key key = Engine::Key::Escape;
    double seconds = 0;   // wait
    int line = 0;         // 1-based, for messages
    std::string source;   // the line as written
};

// The steps, or a message naming the line that does not read.
std::variant<std::vector<InputStep>, std::string> ParseInputScript(std::istream& in);

}  // namespace Game::Session
