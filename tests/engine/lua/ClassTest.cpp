/*
 * Exercises the class binding from end to end: scripts call methods, read properties and pass
 * objects back, and the tests check results, identity, lifetime and exact error texts. The
 * LuaClass fixture registers the host types and publishes a shared factory and a weakly held
 * stage, which the tests then also change directly from C++. Eval fetches the value of one
 * expression, while ErrorOf turns a failing script into its message. The memory tests build their
 * own environments because they need special limits, and the last one uses a running engine world.
 */
#include "engine/lua/Class.h"

#include "tests/common/EngineFixture.h"
#include "tests/engine/lua/HostTypes.h"

#include <gtest/gtest.h>

namespace {

using Engine::Lua::Environment;
using Engine::Lua::Error;
using Engine::Lua::Function;
using Engine::Lua::Value;
using namespace Testing::LuaHost;

class LuaClass : public ::testing::Test {
protected:
    LuaClass() {
        Register(env);
        // Two kinds of ownership meet here: the shared_ptr gives Lua a share in the factory, while
        // the raw pointer leaves the stage owned by the fixture.
        env.SetGlobal("factory", factory);
        env.SetGlobal("stage", &stage);
    }

    Value Eval(const std::string& expression) { return env.Run("return " + expression, "Stage").at(0); }
    std::string ErrorOf(const std::string& code) {
        try {
            env.Run(code, "Stage");
        } catch (const Error& error) {
            return error.Message();
        }
        // A plain text instead of a test failure, so that the caller's comparison reports the
        // script that unexpectedly succeeded.
        return "no error";
    }

    Environment env;
    std::shared_ptr<Factory> factory = std::make_shared<Factory>();
    Stage stage;
};

TEST_F(LuaClass, MethodsAndPropertiesUseTheMethodSyntax) {
    env.Run("stage:AddActor('hero')", "Stage");
    EXPECT_EQ(Eval("stage.Count").As<int>(), 1);
    EXPECT_EQ(Eval("stage:GetActor('hero').Id").As<std::string>(), "hero");
    // GetActor returns a null pointer for an unknown id, which reaches the script as nil. An
    // unregistered member also reads as nil instead of raising an error.
    EXPECT_TRUE(Eval("stage:GetActor('nobody')").IsNil());
    EXPECT_TRUE(Eval("stage.Missing").IsNil());
}

TEST_F(LuaClass, ChainedCallsReturnTheSameObject) {
    const auto results =
        env.Run("local s = factory:Sequence()\n"
                "local same = s:Add(factory:Wait(1)):Add(factory:Wait(2))\n"
                "return s == same, s:Weight()",
                "Stage");
    // Add returns a C++ reference, yet the script must get an object equal to the one it called
    // on. The weight is 2 because the two waits count 1 each.
    EXPECT_TRUE(results.at(0).As<bool>());
    EXPECT_EQ(results.at(1).As<int>(), 2);
}

TEST_F(LuaClass, OverloadsAreChosenByCountThenType) {
    // PlaySound is settled by the number of arguments alone. The Describe overloads all take one,
    // so there the argument's type has to decide.
    const std::pair<const char*, const char*> cases[] = {
        {"factory:PlaySound('door')", "play door"},
        {"factory:PlaySound('door', 3)", "play door for 3"},
        {"factory:Describe(5)", "integer 5"},
        {"factory:Describe('five')", "string five"},
        {"factory:Describe(factory:Sequence())", "action Sequence"},
    };
    for (auto [call, result] : cases) EXPECT_EQ(Eval(call).As<std::string>(), result) << call;
    // Sum is registered once with an optional second parameter: left out, it counts as 100, so 1
    // gives 101, while 1 and 2 give 3.
    EXPECT_EQ(Eval("factory:Sum(1)").As<int>(), 101);
    EXPECT_EQ(Eval("factory:Sum(1, 2)").As<int>(), 3);
}

TEST_F(LuaClass, HostObjectsKeepTheirIdentity) {
    stage.AddActor("hero");
    env.SetGlobal("again", &stage);
    // rawequal ignores any __eq metamethod, so this proves that both globals are the very same Lua
    // value and not merely equal ones.
    EXPECT_TRUE(Eval("rawequal(stage, again)").As<bool>());
    EXPECT_TRUE(Eval("rawequal(stage:GetActor('hero'), stage:GetActor('hero'))").As<bool>());

    Function identity = env.Run("return function(x) return x end", "Stage")[0].AsFunction();
    EXPECT_EQ(identity.Call(&stage)[0].As<Stage*>(), &stage);
    auto sequence = std::make_shared<Sequence>();
    const Value back = identity.Call(sequence)[0];
    EXPECT_EQ(back.As<std::shared_ptr<Sequence>>(), sequence);
    // A shared Sequence can also be read back as a pointer to its base class, and it must still be
    // the same object.
    EXPECT_EQ(back.As<Action*>(), static_cast<Action*>(sequence.get()));
    EXPECT_TRUE(Eval("factory:Sequence() ~= factory:Sequence()").As<bool>());
}

TEST_F(LuaClass, SubclassPassesWhereTheBaseIsExpected) {
    // The outer sequence holds a sequence that holds one wait, so the weights add up as 1, then 1.
    // Add takes an Action, so the inner Sequence has to be converted to its base.
    EXPECT_EQ(Eval("factory:Sequence():Add(factory:Sequence():Add(factory:Wait(1))):Weight()").As<int>(), 1);
    // Name is registered on Action only and is found through the declared base.
    EXPECT_EQ(Eval("factory:Sequence().Name").As<std::string>(), "Sequence");
    // Behind a base pointer the object still has its own class.
    env.SetGlobal("hidden", std::shared_ptr<Action>(std::make_shared<Sequence>()));
    EXPECT_EQ(Eval("hidden:Add(factory:Wait(1)):Weight()").As<int>(), 1);
}

TEST_F(LuaClass, WrongArgumentsNameOperationPositionAndTypes) {
    // The texts are compared as prefixes, so some stop before the end of the message. 2^40 // 1 is
    // a float with a whole value, so it passes as an integer and fails only on the range of int.
    // Calling factory.Wait(1) with a dot makes 1 the self argument, hence the hint about ':'. The
    // string of 16385 bytes is one over the limit.
    const std::pair<const char*, const char*> cases[] = {
        {"factory:PlaySound(1)", "bad argument #1 to 'PlaySound' (string expected, got number)"},
        {"factory:PlaySound('a', 'b')", "bad argument #2 to 'PlaySound' (number expected, got string)"},
        {"factory:PlaySound()", "wrong number of arguments to 'PlaySound' (expected 1 or 2, got 0)"},
        {"factory:Wait(1, 2)", "wrong number of arguments to 'Wait' (expected 1, got 2)"},
        {"factory:Sum(1.5)", "bad argument #1 to 'Sum' (number has no integer representation)"},
        {"factory:Sum(2^40 // 1)", "bad argument #1 to 'Sum' (integer 1099511627776 out of range"},
        {"factory:Sequence():Add(stage)", "bad argument #1 to 'Add' (Action expected, got Stage)"},
        {"factory:Sequence():Add(nil)", "bad argument #1 to 'Add' (Action expected, got nil)"},
        {"factory:Describe(true)", "bad argument #1 to 'Describe' (integer expected, got boolean)"},
        {"factory.Wait(1)", "calling 'Wait' on bad self (Factory expected, got number; call methods with ':')"},
        {"stage.GetActor('hero')", "calling 'GetActor' on bad self (Stage expected, got string"},
        {"stage.Count = 3", "cannot set 'Count': the members of Stage are read-only"},
        {"factory:PlaySound(('x'):rep(16385))",
         "bad argument #1 to 'PlaySound' (a string of 16385 bytes is longer than the limit of 16384)"},
    };
    for (auto [code, message] : cases) EXPECT_EQ(ErrorOf(code).find(std::string("Stage:1: ") + message), 0u) << ErrorOf(code);
}

TEST_F(LuaClass, DestroyedObjectIsALuaErrorNamingIt) {
    stage.AddActor("hero");
    // The global keeps the Lua object past RemoveActor, which destroys the C++ actor at once.
    // Later uses must notice this, both as self and as an argument.
    env.Run("hero = stage:GetActor('hero')", "Stage");
    stage.RemoveActor("hero");
    EXPECT_EQ(ErrorOf("return hero.Id"), "Stage:1: cannot read 'Id': the Actor has been destroyed");
    EXPECT_EQ(ErrorOf("return stage:HasActor(hero)"), "Stage:1: bad argument #1 to 'HasActor' (the Actor has been destroyed)");
}

TEST_F(LuaClass, HostExceptionBecomesALuaErrorTheScriptCanCatch) {
    // pcall takes the function and its arguments apart, so the factory is passed by hand as self.
    const auto results = env.Run("return pcall(factory.Fail, factory, 'boom')", "Stage");
    EXPECT_FALSE(results.at(0).As<bool>());
    EXPECT_EQ(results.at(1).As<std::string>(), "Stage:1: boom");
    EXPECT_EQ(ErrorOf("\nfactory:Fail('again')"), "Stage:2: again");
}

TEST_F(LuaClass, ErrorOfANestedCallbackKeepsItsPosition) {
    env.SetGlobal("invoke", Engine::Lua::MakeFunction(env, "invoke", [](const Function& callback) { callback.Call(); }));
    EXPECT_EQ(ErrorOf("invoke(function()\n  error('inner')\nend)"), "Stage:2: inner");
}

TEST_F(LuaClass, ScriptsCannotReachTheMetatable) {
    // getmetatable gives the class name instead of the table, so a script gets nothing it could
    // change.
    EXPECT_EQ(Eval("getmetatable(stage)").As<std::string>(), "Stage");
    EXPECT_TRUE(Eval("tostring(stage)").As<std::string>().starts_with("Stage: "));
}

TEST_F(LuaClass, SharedObjectIsReleasedWhenLuaCollectsIt) {
    auto sequence = std::make_shared<Sequence>();
    std::weak_ptr<Sequence> watch = sequence;
    env.SetGlobal("kept", sequence);
    // From here on Lua holds the only strong reference.
    sequence.reset();
    EXPECT_FALSE(watch.expired());
    // A full collection runs the finalizer before Run returns, so the weak pointer can be checked
    // right away.
    env.Run("kept = nil; collectgarbage()", "Stage");
    EXPECT_TRUE(watch.expired());
}

TEST_F(LuaClass, FreeFunctionsAndStoredCallbacks) {
    // Local to the test and therefore destroyed before the fixture's environment, to which the
    // stored functions belong.
    std::vector<Function> callbacks;
    env.SetGlobal("add", Engine::Lua::MakeFunction(env, "add", [](int a, int b) { return a + b; }));
    env.SetGlobal("subscribe",
                  Engine::Lua::MakeFunction(env, "subscribe", [&](Function callback) { callbacks.push_back(callback); }));
    EXPECT_EQ(Eval("add(2, 3)").As<int>(), 5);
    EXPECT_EQ(ErrorOf("add(2, 'x')"), "Stage:1: bad argument #2 to 'add' (integer expected, got string)");

    env.Run("total = 0; subscribe(function(n) total = total + n end)", "Stage");
    ASSERT_EQ(callbacks.size(), 1u);
    callbacks[0].Call(5);
    callbacks[0].Call(2);
    // Two calls from C++ add 5 and 2 to the same global, so state changed by one callback is there
    // for the next.
    EXPECT_EQ(env.GetGlobal("total").As<int>(), 7);
}

// Memory runs out while host objects are being made and stored; every object Lua held is released
// with the environment (the asan build checks that nothing leaks).
TEST(LuaClassMemory, RunningOutOfMemoryWhileMakingObjectsLeaksNothing) {
    auto factory = std::make_shared<Factory>();
    // Declared outside the block so that it can still be asked after the environment is gone.
    std::weak_ptr<Action> last;
    {
        Environment env(Engine::Lua::EnvironmentSettings{.memoryLimit = size_t(2) << 20});
        Register(env);
        env.SetGlobal("factory", factory);
        // Remembers the newest action without owning it; a shared_ptr here would keep it alive and
        // defeat the check at the end.
        env.SetGlobal("keep", Engine::Lua::MakeFunction(env, "keep", [&](std::shared_ptr<Action> action) { last = action; }));
        try {
            // The table keeps the actions reachable, so the collector cannot make room and the 2
            // MB limit must be hit long before the loop ends.
            env.Run("local all = {} for i = 1, 1e9 do all[i] = factory:Wait(i) keep(all[i]) end", "Stage");
            FAIL();
        } catch (const Error& error) {
            EXPECT_NE(error.Message().find("not enough memory"), std::string::npos) << error.Message();
        }
        // The failed script has not released the last action yet. Closing the environment at the
        // end of this block has to do it.
        EXPECT_FALSE(last.expired());
    }
    EXPECT_TRUE(last.expired());
}

// A host object weighs in Lua's heap as what it costs the host, and boxes with finalizers are freed
// before the heap limit is reached: a script that makes and drops objects by the million runs on.
TEST(LuaClassMemory, DroppedObjectsNeverFillTheHeap) {
    auto factory = std::make_shared<Factory>();
    // No time limit: a loaded sanitizer build takes longer than it for the 200,000 calls.
    Environment env(Engine::Lua::EnvironmentSettings{.callBudget = {}, .memoryLimit = size_t(4) << 20});
    Register(env);
    env.SetGlobal("factory", factory);
    // 200,000 dropped objects pass through a 4 MB heap, which works only if they are collected
    // along the way.
    EXPECT_EQ(env.Run("for i = 1, 200000 do factory:Wait(i) end return 'done'", "Stage").at(0).As<std::string>(), "done");
    // Held, they count: 4 MB holds a few thousand.
    try {
        env.Run("local all = {} for i = 1, 1e6 do all[i] = factory:Wait(i) end", "Stage");
        FAIL();
    } catch (const Error& error) {
        EXPECT_NE(error.Message().find("not enough memory"), std::string::npos) << error.Message();
    }
}

class LuaSceneObject : public Testing::EngineFixture {};

TEST_F(LuaSceneObject, DestroyedGameObjectIsALuaErrorAfterTheFrameEnds) {
    Environment env;
    Engine::Lua::Class<Engine::GameObject>(env, "GameObject").Property("Name", &Engine::GameObject::Name);
    Engine::GameObject& hero = world().CreateObject("hero");
    env.SetGlobal("hero", &hero);
    EXPECT_EQ(env.Run("return hero.Name", "Stage")[0].As<std::string>(), "hero");
    world().Destroy(hero);
    // The object is gone only once the frame has ended, so a step must run between Destroy and the
    // failing read.
    Step();
    try {
        env.Run("return hero.Name", "Stage");
        FAIL();
    } catch (const Error& error) {
        EXPECT_EQ(error.Message(), "Stage:1: cannot read 'Name': the GameObject has been destroyed");
    }
}

}  // namespace
