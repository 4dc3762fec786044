#include "engine/lua/Error.h"

namespace Engine::Lua {

Error::Error(const std::string& message) : std::runtime_error(message), _message(message) {}

Error::Error(const std::string& message, std::string chunkName, int line, std::string traceback)
    : std::runtime_error(traceback.empty() ? message : message + "\n" + traceback),
      _message(message),
      _chunkName(std::move(chunkName)),
      _line(line),
      _traceback(std::move(traceback)) {}

}  // namespace Engine::Lua
