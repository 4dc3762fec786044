#pragma once
// What a watched level shows while it cannot play: the last good frame, dimmed, with the error
// over it (the file, the line and the message) until a save lets the level play again.
#include "engine/core/Weak.h"

#include <filesystem>
#include <memory>
#include <string>

namespace Engine {
class GameObject;
class Texture;
class World;
}  // namespace Engine

namespace Game::Player {

struct ErrorText {
    std::string file;  // as the author knows it: the level's file, a module's file; empty when none
    int line = 0;      // 0 when the error has no place in a script
    std::string message;

    // "file, line N" (or as much of it as is known).
    std::string Place() const;
};

// Reads the player's one-line reason ("script error: Stage:12: attempt to ..."), naming the
// level's chunk by `levelFile` and a module's chunk by its file under `resources` when it is there.
ErrorText DescribeError(const std::string& reason, const std::string& levelFile, const std::filesystem::path& resources);

class ErrorOverlay {
public:
    // `lastFrame` may be null (nothing was drawn): the error shows on a plain background.
    ErrorOverlay(Engine::World& world, const ErrorText& error, std::shared_ptr<const Engine::Texture> lastFrame);
    // Destroys what it shows.
    ~ErrorOverlay();
    ErrorOverlay(const ErrorOverlay&) = delete;
    ErrorOverlay& operator=(const ErrorOverlay&) = delete;

    const ErrorText& Error() const { return _error; }
    // The text on screen.
    std::string Text() const;

private:
    ErrorText _error;
    Engine::Weak<Engine::GameObject> _canvas;
};

}  // namespace Game::Player
