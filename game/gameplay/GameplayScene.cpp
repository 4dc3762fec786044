/*
 * Runs one level at a time: it prepares a level runtime, plays the chosen script from a
 * checkpoint, and reacts to messenger events for completion, failure and checkpoint changes. The
 * chosen level and checkpoint live in the game context, so the buttons only edit those fields and
 * load the scene again, and the next OnEnter picks them up. The level's end shows one of the end
 * views that GameplayPresenter creates. TestingManager and the launch options can replace the
 * choice before play starts.
 */
#include "game/gameplay/GameplayScene.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/InputField.h"
#include "data/extensions/EventKey.h"
#include "framework/services/Messenger.h"
#include "engine/assets/AssetCatalog.h"
#include "game/context/LaunchOptions.h"
#include "game/fitting/UIEffects.h"
#include "game/scenes/StartScenes.h"
#include "game/views/EndOfLevelViews.h"
#include "game/views/InGameView.h"
#include "runtime/lua/StageDirector.h"
#include "runtime/timeline/ChoiceView.h"
#include "runtime/timeline/TimelineTrace.h"

#include <algorithm>
#include <charconv>

namespace Game {
namespace {

using Kestra::EventSystem::Callback;
using Kestra::EventSystem::Messenger;
namespace EventKey = Kestra::EventSystem::EventKey;
using Quill::Timeline::TimelineTrace;

// The fade every level starts with.
constexpr float kStartFadeSeconds = 2;

// A scene file without the view gets a logged line from the lookup, and goes on without it.
template <class T>
void ShowView(GameplayPresenter& presenter) {
    if (T* view = presenter.GetViewPresenter<T>()) view->Show();
}

template <class T>
void HideView(GameplayPresenter& presenter) {
    if (T* view = presenter.GetViewPresenter<T>()) view->Hide();
}

}  // namespace

void GameplayScene::Register() {
    ControllerType<GameplayScene>("GameplayScene").Ref("inputFieldLevel", &GameplayScene::inputFieldLevel);
}

GameplayScene::GameplayScene() = default;

// A copy is a new controller: it keeps the authored references only.
GameplayScene::GameplayScene(const GameplayScene& other) : ComponentOf(other), inputFieldLevel(other.inputFieldLevel) {}

// Listeners go first, so no event can reach a handler while the runtime is being torn down. Both
// steps are harmless if Exit has already done them.
GameplayScene::~GameplayScene() {
    _listeners.clear();
    DisposeLevel();
}

// The order matters: StartPlayingHandler needs the script list and the runtime, and it reads the
// level and checkpoint that HandleTesting may have just replaced.
void GameplayScene::OnEnter() {
    BaseSceneController::OnEnter();
    luaScripts = Context()->LevelScripts();
    InitLuaEnv();
    AddListeners();
    HandleTesting();
    StartPlayingHandler();
}

void GameplayScene::AfterPresenterInitialization() {
    BaseSceneController::AfterPresenterInitialization();
    // Sends the level index as last set by StartPlayingHandler or Test_ReloadLevel, counted from
    // 0.
    Messenger::Broadcast<int32_t>(EventKey::LevelStart, currentLevel);
}

// The handlers are detached before the base class exits, while the runtime lives on until that is
// done.
void GameplayScene::Exit(bool reload) {
    _listeners.clear();
    BaseSceneController::Exit(reload);
    DisposeLevel();
}

// Assigning over an existing runtime would build the new one before destroying the old, which is
// why Test_ReloadLevel disposes of the level first.
void GameplayScene::InitLuaEnv() { _runtime = std::make_unique<LevelRuntime>(Engine::AssetCatalog::Current()); }

void GameplayScene::DisposeLevel() { _runtime.reset(); }

void GameplayScene::AddListeners() {
    // Starting from an empty list keeps a repeated call from registering the handlers twice.
    _listeners.clear();
    _listeners.emplace_back(EventKey::StartPlaying, Callback<>(*this, &GameplayScene::StartPlayingHandler));
    _listeners.emplace_back(EventKey::StopPlaying, Callback<>(*this, &GameplayScene::StopPlayingHandler));
    _listeners.emplace_back(EventKey::LevelComplete, Callback<>(*this, &GameplayScene::LevelCompletedHandler));
    _listeners.emplace_back(EventKey::LevelFail, Callback<>(*this, &GameplayScene::LevelFailHandler));
    _listeners.emplace_back(EventKey::LevelCurrentPointChange,
                            Callback<int32_t>(*this, &GameplayScene::LevelCurrentPointChange));
}

void GameplayScene::HandleTesting() {
    if (TestingManager* testing = Engine::World::Current().FindFirst<TestingManager>())
        testing->SetCurrentLevelID(*Context());
    // Applied after the testing values, so a hosted level wins over a TestingManager in the scene.
    if (const std::optional<HostedLevel>& hosted = LaunchOptions::Current().level) {
        Context()->CurrentChoiceLevel = hosted->index;
        Context()->CurrentLevelPoint = hosted->checkpoint;
    }
}

// The size is made signed before the subtraction, so an empty list gives -1 and not a huge
// unsigned number.
int32_t GameplayScene::LastLevelIndex() const { return static_cast<int32_t>(luaScripts.size()) - 1; }

// Runs directly from OnEnter and again on each StartPlaying event. A missing fade overlay is
// logged and the level starts without the fade.
void GameplayScene::StartPlayingHandler() {
    GameContext& context = *Context();
    if (UIFadeEffect* fade = UIFadeEffect::Instance())
        fade->DoFadeOut(kStartFadeSeconds);
    else
        Engine::Log::Error("The gameplay scene has no fade overlay");
    // A hosted level may stand anywhere among levels the context does not list.
    const std::optional<HostedLevel>& hosted = LaunchOptions::Current().level;
    // Only listed levels are clamped: with three scripts a choice of 7 plays index 2 and -1 plays
    // index 0. A hosted level keeps its own index, because its script comes from the launch
    // options and luaScripts is never indexed with it.
    currentLevel = hosted ? context.CurrentChoiceLevel : std::clamp(context.CurrentChoiceLevel, 0, LastLevelIndex());
    TimelineTrace::Emit("levelStarted", {{"level", int64_t{currentLevel}}, {"checkpoint", int64_t{context.CurrentLevelPoint}}});
    _runtime->Director().PlayById(hosted ? hosted->script : luaScripts[static_cast<size_t>(currentLevel)],
                                  context.CurrentLevelPoint);
    // The checkpoint has been used, so it goes back to 1; a later LevelCurrentPointChange sets it
    // anew for OnEndGame and RestartLevelPoint to read.
    context.CurrentLevelPoint = 1;
}

void GameplayScene::StopPlayingHandler() { Engine::Log::Line("StopPlayingHandler"); }

void GameplayScene::LevelCompletedHandler() {
    Engine::Log::Line("LevelCompletedHandler");
    TimelineTrace::Emit("lvcom", {});
    OnEndGame(true);
}

void GameplayScene::LevelFailHandler() {
    Engine::Log::Line("LevelFailHandler");
    TimelineTrace::Emit("levelfail", {});
    OnEndGame(false);
}

// Remembers how far the player got: after a change to 3, a loss offers the restart view, and
// RestartLevelPoint resumes from 3.
void GameplayScene::LevelCurrentPointChange(int32_t current) {
    TimelineTrace::Emit("LevelCurrentPointChange", {{"point", int64_t{current}}});
    Context()->CurrentLevelPoint = current;
}

void GameplayScene::OnEndGame(bool isWin) {
    GameplayPresenter* presenter = ScenePresenter();
    // Progress is recorded before the presenter check, so a win counts even when there is no view
    // to show it.
    if (isWin) Context()->IncreaseCurrentLevelId();
    if (!presenter) return;
    if (isWin)
        ShowView<Views::VictoryPresenter>(*presenter);
    else if (Context()->CurrentLevelPoint > 1)
        ShowView<Views::GameRestartPresenter>(*presenter);
    else
        ShowView<Views::LosePresenter>(*presenter);
}

// Loads this same scene type again; which level comes up depends on the context fields the caller
// has set beforehand.
void GameplayScene::LoadGameplay() { Context()->LoadSceneAsync<GameplayScene>(); }

void GameplayScene::OnClickButtonNextLevel() {
    GameContext& context = *Context();
    context.CurrentLevelPoint = 1;
    // On the last level the index stays put: with five levels 3 becomes 4, and 4 stays 4. The
    // choice is saved before the scene load begins.
    context.CurrentChoiceLevel = std::min(context.CurrentChoiceLevel + 1, LastLevelIndex());
    context.SaveGame();
    LoadGameplay();
}

// Starts the level from its beginning, while RestartLevelPoint differs only in keeping the
// recorded checkpoint.
void GameplayScene::RestartLevel() {
    GameContext& context = *Context();
    context.CurrentLevelPoint = 1;
    context.CurrentChoiceLevel = std::min(context.CurrentChoiceLevel, LastLevelIndex());
    LoadGameplay();
}

void GameplayScene::RestartLevelPoint() {
    GameContext& context = *Context();
    context.CurrentChoiceLevel = std::min(context.CurrentChoiceLevel, LastLevelIndex());
    LoadGameplay();
}

void GameplayScene::OnClickButtonRestartLevel() { LoadGameplay(); }

void GameplayScene::BackToHome() {
    TimelineTrace::Emit("home", {});
    // Keeps a checkpoint reached in this level from carrying over into the next one started.
    Context()->CurrentLevelPoint = 1;
    Context()->LoadSceneAsync<MenuScene>();
}

// Swaps the level in place, without a scene load, start fade or "levelStarted" trace. The end
// views are hidden because one may still be open from the run being replaced. The context keeps
// `level` as given; only currentLevel is clamped.
void GameplayScene::Test_ReloadLevel(int32_t level, int32_t sceneId) {
    GameContext& context = *Context();
    context.CurrentLevelPoint = sceneId;
    context.CurrentChoiceLevel = level;
    DisposeLevel();
    if (GameplayPresenter* presenter = ScenePresenter()) {
        HideView<Views::VictoryPresenter>(*presenter);
        HideView<Views::LosePresenter>(*presenter);
        HideView<Views::GameRestartPresenter>(*presenter);
    }
    InitLuaEnv();
    currentLevel = std::clamp(level, 0, LastLevelIndex());
    _runtime->Director().PlayById(luaScripts[static_cast<size_t>(currentLevel)], sceneId);
}

void GameplayScene::GoToTestLevel() {
    if (Engine::InputField* field = inputFieldLevel.Get())
        GoToTestLevel(field->Text());
    else
        Engine::Log::Error("GoToTestLevel: no level input field");
}

void GameplayScene::GoToTestLevel(const std::string& text) {
    int32_t number = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // The whole text has to be a number: "3a" leaves characters unread, while an empty text, a
    // leading space or an overflowing value is refused too. Players count from 1, so with five
    // levels 1 to 5 pass and become indices 0 to 4.
    if (error != std::errc() || end != text.data() + text.size() || number < 1 || number > LastLevelIndex() + 1) {
        Engine::Log::Error("GoToTestLevel: \"" + text + "\" is not a level number from 1 to " +
                           std::to_string(LastLevelIndex() + 1));
        return;
    }
    Test_ReloadLevel(number - 1, 1);
}

void GameplayPresenter::Register() { Engine::ComponentType<GameplayPresenter>("GameplayPresenter"); }

// Only the in-game view is shown at once; the three end views stay as created until OnEndGame asks
// for one.
void GameplayPresenter::Initialize(GameplayScene& scene) {
    Engine::Transform& root = RootTransform();
    AddViewPresenter(std::make_unique<Views::VictoryPresenter>(*this, root, scene));
    AddViewPresenter(std::make_unique<Views::LosePresenter>(*this, root, scene));
    AddViewPresenter(std::make_unique<Views::GameRestartPresenter>(*this, root, scene));
    if (auto* header = AddViewPresenter(std::make_unique<Views::InGamePresenter>(*this, root))) header->Show();
}

void TestingManager::Register() {
    Engine::ComponentType<TestingManager>("TestingManager")
        .Field("levelId", &TestingManager::levelId)
        .Field("levelScene", &TestingManager::levelScene);
}

void TestingManager::SetCurrentLevelID(GameContext& context) const {
    // levelId counts from 1 and the context from 0, so levelId 1 selects index 0.
    context.CurrentChoiceLevel = levelId - 1;
    context.CurrentLevelPoint = levelScene;
}

void TestingManager::Test_ReloadLevel() const {
    if (GameplayScene* scene = Engine::World::Current().FindFirst<GameplayScene>())
        scene->Test_ReloadLevel(levelId - 1, levelScene);
    // An open choice is destroyed along with its whole object, whether or not a gameplay scene was
    // found to reload.
    if (auto* choice = Engine::World::Current().FindFirst<Quill::Timeline::Views::ChoiceView>())
        Engine::World::Current().Destroy(choice->Owner());
}

}  // namespace Game
