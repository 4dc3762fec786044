#pragma once
// Owning handles for SDL objects, so every one of them is released exactly once.
#include <SDL.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace Engine::Sdl {

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
struct WindowDeleter {
    void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
};

struct StreamDeleter {
    void operator()(SDL_RWops* s) const { SDL_RWclose(s); }
};

using StreamPtr = std::unique_ptr<SDL_RWops, StreamDeleter>;
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;
using WindowPtr = std::unique_ptr<SDL_Window, WindowDeleter>;

// Throws with SDL's own explanation when a call that setting up cannot do without fails.
template <class T>
T* Require(T* result, const char* what) {
    if (!result) throw std::runtime_error(std::string(what) + " failed: " + SDL_GetError());
    return result;
}

// Holds an SDL subsystem initialized (SDL counts the holders).
class SubsystemGuard {
public:
    explicit SubsystemGuard(Uint32 flags) : _flags(flags) {
        if (SDL_InitSubSystem(flags) != 0)
            throw std::runtime_error(std::string("SDL_InitSubSystem failed: ") + SDL_GetError());
    }
    // Null, with SDL's error set, when the subsystem does not start.
    static std::unique_ptr<SubsystemGuard> TryStart(Uint32 flags) {
        if (SDL_InitSubSystem(flags) != 0) return nullptr;
        return std::unique_ptr<SubsystemGuard>(new SubsystemGuard(Started{}, flags));
    }
    ~SubsystemGuard() { SDL_QuitSubSystem(_flags); }
    // Leaves the subsystem running: for one whose server is gone, where quitting it would hang.
    void Abandon() { _flags = 0; }
    SubsystemGuard(const SubsystemGuard&) = delete;
    SubsystemGuard& operator=(const SubsystemGuard&) = delete;

private:
    struct Started {};
    SubsystemGuard(Started, Uint32 flags) : _flags(flags) {}

    Uint32 _flags;
};

}  // namespace Engine::Sdl
