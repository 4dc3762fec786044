#include "engine/render/sdl/X11Connection.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>

namespace Engine::Sdl {

// Xlib calls plain functions, so the watched connection is found through one static.
struct X11Handlers {
    static inline X11Connection* watched = nullptr;
    static inline XErrorHandler previousError = nullptr;
    static inline XIOErrorHandler previousIoError = nullptr;

    static bool Watches(Display* display) { return watched && watched->_display == display; }

    // Xlib's default prints a line and exits; the run says itself how it ended.
    static int IoError(Display* display) {
        if (!Watches(display)) return previousIoError ? previousIoError(display) : 0;
        return 0;
    }

    // Returning (instead of Xlib's exit(1)) makes the call in progress fail and return to SDL.
    static void IoErrorExit(Display* display, void*) {
        if (Watches(display)) watched->_lost = true;
    }

    // Requests that were on their way when the window went fail with these; any other error is
    // Xlib's (or SDL's) to handle as before.
    static int Error(Display* display, XErrorEvent* error) {
        const bool aboutWindow = error->error_code == BadWindow || error->error_code == BadDrawable;
        if (Watches(display) && aboutWindow && error->resourceid == watched->_window) {
            watched->_destroyed = true;
            return 0;
        }
        return previousError ? previousError(display, error) : 0;
    }
};

X11Connection::X11Connection(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    _display = info.info.x11.display;
    _window = info.info.x11.window;
    X11Handlers::watched = this;
    X11Handlers::previousError = XSetErrorHandler(&X11Handlers::Error);
    X11Handlers::previousIoError = XSetIOErrorHandler(&X11Handlers::IoError);
    XSetIOErrorExitHandler(info.info.x11.display, &X11Handlers::IoErrorExit, nullptr);
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

X11Connection::~X11Connection() {
    if (X11Handlers::watched != this) return;
    SDL_EventState(SDL_SYSWMEVENT, SDL_DISABLE);
    XSetIOErrorExitHandler(static_cast<Display*>(_display), nullptr, nullptr);
    XSetIOErrorHandler(X11Handlers::previousIoError);
    XSetErrorHandler(X11Handlers::previousError);
    X11Handlers::watched = nullptr;
}

void X11Connection::Notice(const SDL_Event& event) {
    if (event.type != SDL_SYSWMEVENT || !event.syswm.msg || event.syswm.msg->subsystem != SDL_SYSWM_X11) return;
    const XEvent& x = event.syswm.msg->msg.x11.event;
    if (x.type == DestroyNotify && x.xdestroywindow.window == _window) _destroyed = true;
}

}  // namespace Engine::Sdl
