/*
 * Checks what a script cannot do to its host: reach unsafe libraries, load binary chunks, create
 * finalizers, run forever or use up memory. Most tests provoke a failure through ErrorOf and then
 * run ordinary code in the same environment, because a stopped script must not leave it unusable.
 * LuaBudget gives its tests a short time limit, while the memory test sets a heap limit instead.
 */
#include "engine/core/Log.h"
#include "engine/lua/Environment.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using Engine::Lua::Environment;
using Engine::Lua::EnvironmentSettings;
using Engine::Lua::Error;
using Engine::Lua::Function;

const std::string kBinaryChunk = "\x1bLua\x53";

// Runs `code` and returns its error; keeps the environment usable for later checks.
Error ErrorOf(Environment& env, const std::string& code) {
    try {
        env.Run(code, "Stage");
    } catch (const Error& error) {
        return error;
    }
    // A script that succeeds gives this text, which contains none of the messages the tests look
    // for, so their checks fail as they should.
    return Error("no error");
}

TEST(LuaSandbox, UnsafeLibrariesAreAbsent) {
    Environment env;
    // The entries are expressions placed behind return. The last one looks for dump through a
    // string value, a second way to the string library besides its global.
    for (const char* name : {"io", "os", "debug", "package", "dofile", "loadfile", "string.dump", "('').dump"})
        EXPECT_TRUE(env.Run(std::string("return ") + name, "Stage")[0].IsNil()) << name;
    for (const char* name : {"table", "string", "math", "utf8", "coroutine"})
        EXPECT_EQ(env.Run(std::string("return type(") + name + ")", "Stage")[0].As<std::string>(), "table") << name;
}

TEST(LuaSandbox, LoadAcceptsTextOnly) {
    Environment env;
    env.SetGlobal("binary", kBinaryChunk);
    EXPECT_EQ(env.Run("return load('return 1 + 1')()", "Stage")[0].As<int>(), 2);
    // A script may ask for binary mode, but the request has no effect: the message still names
    // mode 't'. load reports the refusal as nil and a message instead of raising an error.
    for (const char* mode : {"nil", "'b'", "'bt'"}) {
        const auto results = env.Run(std::string("return load(binary, 'chunk', ") + mode + ")", "Stage");
        EXPECT_TRUE(results.at(0).IsNil()) << mode;
        EXPECT_EQ(results.at(1).As<std::string>(), "attempt to load a binary chunk (mode is 't')") << mode;
    }
}

TEST(LuaSandbox, RunRefusesABinaryChunk) {
    Environment env;
    EXPECT_EQ(ErrorOf(env, kBinaryChunk).Message(), "attempt to load a binary chunk (mode is 't')");
}

// Lua runs finalizers with hooks off, where an endless one could never be stopped.
TEST(LuaSandbox, ScriptsCannotMakeFinalizers) {
    Environment env;
    EXPECT_EQ(ErrorOf(env, "setmetatable({}, {__gc = function() while true do end end})").Message(),
              "Stage:1: __gc metamethods are not available to scripts");
    // Other metamethods must keep working, so only __gc is turned away.
    EXPECT_EQ(env.Run("return getmetatable(setmetatable({}, {__index = {x = 3}})).__index.x", "Stage")[0].As<int>(), 3);
}

TEST(LuaSandbox, PrintWritesToTheEngineLog) {
    Engine::LogCapture log;
    Environment env;
    env.Run("print('hello', 42, nil)", "Stage");
    EXPECT_TRUE(log.Contains("hello\t42\tnil", Engine::LogLevel::Line));
}

class LuaBudget : public ::testing::Test {
protected:
    // The limit applies to one call into Lua, and the next call starts with a full budget.
    Environment env{EnvironmentSettings{.callBudget = 50ms}};
};

TEST_F(LuaBudget, EndlessLoopIsStoppedWithChunkAndLine) {
    const Error error = ErrorOf(env, "local x = 0\nwhile true do\n  x = x + 1\nend");
    EXPECT_NE(error.Message().find("stopped: ran longer than 50 ms without returning"), std::string::npos) << error.Message();
    EXPECT_EQ(error.ChunkName(), "Stage");
    EXPECT_GE(error.Line(), 2);
    EXPECT_LE(error.Line(), 3);
    // The stop ends with the call.
    EXPECT_EQ(env.Run("local n = 0 for i = 1, 1000 do n = n + i end return n", "Stage")[0].As<int>(), 500500);
}

TEST_F(LuaBudget, LoopsCannotEscapeTheStop) {
    // The stop arrives as an error, which pcall and coroutine.resume can catch and a message
    // handler can answer with another endless loop. It must therefore keep coming until the
    // outermost call has ended, and it must work inside coroutines as well.
    const char* scripts[] = {
        "while true do pcall(function() while true do end end) end",
        "coroutine.wrap(function() while true do end end)()",
        "coroutine.resume(coroutine.create(function() while true do end end)) while true do end",
        "local co = coroutine.wrap(function() while true do coroutine.yield() end end) while true do co() end",
        "xpcall(function() while true do end end, function() while true do end end)",
        "while true do xpcall(error, function(m) while true do end end, 'x') end",
    };
    for (const char* script : scripts)
        EXPECT_NE(ErrorOf(env, script).Message().find("stopped"), std::string::npos) << script;
}

TEST_F(LuaBudget, TableFunctionsRefuseToShiftMoreThanAnyTableHolds) {
    // A shift of 2^40 elements would happen inside a single C function, where no Lua instruction
    // runs and the time limit could not step in. The tables are empty and only claim that length,
    // or the script passes it directly, so the size must be refused beforehand.
    const char* scripts[] = {
        "table.insert(setmetatable({}, {__len = function() return 1 << 40 end}), 1, 'x')",
        "table.remove(setmetatable({}, {__len = function() return 1 << 40 end}), 1)",
        "table.move({}, 1, 1 << 40, 2)",
    };
    for (const char* script : scripts)
        EXPECT_NE(ErrorOf(env, script).Message().find("cannot move"), std::string::npos) << script;
    // Step by step: {0,1,2,3}, then {0,1,2,3,4}, then {1,2,3,4}, then {1,2,3}. Moving 1..3 to
    // position 2 overlaps its source, and copying in the wrong direction would repeat the first
    // element instead of giving 1,1,2,3.
    const char* ordinary = "local t = {1, 2, 3} table.insert(t, 1, 0) table.insert(t, 4) table.remove(t, 1) "
                           "table.remove(t) return table.concat(table.move(t, 1, 3, 2), ',')";
    EXPECT_EQ(env.Run(ordinary, "Stage")[0].As<std::string>(), "1,1,2,3");
}

TEST_F(LuaBudget, EndlessCallbackFromTheHostIsStopped) {
    // Run returns at once with the function, so only the later Call can exceed the budget. The
    // limit must cover calls that start in C++ too.
    Function callback = env.Run("return function()\n  while true do end\nend", "Level")[0].AsFunction();
    try {
        callback.Call();
        FAIL();
    } catch (const Error& error) {
        EXPECT_EQ(error.ChunkName(), "Level");
        EXPECT_EQ(error.Line(), 2);
    }
}


TEST(LuaMemory, AllocationBombHitsTheLimitNotTheProcess) {
    constexpr size_t limit = size_t(4) << 20;
    Environment env(EnvironmentSettings{.memoryLimit = limit});
    // Three ways to exhaust the heap: many small strings that stay reachable, one huge request,
    // and a string that doubles at every step. They share one environment, so the later ones also
    // show that it recovers.
    for (const char* bomb : {"local t = {} for i = 1, 1e9 do t[i] = string.rep('x', 100) .. i end",
                             "return string.rep('x', 1e9)", "local s = 'x' while true do s = s .. s end"}) {
        EXPECT_NE(ErrorOf(env, bomb).Message().find("not enough memory"), std::string::npos) << bomb;
        // A refused allocation must not be counted as used, and the total stays within the 4 MB.
        EXPECT_LE(env.MemoryUsed(), limit);
    }
    // Clears what the failed scripts left behind, after which normal code must run again.
    env.Run("collectgarbage()", "Stage");
    EXPECT_EQ(env.Run("return 1 + 1", "Stage")[0].As<int>(), 2);
}

}  // namespace
