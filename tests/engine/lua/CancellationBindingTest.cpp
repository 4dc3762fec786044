/*
 * Runs small scripts against the cancellation classes and looks at the results from both sides.
 * The fixture registers the classes and a host function, watch, that stores the token a script
 * passes in `watched`. A test can thus compare what the script saw with what C++ holds after Run
 * returns.
 */
#include "engine/lua/CancellationBinding.h"

#include "engine/lua/Class.h"
#include "engine/tasks/Cancellation.h"

#include <gtest/gtest.h>

namespace {

using Engine::CancellationToken;
using Engine::Lua::Environment;
using Engine::Lua::Error;

class LuaCancellation : public ::testing::Test {
protected:
    LuaCancellation() {
        Engine::Lua::RegisterCancellation(env);
        // The optional parameter lets a script pass nil or nothing at all; both are stored as
        // None.
        env.SetGlobal("watch", Engine::Lua::MakeFunction(env, "watch", [this](std::optional<CancellationToken> token) {
                          watched = token.value_or(CancellationToken::None());
                      }));
    }

    Environment env;
    CancellationToken watched;
};

TEST_F(LuaCancellation, ScriptCancelsATokenItMade) {
    const auto results = env.Run("local source = CancellationSource.New()\n"
                                 "watch(source.Token)\n"
                                 "local before = source.Token.IsCancellationRequested\n"
                                 "source:Cancel()\n"
                                 "return before, source.IsCancellationRequested",
                                 "Stage");
    EXPECT_FALSE(results.at(0).As<bool>());
    EXPECT_TRUE(results.at(1).As<bool>());
    EXPECT_TRUE(watched.IsCancellationRequested());
}

TEST_F(LuaCancellation, ScriptCanPassNone) {
    for (const char* call : {"watch(nil)", "watch()", "watch(CancellationToken.None())"}) {
        // Replaces the None left by the pass before, which could otherwise hide a call that never
        // reached the callback.
        watched = Engine::CancellationSource().Token();
        env.Run(call, "Stage");
        EXPECT_FALSE(watched.CanBeCanceled()) << call;
    }
}

TEST_F(LuaCancellation, AnythingElseIsAnArgumentError) {
    try {
        env.Run("watch(CancellationSource.New())", "Stage");
        FAIL();
    } catch (const Error& error) {
        EXPECT_EQ(error.Message(),
                  "Stage:1: bad argument #1 to 'watch' (CancellationToken expected, got CancellationSource)");
    }
}

}  // namespace
