// The bridge converts whatever a script passes to host functions. The input is read by a fixed Lua
// driver as a list of calls, each a method and its arguments (nil, booleans, integers and floats of
// any bits, strings, nested tables, host objects of the right and the wrong class, functions), made
// with the method syntax and with a wrong self.
#include "engine/lua/Environment.h"
#include "tests/engine/lua/HostTypes.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

const char* const kDriver = R"(
local pos = 1
local function byte() local b = input:byte(pos) or 0 pos = pos + 1 return b end
local function bytes(n) local s = input:sub(pos, pos + n - 1) pos = pos + n return s .. ('\0'):rep(n - #s) end
local value
local function table_of(depth)
  local t = {}
  for i = 1, byte() % 4 do t[value(depth + 1) or i] = value(depth + 1) end
  return t
end
function value(depth)
  local kind = byte() % 10
  if kind == 0 then return nil
  elseif kind == 1 then return byte() % 2 == 0
  elseif kind == 2 then return (string.unpack('<i8', bytes(8)))
  elseif kind == 3 then return (string.unpack('<d', bytes(8)))
  elseif kind == 4 then return bytes(byte())
  elseif kind == 5 then return depth < 3 and table_of(depth) or {}
  elseif kind == 6 then return factory:Wait(1)
  elseif kind == 7 then return stage
  elseif kind == 8 then return function() return value(depth + 1) end
  else return factory:Sequence() end
end
local methods = {'Wait', 'Sequence', 'PlaySound', 'Describe', 'Sum', 'Fail'}
local stageMethods = {'AddActor', 'GetActor'}
while pos <= #input do
  local op = byte()
  local args = {}
  local count = byte() % 5
  for i = 1, count do args[i] = value(0) end
  if op % 3 == 0 then pcall(factory[methods[op % #methods + 1]], factory, table.unpack(args, 1, count))
  elseif op % 3 == 1 then pcall(stage[stageMethods[op % #stageMethods + 1]], stage, table.unpack(args, 1, count))
  else pcall(factory[methods[op % #methods + 1]], table.unpack(args, 1, count)) end
end
)";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace Testing::LuaHost;
    Engine::Lua::Environment env(Engine::Lua::EnvironmentSettings{.memoryLimit = size_t(16) << 20});
    Register(env);
    auto factory = std::make_shared<Factory>();
    Stage stage;
    env.SetGlobal("factory", factory);
    env.SetGlobal("stage", &stage);
    env.SetGlobal("input", std::string(reinterpret_cast<const char*>(data), size));
    try {
        env.Run(kDriver, "Fuzz");
    } catch (const Engine::Lua::Error&) {
        // Memory or time limits: an honest end.
    }
    return 0;
}
