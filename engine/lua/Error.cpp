#include "engine/lua/Error.h"

namespace Engine::Lua {

Error::Error(const std::string& message) : std::runtime_error(message), message_(message) {}

Error::Error(const std::string& message, std::string chunkName, int line, std::string traceback)
    : std::runtime_error(traceback.empty() ? message : message + "\n" + traceback),
      message_(message),
      chunkName_(std::move(chunkName)),
      line_(line),
      traceback_(std::move(traceback)) {}

}  // namespace Engine::Lua
