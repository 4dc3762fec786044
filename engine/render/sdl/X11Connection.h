#pragma once
// Notices when the X server can no longer show the window: the connection was lost (the server
// went away or killed our client) or another client destroyed the window. Xlib's defaults end the
// process with status 1 for either; with this watch SDL's calls return instead, and the window
// reports a quit, so the run ends as a closed window does. Only the window backend uses it.
#include <SDL.h>

namespace Engine::Sdl {

class X11Connection {
public:
    // Watches `window` when SDL shows it through X11; otherwise (another video driver) does nothing.
    // Xlib's handlers are process-wide: one window is watched at a time.
    explicit X11Connection(SDL_Window* window);
    ~X11Connection();
    X11Connection(const X11Connection&) = delete;
    X11Connection& operator=(const X11Connection&) = delete;

    // Looks at the X events SDL passes on (SDL_SYSWMEVENT) for the window's destruction.
    void Notice(const SDL_Event& event);
    // False once the window is gone or the server cannot be reached: no SDL video call may be made
    // after that (SDL would wait for the server forever, destroying the window included).
    bool Usable() const { return !_lost && !_destroyed; }

private:
    friend struct X11Handlers;

    void* _display = nullptr;  // Xlib's Display
    unsigned long _window = 0;
    bool _lost = false;
    bool _destroyed = false;
};

}  // namespace Engine::Sdl
