/*
 * Runs level scripts through a StageDirector and records what they did in the Lua global `calls`.
 * PlayById runs the chunk, then its `load` function, waits for the templates requested there, and
 * only then calls the script's own PlayById with the number. The asset loader behind it is a fake
 * that answers one frame later, so tests step frames to let a run go on. Failures on the way are
 * read from the log, not caught as exceptions. The last tests use the Lua adapters directly,
 * without the director.
 */
#include "runtime/lua/LuaAdapters.h"
#include "runtime/lua/StageAssetLoader.h"
#include "runtime/lua/StageDirector.h"
#include "runtime/lua/StageDirectorBindings.h"
#include "runtime/lua/TimelineBindings.h"

#include "engine/core/GameObject.h"
#include "engine/tasks/Waits.h"
#include "tests/common/EngineFixture.h"

#include <map>
#include <memory>
#include <string>

namespace {

using namespace Quill::Lua;
using namespace Quill::Lua::Stages;
using Engine::GameObject;
using Engine::Task;
using Engine::Trackable;
using Engine::Weak;

// Answers a frame later with a detached template named after the address, or with nothing for
// addresses it does not know; counts the loads it was asked for.
class FakeAssetLoader final : public Quill::Games::AssetManagement::IAssetLoader {
public:
    std::map<std::string, std::unique_ptr<GameObject>> templates;
    std::map<std::string, int> loads;
    bool disposed = false;

    void Add(const std::string& address, const std::string& objectName) {
        templates[address] = GameObject::CreateDetached(objectName);
    }
    // The load is counted before the wait, so `loads` holds requests, answered or not. An unknown
    // address gives an empty Weak after the same one-frame delay, which lets tests see a failure
    // arrive late, as a real one would.
    Task<Weak<Trackable>> LoadAsync(std::string address, Engine::AssetType) override {
        ++loads[address];
        co_await Engine::NextFrame();
        auto it = templates.find(address);
        co_return it == templates.end() ? Weak<Trackable>() : Weak<Trackable>(it->second.get());
    }
    void Dispose() override { disposed = true; }
};

// The fixture keeps a raw pointer to the fake after handing its ownership to the StageAssetLoader,
// so `fake` is valid only while `loader` lives. The director is declared last and is therefore
// destroyed first, before the loader and the environment it was built with.
class StageDirectorTest : public Testing::EngineFixture {
protected:
    StageDirectorTest() {
        auto assets = std::make_unique<FakeAssetLoader>();
        fake = assets.get();
        fake->Add("Garden", "Garden");
        fake->Add("Hero", "Hero");
        loader = std::make_shared<StageAssetLoader>(std::move(assets));
        RegisterTimelineBindings(env.Environment());
        RegisterStageDirectorBindings(env.Environment());
        env.Global().Set("assetLoader", loader);
        director = std::make_unique<StageDirector>(env, *loader);
    }

    // The script's `calls` global: what its functions wrote, in order.
    std::string Calls() {
        // An unset global reads as an empty string, so an expected "" means that no script
        // function wrote anything.
        Engine::Lua::Value calls = env.Global().GetValue(Engine::Lua::Value("calls"));
        return calls.IsNil() ? "" : calls.AsString();
    }

    LuaEnvAdapter env;
    FakeAssetLoader* fake = nullptr;
    std::shared_ptr<StageAssetLoader> loader;
    std::unique_ptr<StageDirector> director;
};

// `calls or ""` keeps the text of earlier runs, which shows that globals outlive a single
// PlayById. "Hero" is requested twice on purpose, to prove that it is loaded once.
constexpr const char* kLevel = R"(
calls = calls or ""
function load()
  calls = calls .. "load;"
  assetLoader:RequestTemplate("Garden")
  assetLoader:RequestTemplate("Hero")
  assetLoader:RequestTemplate("Hero")
end
function PlayById(id) calls = calls .. "play " .. id .. ";" end
)";

TEST_F(StageDirectorTest, LoadsEveryTemplateOnceThenCallsTheEntryPoint) {
    director->PlayById(kLevel, 2);
    // `load` runs inside the PlayById call itself; the entry point has to wait for the frames in
    // which the templates arrive.
    EXPECT_EQ(Calls(), "load;");
    Step(2);
    EXPECT_EQ(Calls(), "load;play 2;");
    EXPECT_EQ(fake->loads["Hero"], 1);
    EXPECT_EQ(loader->GetTemplate("Hero").Name(), "Hero");

    // With both templates already held there is nothing to wait for, so the entry point runs
    // before PlayById returns and no Step is needed.
    director->PlayById(kLevel, 3);  // a second run asks for nothing new
    EXPECT_EQ(Calls(), "load;play 2;load;play 3;");
    EXPECT_EQ(fake->loads["Hero"], 1);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0u);
}

TEST_F(StageDirectorTest, ScriptsWithoutLoadOrEntryPointAreFine) {
    director->PlayById("calls = 'only this'", 1);
    Step(2);
    EXPECT_EQ(Calls(), "only this");
    director->PlayById("calls = 'ran;' function PlayById(id) calls = calls .. id end", 7);
    EXPECT_EQ(Calls(), "ran;7");  // empty processing completes at once
    EXPECT_TRUE(log.Entries().empty());
}

// The broken parameter list is on the chunk's second line, hence "Stage:2:". Lua compiles a chunk
// as a whole, so even the correct `load` on line one is not defined or run.
TEST_F(StageDirectorTest, ASyntaxErrorIsLoggedWithTheChunkNameAndNothingRuns) {
    director->PlayById("function load() calls = 'load' end\nfunction PlayById( calls = 'play' end", 1);
    Step(2);
    EXPECT_EQ(Calls(), "");
    EXPECT_TRUE(log.Contains("Stage:2:", Engine::LogLevel::Error));
}

TEST_F(StageDirectorTest, AFailedTemplateLoadStopsTheRunBeforeTheEntryPoint) {
    director->PlayById("function load() assetLoader:RequestTemplate('Nowhere') end\n"
                       "function PlayById(id) calls = 'play' end",
                       1);
    Step(2);
    EXPECT_EQ(Calls(), "");
    EXPECT_TRUE(log.Contains("the template \"Nowhere\" failed to load", Engine::LogLevel::Error));
    EXPECT_THROW(loader->GetTemplate("Nowhere"), std::out_of_range);
}

// Two different addresses yield objects both named "Hero". The loader files templates by object
// name and not by address, so the second one collides and the run ends before the entry point.
TEST_F(StageDirectorTest, TwoTemplatesOfOneNameFailTheRun) {
    fake->Add("Other", "Hero");
    director->PlayById("function load() assetLoader:RequestTemplate('Hero') assetLoader:RequestTemplate('Other') end\n"
                       "function PlayById(id) calls = 'play' end",
                       1);
    Step(2);
    EXPECT_EQ(Calls(), "");
    EXPECT_TRUE(log.Contains("same key", Engine::LogLevel::Error));
}

TEST_F(StageDirectorTest, DisposingEndsTheLevelsTimelinesBeforeTheEnvironmentCloses) {
    director->PlayById(R"(
      function PlayById(id)
        local seq = timelineFactory and nil
        calls = "started"
      end)",
                       1);
    // A timeline of the level: a task suspended in the director's scope that calls into Lua later.
    Engine::Lua::Function mark = env.DoString("return function() calls = 'resumed' end", "Stage")[0].AsFunction();
    // The lambda is a named local because its coroutine reaches `mark` through the lambda's
    // captures after suspending; the lambda must outlive the task.
    auto waiting = [&]() -> Task<> {
        co_await Engine::Delay(500);
        mark.Call();
    };
    Task<> timeline;
    {
        // Work started while Enter is alive belongs to the director's scope. That is what lets the
        // director's Dispose cancel this task.
        Engine::TaskScope::Enter in(director->Tasks());
        timeline = waiting();
    }
    // The director goes first: if the task were still waiting when the environment closed, it
    // would later call a Lua function of a closed environment. The stepped second gives it the
    // chance to resume, and it must be found cancelled instead.
    director->Dispose();
    env.Dispose();
    StepSeconds(1);
    EXPECT_TRUE(timeline.IsCanceled());
    EXPECT_TRUE(fake->disposed);
}

TEST_F(StageDirectorTest, DoStringRefusesAForeignTableWithoutRunningTheChunk) {
    class ForeignTable final : public ILuaTable {
    public:
        Engine::Lua::Value GetValue(const Engine::Lua::Value&) const override { return {}; }
        void SetValue(const Engine::Lua::Value&, const Engine::Lua::Value&) override {}
        void Dispose() override {}
    } foreign;
    // The table is rejected before the chunk starts, as the unset `calls` shows. A LuaTableAdapter
    // is accepted and takes the chunk's global writes, so the real globals stay untouched.
    EXPECT_THROW(env.DoString("calls = 'ran'", "Stage", &foreign), std::invalid_argument);
    EXPECT_EQ(Calls(), "");

    LuaTableAdapter sandbox = env.NewTable();
    env.DoString("calls = 'inside'", "Stage", &sandbox);
    EXPECT_EQ(sandbox.Get<std::string>("calls"), "inside");
    EXPECT_EQ(Calls(), "");
}

TEST_F(StageDirectorTest, TablesReadDottedPathsAndTakeMetatables) {
    env.DoString("level = { points = { start = 4 } }", "Stage");
    auto& globals = static_cast<LuaTableAdapter&>(env.Global());
    EXPECT_EQ(globals.GetInPath<int>("level.points.start"), 4);
    EXPECT_TRUE(globals.ContainsKey("level"));

    LuaTableAdapter base = env.NewTable(), derived = env.NewTable(), meta = env.NewTable();
    base.Set("greeting", "hello");
    // `derived` holds no "greeting" itself; the read falls through its metatable's index table to
    // `base`.
    meta.SetIndexTable(base);
    derived.SetMetaTable(meta);
    EXPECT_EQ(derived.Get<std::string>("greeting"), "hello");
}

}  // namespace
