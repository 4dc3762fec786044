#pragma once
// The error of a Lua script or of a conversion between Lua and host values. Errors raised while Lua
// code ran carry the chunk and line where they happened and a stack traceback.
#include <stdexcept>
#include <string>

namespace Engine::Lua {

class Error : public std::runtime_error {
public:
    explicit Error(const std::string& message);
    Error(const std::string& message, std::string chunkName, int line, std::string traceback);

    // The message alone ("Stage:3: attempt to call a nil value"); what() adds the traceback.
    const std::string& Message() const { return _message; }
    // The chunk and line of the innermost Lua function on the stack; empty and 0 when unknown.
    const std::string& ChunkName() const { return _chunkName; }
    int Line() const { return _line; }
    const std::string& Traceback() const { return _traceback; }

private:
    std::string _message;
    std::string _chunkName;
    int _line = 0;
    std::string _traceback;
};

}  // namespace Engine::Lua
