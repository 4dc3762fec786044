#pragma once
// Where the error of a task that ended with nobody observing it goes: the log, unless a handler is
// installed. A host that must act on such errors (the level player ends the run on a script
// error) installs one for as long as it lives; handlers nest, and may go in any order.
#include "engine/core/ScopedCurrent.h"

#include <functional>
#include <string>

namespace Engine {

class UnobservedTaskErrorHandler {
public:
    // `handle` gets the error's message (what() of the exception).
    explicit UnobservedTaskErrorHandler(std::function<void(const std::string& message)> handle);
    ~UnobservedTaskErrorHandler();
    UnobservedTaskErrorHandler(const UnobservedTaskErrorHandler&) = delete;
    UnobservedTaskErrorHandler& operator=(const UnobservedTaskErrorHandler&) = delete;

    // The innermost handler, or null.
    static UnobservedTaskErrorHandler* Current();
    void Handle(const std::string& message) const { _handle(message); }

private:
    std::function<void(const std::string&)> _handle;
    ScopedCurrent<UnobservedTaskErrorHandler> _current{*this};
};

}  // namespace Engine
