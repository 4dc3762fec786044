/*
 * Tests require with modules that the host supplies as text. The fixture installs one loader that
 * serves sources from a map and records which names it was asked for, so the tests can tell a
 * cached module from a reloaded one. Names are checked before a loader sees them, and the returned
 * source is then compiled as text only. Failures must reach the requiring script as ordinary
 * errors with a position.
 */
#include "engine/lua/Environment.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using Engine::Lua::Environment;
using Engine::Lua::Error;

// The first byte of every precompiled chunk; a text-only load refuses on it.
const std::string kBinaryChunk = "\x1bLua\x53";

class LuaModules : public ::testing::Test {
protected:
    LuaModules() {
        // Returning nullopt passes the request on to the next loader. The path comes by reference
        // because a loader may change it, and the changed path then names the chunk in errors.
        env.AddModuleLoader([this](std::string& path) -> std::optional<std::string> {
            requested.push_back(path);
            auto found = resources.find(path);
            if (found == resources.end()) return std::nullopt;
            return found->second;
        });
    }

    std::string ErrorOf(const std::string& code) {
        try {
            env.Run(code, "Stage");
        } catch (const Error& error) {
            return error.Message();
        }
        return "no error";
    }

    std::map<std::string, std::string> resources = {
        {"lib.math", "return {twice = function(x) return 2 * x end}"},
        {"counter", "loads = (loads or 0) + 1"},
        {"broken", "\nerror('module failed')"},
        {"binary", kBinaryChunk},
    };
    std::vector<std::string> requested;
    // Declared last and so destroyed first, while the members its loader refers to still exist.
    Environment env;
};

TEST_F(LuaModules, RequireLoadsThroughTheHostLoaderOnce) {
    const auto results = env.Run("local m = require('lib.math')\n"
                                 "return m.twice(4), rawequal(m, require('lib.math'))",
                                 "Stage");
    EXPECT_EQ(results.at(0).As<int>(), 8);
    EXPECT_TRUE(results.at(1).As<bool>());
    // One request for two calls: the second require was answered without asking the loader.
    EXPECT_EQ(requested, std::vector<std::string>{"lib.math"});
}

TEST_F(LuaModules, ModuleWithoutResultRunsOnceAndYieldsTrue) {
    // The module counts its own runs in loads, so a second run would give 2. It returns nothing,
    // and require then gives true in place of a result.
    const auto results = env.Run("return require('counter'), require('counter'), loads", "Stage");
    EXPECT_TRUE(results.at(0).As<bool>());
    EXPECT_EQ(results.at(2).As<int>(), 1);
}

TEST_F(LuaModules, LoadersAreAskedInOrderAndMayRenameTheChunk) {
    // This loader answers any name, so "broken" still coming from the first one proves the order.
    env.AddModuleLoader([](std::string& path) -> std::optional<std::string> {
        path = "Modules/" + path;
        return "\nerror('from the second loader')";
    });
    EXPECT_EQ(ErrorOf("require('elsewhere')"), "Modules/elsewhere:2: from the second loader");
    EXPECT_EQ(ErrorOf("require('broken')"), "broken:2: module failed");
}

TEST_F(LuaModules, MissingModuleIsAnError) {
    EXPECT_EQ(ErrorOf("require('nothing')"), "Stage:1: module 'nothing' not found");
    EXPECT_EQ(ErrorOf("require(5)"), "Stage:1: bad argument #1 to 'require' (string expected, got number)");
}

TEST_F(LuaModules, NamesThatCouldLeaveTheResourceRootAreRefused) {
    // The names are pasted into Lua source, where the four backslashes written here end up as a
    // single one. A leading dot and a trailing slash fall under the same rule as "..".
    const std::pair<const char*, const char*> cases[] = {
        {"../secret", "'..' and empty path segments are not allowed"},
        {"levels/../../secret", "'..' and empty path segments are not allowed"},
        {"a..b", "'..' and empty path segments are not allowed"},
        {"a//b", "'..' and empty path segments are not allowed"},
        {"levels/", "'..' and empty path segments are not allowed"},
        {".hidden", "'..' and empty path segments are not allowed"},
        {"/etc/passwd", "absolute paths are not allowed"},
        {"C:levels", "absolute paths are not allowed"},
        {"a\\\\b", "backslashes are not allowed"},
        {"", "it is empty"},
    };
    for (auto [name, reason] : cases) {
        const std::string message = ErrorOf(std::string("require('") + name + "')");
        EXPECT_NE(message.find("is not allowed: " + std::string(reason)), std::string::npos) << message;
    }
    // The refusal has to come before any loader runs, so none of these names was ever passed on.
    EXPECT_TRUE(requested.empty());
}

TEST_F(LuaModules, BinaryModuleIsRefused) {
    EXPECT_EQ(ErrorOf("require('binary')"),
              "Stage:1: error loading module 'binary': attempt to load a binary chunk (mode is 't')");
}

}  // namespace
