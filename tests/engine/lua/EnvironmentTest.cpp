/*
 * Covers the environment and the handles it gives out: values, tables and functions that C++ keeps
 * after a script has run. Scripts are run from strings with a chosen chunk name, and that name and
 * the line number must come back in the errors. The handles keep their Lua objects alive but not
 * the environment, so using one after the close has to fail cleanly with an Error. Most tests
 * build an environment of their own, so no globals carry over between them.
 */
#include "engine/lua/Environment.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

using Engine::Lua::Environment;
using Engine::Lua::Error;
using Engine::Lua::Function;
using Engine::Lua::Table;
using Engine::Lua::Value;
using Kind = Value::Kind;

TEST(LuaEnvironment, RunReturnsTheChunkResults) {
    Environment env;
    const auto results = env.Run("return nil, true, 42, 2.5, 'text', {}, print", "Stage");
    // Stops the test here if the count is wrong, since the loop below indexes kinds by the
    // result's position. The leading nil counts as a result too.
    ASSERT_EQ(results.size(), 7u);
    const Kind kinds[] = {Kind::Nil, Kind::Boolean, Kind::Integer, Kind::Number, Kind::String, Kind::Table, Kind::Function};
    for (size_t i = 0; i < results.size(); ++i) EXPECT_EQ(results[i].GetKind(), kinds[i]) << i;
    EXPECT_TRUE(results[1].As<bool>());
    EXPECT_EQ(results[2].As<int>(), 42);
    EXPECT_DOUBLE_EQ(results[3].As<double>(), 2.5);
    EXPECT_EQ(results[4].As<std::string>(), "text");
}

TEST(LuaEnvironment, GlobalsAreSharedWithScripts) {
    Environment env;
    env.SetGlobal("level", 3);
    env.Run("doubled = level * 2", "Stage");
    EXPECT_EQ(env.GetGlobal("doubled").As<int>(), 6);
}

TEST(LuaEnvironment, ChunkWithAnEnvironmentTableSeesOnlyThatTable) {
    Environment env;
    Table scope = env.NewTable();
    scope.Set("x", 5);
    // The table takes the place of the globals for this chunk: x is read from it as 5, and y is
    // written to it as 6. Nothing reaches the real globals.
    env.Run("y = x + 1", "Module", &scope);
    EXPECT_EQ(scope.Get<int>("y"), 6);
    EXPECT_TRUE(env.GetGlobal("y").IsNil());
}

TEST(LuaTable, ReadsWritesAndIterates) {
    Environment env;
    Table table = env.Run("return {10, 20, 30, name = 'hero'}", "Stage")[0].AsTable();
    EXPECT_EQ(table.Length(), 3);
    EXPECT_EQ(table.Get<int>(2), 20);
    EXPECT_EQ(table.Get<std::string>("name"), "hero");
    // Index 4 directly follows the last element, so the length grows from 3 to 4. Entries then
    // counts those four and the named field, which makes 5.
    table.Set(4, 40);
    EXPECT_EQ(table.Length(), 4);
    EXPECT_TRUE(table.Contains("name"));
    EXPECT_FALSE(table.Contains("missing"));
    EXPECT_EQ(table.Entries().size(), 5u);
}

TEST(LuaTable, HonoursTheMetatable) {
    Environment env;
    Table base = env.NewTable();
    base.Set("speed", 7);
    Table meta = env.NewTable();
    // The object itself stays empty; speed is found only if Get follows __index to the base table.
    meta.Set("__index", base);
    Table object = env.NewTable();
    object.SetMetatable(meta);
    EXPECT_EQ(object.Get<int>("speed"), 7);
    EXPECT_TRUE(object.Metatable().has_value());
    // An empty optional removes the metatable, so the same lookup now gives nil.
    object.SetMetatable(std::nullopt);
    EXPECT_TRUE(object.Get("speed").IsNil());
}

TEST(LuaValue, ConversionErrorsNameTheTypes) {
    Environment env;
    struct Case {
        const char* code;
        // The target type of As is fixed at compile time, so each case brings its own conversion
        // as a function.
        std::function<void(const Value&)> convert;
        const char* message;
    };
    // The cases separate a wrong type from a right type with an unfit value: 2.5 is a number
    // without an integer form, and 300 is an integer above the 255 that uint8_t can hold.
    const Case cases[] = {
        {"'x'", [](const Value& v) { v.As<int>(); }, "integer expected, got string"},
        {"2.5", [](const Value& v) { v.As<int>(); }, "number has no integer representation"},
        {"300", [](const Value& v) { v.As<uint8_t>(); }, "integer 300 out of range 0..255"},
        {"{}", [](const Value& v) { v.As<std::string>(); }, "string expected, got table"},
        {"nil", [](const Value& v) { v.As<Function>(); }, "function expected, got nil"},
        {"1", [](const Value& v) { v.As<bool>(); }, "boolean expected, got number"},
    };
    for (const Case& c : cases) {
        const Value value = env.Run(std::string("return ") + c.code, "Stage")[0];
        try {
            c.convert(value);
            // ADD_FAILURE lets the loop go on with the remaining cases, where FAIL would leave the
            // test.
            ADD_FAILURE() << c.code << " converted";
        } catch (const Error& error) {
            EXPECT_EQ(error.Message(), c.message) << c.code;
        }
    }
    // A float with a whole value does convert, unlike 2.5 above.
    EXPECT_EQ(env.Run("return 4.0", "Stage")[0].As<int>(), 4);
}

TEST(LuaTable, ConversionErrorNamesTheField) {
    Environment env;
    Table table = env.Run("return {name = 'hero'}", "Stage")[0].AsTable();
    try {
        // The field exists but has the wrong type; the message must add the key, since the value
        // alone would not tell where it came from.
        table.Get<int>("name");
        FAIL();
    } catch (const Error& error) {
        EXPECT_EQ(error.Message(), "field 'name': integer expected, got string");
    }
}

TEST(LuaFunction, IsCallableWithArgumentsAndReturnsValues) {
    Environment env;
    Function add = env.Run("return function(a, b) return a + b, 'sum' end", "Stage")[0].AsFunction();
    const auto results = add.Call(2, 3);
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[0].As<int>(), 5);
    EXPECT_EQ(results[1].As<std::string>(), "sum");
}

TEST(LuaFunction, KeepsTheFunctionAliveAfterTheScriptDropsIt) {
    Environment env;
    env.Run("callback = function() return 7 end", "Stage");
    Function callback = env.GetGlobal("callback").AsFunction();
    // Removes the script's only reference and forces a full collection, so the function survives
    // only through the C++ handle.
    env.Run("callback = nil; collectgarbage()", "Stage");
    EXPECT_EQ(callback.Call()[0].As<int>(), 7);
}

TEST(LuaFunction, UseAfterTheEnvironmentClosedIsAnError) {
    // Held outside the block so that both outlive the environment. Their destructors also run
    // after it has closed and must cope with that.
    std::optional<Function> function;
    std::optional<Table> table;
    {
        Environment env;
        function = env.Run("return function() end", "Stage")[0].AsFunction();
        table = env.NewTable();
    }
    EXPECT_THROW(function->Call(), Error);
    try {
        table->Get("x");
        FAIL();
    } catch (const Error& error) {
        EXPECT_EQ(error.Message(), "the Lua environment has been closed");
    }
}

TEST(LuaErrors, CarryChunkNameLineAndTraceback) {
    Environment env;
    try {
        env.Run("local function inner()\n  error('broken')\nend\ninner()", "Stage");
        FAIL();
    } catch (const Error& error) {
        EXPECT_EQ(error.Message(), "Stage:2: broken");
        EXPECT_EQ(error.ChunkName(), "Stage");
        EXPECT_EQ(error.Line(), 2);
        EXPECT_NE(error.Traceback().find("inner"), std::string::npos) << error.Traceback();
        EXPECT_NE(error.Traceback().find("Stage:4"), std::string::npos) << error.Traceback();
        EXPECT_NE(std::string(error.what()).find("stack traceback"), std::string::npos);
    }
}

TEST(LuaErrors, CallbackErrorNamesWhereTheCallbackFailed) {
    Environment env;
    Function callback = env.Run("return function(x)\n  local y = nil\n  return y.field\nend", "Level")[0].AsFunction();
    try {
        callback.Call(1);
        FAIL();
    } catch (const Error& error) {
        EXPECT_EQ(error.ChunkName(), "Level");
        EXPECT_EQ(error.Line(), 3);
        EXPECT_NE(error.Message().find("attempt to index a nil value"), std::string::npos) << error.Message();
    }
}

TEST(LuaErrors, SyntaxErrorNamesChunkAndLine) {
    Environment env;
    try {
        // The chunk fails while being compiled, so its first line never runs. The error must have
        // the same form as one raised at run time.
        env.Run("x = 1\ny = = 2", "Stage");
        FAIL();
    } catch (const Error& error) {
        EXPECT_EQ(error.ChunkName(), "Stage");
        EXPECT_EQ(error.Line(), 2);
        EXPECT_TRUE(error.Message().starts_with("Stage:2:")) << error.Message();
    }
}

// Every error names its chunk and line first, whatever the value or the limit that raised it, and
// nothing in it can cut it short.
TEST(LuaErrors, MessagesStartWithChunkAndLine) {
    // Lua adds no position to a table value or to an error raised with level 0, so the host must
    // supply it. The doubled backslash gives Lua an escape for a zero byte, and the expected
    // message shows that byte as a visible backslash and 0.
    const std::pair<const char*, const char*> cases[] = {
        {"error({})", "Stage:1: (error object is a table value)"},
        {"local x = 1\nerror('plain', 0)", "Stage:2: plain"},
        {"error('visible\\0hidden')", "Stage:1: visible\\0hidden"},
        {"local t = {}\nfor i = 1, 1e9 do t[i] = ('x'):rep(100) .. i end", "Stage:2: not enough memory"},
        {"local t = setmetatable({}, {__index = function(t, k) return t[k] end})\nreturn t.a", "Stage:1: C stack overflow"},
        {"coroutine.wrap(function() table.sort({3, 2, 1}, function() coroutine.yield() end) end)()",
         "Stage:1: attempt to yield across a C-call boundary"},
    };
    for (auto [code, first] : cases) {
        // A new environment per case, so that one which ran out of memory or stack cannot affect
        // the next. The 8 MB limit makes the table loop fail quickly.
        Environment env(Engine::Lua::EnvironmentSettings{.memoryLimit = size_t(8) << 20});
        try {
            env.Run(code, "Stage");
            ADD_FAILURE() << code;
        } catch (const Error& error) {
            EXPECT_EQ(error.Message().find(first), 0u) << error.Message();
            // what() returns a C string that ends at the first zero byte, so a raw one in the
            // message would cut off everything behind it.
            EXPECT_EQ(std::string(error.what()).find(first), 0u) << error.what();
        }
    }
}

}  // namespace
