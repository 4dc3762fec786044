/*
 * Puts the home menu together and turns its taps into a level to play. Button components raise the
 * views' events, the presenters listen to those, and the handlers write the chosen level into the
 * shared context before asking it to load the gameplay scene. The level panel is filled from the
 * context when it is shown; a tap there travels from the item through the view's event to the
 * presenter. Presenters hold the context weakly and skip the work that needs it once it is gone.
 */
#include "game/menu/MenuPanels.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Selectable.h"
#include "game/context/GameContext.h"
#include "game/gameplay/GameplayScene.h"
#include "game/scenes/StartScenes.h"
#include "runtime/timeline/TimelineTrace.h"

#include <string>

namespace Game {

void MenuHomePresenter::Register() { Engine::ComponentType<MenuHomePresenter>("MenuHomePresenter"); }

void MenuHomePresenter::Initialize(MenuScene& scene) {
    GameContext& context = *scene.Context();
    Engine::Transform& root = RootTransform();
    // Only the menu is shown on entry. The level panel is added to the same scene presenter but
    // stays unshown until the menu's level button looks it up there.
    if (auto* menu = AddViewPresenter(std::make_unique<Views::MenuPanelPresenter>(*this, root, context))) menu->Show();
    AddViewPresenter(std::make_unique<Views::PanelLevelPresenter>(*this, root, context));
}

}  // namespace Game

namespace Game::Views {
namespace {

using Quill::Timeline::TimelineTrace;

// The default case takes the same values that make UIItemLevel::Init show the lock, so the trace
// and the screen agree.
std::string_view LookName(UILevelType type) {
    switch (type) {
        case UILevelType::Current: return "current";
        case UILevelType::Completed: return "completed";
        default: return "locked";
    }
}

// Runs `operation` on the context while it exists.
template <class F>
void OnContext(const Engine::Weak<GameContext>& context, F operation) {
    // The operation runs at once or not at all; nothing is queued for a context that has gone.
    if (GameContext* live = context.Get()) operation(*live);
}

// The returned function keeps the pointer, not a copy of the text, so pass a string literal or
// something else that outlives the listener.
std::function<void()> LogLine(const char* line) {
    return [line] { Engine::Log::Line(line); };
}

}  // namespace

void MenuPanel::Register() {
    Engine::ComponentType<MenuPanel>("MenuPanel")
        .Ref("playButton", &MenuPanel::playButton)
        .Ref("settingButton", &MenuPanel::settingButton)
        .Ref("noAdsBtn", &MenuPanel::noAdsBtn)
        .Ref("vipBtn", &MenuPanel::vipBtn)
        .Ref("levelBtn", &MenuPanel::levelBtn)
        .Ref("skinBtn", &MenuPanel::skinBtn)
        .Ref("roomBtn", &MenuPanel::roomBtn)
        .Ref("especiallyBtn", &MenuPanel::especiallyBtn);
}

// Forwards each button to its event. The view decides nothing itself; MenuPanelPresenter::AddViews
// attaches the reactions.
void MenuPanel::Initialize() {
    GameView::Initialize();
    Wire(playButton, OnClickPlay);
    Wire(settingButton, OnClickSetting);
    Wire(noAdsBtn, OnClickNoAds);
    Wire(vipBtn, OnClickVip);
    Wire(levelBtn, OnClickLevel);
    Wire(skinBtn, OnClickSkin);
    Wire(roomBtn, OnClickRoom);
    Wire(especiallyBtn, OnClickEspecially);
}

void UIItemLevel::Register() {
    Engine::ComponentType<UIItemLevel>("UIItemLevel")
        .Ref("objLock", &UIItemLevel::objLock)
        .Ref("objCurrent", &UIItemLevel::objCurrent)
        .Ref("objCompleted", &UIItemLevel::objCompleted)
        .Ref("labelLevelCurrent", &UIItemLevel::labelLevelCurrent)
        .Ref("labelLevelCompleted", &UIItemLevel::labelLevelCompleted);
}

// Can run many times on one object, because the list reuses items. It therefore sets both labels
// and all three looks each time, leaving nothing over from the previous level.
void UIItemLevel::Init(int32_t levelIndex, UILevelType type) {
    level = levelIndex;
    _type = type;
    // Levels are 0-based in code and 1-based on screen: index 0 reads "1", index 11 reads "12".
    const std::string number = std::to_string(levelIndex + 1);
    if (Engine::Label* label = labelLevelCurrent.Get()) label->SetText(number);
    if (Engine::Label* label = labelLevelCompleted.Get()) label->SetText(number);
    if (Engine::GameObject* look = objCurrent.Get()) look->SetActive(type == UILevelType::Current);
    if (Engine::GameObject* look = objCompleted.Get()) look->SetActive(type == UILevelType::Completed);
    // Anything that is neither current nor completed counts as locked, so an unexpected value
    // can't leave the item without a look.
    if (Engine::GameObject* look = objLock.Get())
        look->SetActive(type != UILevelType::Current && type != UILevelType::Completed);
    TimelineTrace::Emit("levelItem", {{"level", int64_t{levelIndex}}, {"look", LookName(type)}});
}

void UIItemLevel::Start() {
    // Both looks get the listener, whichever is showing, since a later Init can switch the item
    // between them. The lock look gets none, so a locked level can't be chosen from here. The
    // listener reads `level` at the time of the tap, so it follows rebinding.
    for (const Engine::Weak<Engine::GameObject>& look : {objCurrent, objCompleted})
        if (Engine::GameObject* object = look.Get())
            if (auto* button = object->GetComponentInChildren<Engine::Button>(true))
                button->OnClick().AddListener([this] { OnClickChooseLevel(); });
}

void UIItemLevel::OnClickChooseLevel() {
    Engine::Log::Error("Play level: " + std::to_string(level));
    OnClickButtonLevel.Invoke(level);
}

void PanelLevelView::Register() {
    Engine::ComponentType<PanelLevelView>("PanelLevelView")
        .Ref("container", &PanelLevelView::container)
        .Ref("buttonBack", &PanelLevelView::buttonBack)
        .Ref("uiItemlevel", &PanelLevelView::uiItemlevel);
}

void PanelLevelView::Initialize() {
    GameView::Initialize();
    Wire(buttonBack, OnClickButtonBack);
    SetBackButton(buttonBack);
    // The template and the bind function are set here once, ahead of Init, which supplies the item
    // count that makes the list need them.
    if (Engine::ScrollList* list = container.Get()) {
        list->SetItemTemplate(uiItemlevel.Get());
        list->SetBindItem([this](int index, Engine::GameObject& item) { BindItem(index, item); });
    } else {
        Engine::Log::Error("PanelLevelView has no level container");
    }
}

void PanelLevelView::Init(int32_t total, int32_t current) {
    // Stored before the list gets its count, because BindItem compares against it and would
    // otherwise pick looks from the previous value.
    _current = current;
    if (Engine::ScrollList* list = container.Get()) {
        list->SetItemCount(total);
        list->ScrollToItem(current);
        TimelineTrace::Emit("levelPanel", {{"total", int64_t{total}}, {"current", int64_t{current}},
                                           {"itemObjects", static_cast<int64_t>(list->VisibleItems().size())}});
    }
}

// Dresses one item object for the level at `index`. The object may have stood for another level
// before.
void PanelLevelView::BindItem(int index, Engine::GameObject& item) {
    auto* uiItem = item.GetComponent<UIItemLevel>();
    if (!uiItem) return;
    item.GetTransform().SetLocalScale({1, 1, 1});
    // Without this, a reused item would keep the listener from each earlier bind, and one tap
    // would raise the panel's event several times.
    uiItem->OnClickButtonLevel.RemoveAllListeners();
    uiItem->OnClickButtonLevel.AddListener(
        [this](int32_t level) { OnClickButtonLevel.Invoke(level); });
    // With _current at 3, indexes 0 to 2 are completed, 3 is current and 4 onwards are locked. If
    // _current lies past the last index, every item comes out completed.
    const UILevelType type = index == _current ? UILevelType::Current
                             : index > _current ? UILevelType::Lock
                                                : UILevelType::Completed;
    uiItem->Init(index, type);
}

MenuPanelPresenter::MenuPanelPresenter(Kestra::UI::BaseScenePresenter<>& scenePresenter, Engine::Transform& root,
                                       GameContext& context)
    : BaseViewPresenter(scenePresenter, root), gameContext(&context) {}

void MenuPanelPresenter::AddViews() {
    menuPanelView = AddView<MenuPanel>(true);
    if (!menuPanelView) return;
    menuPanelView->OnClickPlay.AddListener([this] { PlayHandler(); });
    // The setting button is wired but its listener is empty, so a tap has no effect, not even a
    // log line.
    menuPanelView->OnClickSetting.AddListener([] {});
    menuPanelView->OnClickVip.AddListener(LogLine("Click Button Vip"));
    menuPanelView->OnClickRoom.AddListener(LogLine("Click Button Room"));
    menuPanelView->OnClickSkin.AddListener(LogLine("Click Button Skin"));
    menuPanelView->OnClickLevel.AddListener([this] { OnClickButtonLevel(); });
    menuPanelView->OnClickEspecially.AddListener(LogLine("Click Button Especially"));
    menuPanelView->OnClickNoAds.AddListener(LogLine("Click Button No Ads"));
}

// Plays the level the player data names as current, without going through the level panel.
void MenuPanelPresenter::PlayHandler() {
    OnContext(gameContext, [](GameContext& context) {
        // The choice must be in the context before the load is requested, since the gameplay scene
        // starts the level the context points at.
        context.CurrentChoiceLevel = context.PlayerData().CurrentLevelId;
        context.LoadSceneAsync<GameplayScene>();
    });
    if (menuPanelView) menuPanelView->Hide();
}

void MenuPanelPresenter::OnClickButtonLevel() {
    Engine::Log::Line("Click Button Level");
    // The two presenters hold no pointers to each other; the panel is found by type through the
    // scene presenter, and nothing happens if it isn't there.
    if (auto* scene = ScenePresenter())
        if (auto* panel = scene->GetViewPresenter<PanelLevelPresenter>()) panel->Show();
}

PanelLevelPresenter::PanelLevelPresenter(Kestra::UI::BaseScenePresenter<>& scenePresenter, Engine::Transform& root,
                                         GameContext& context)
    : BaseViewPresenter(scenePresenter, root), gameContext(&context) {}

void PanelLevelPresenter::AddViews() {
    view = AddView<PanelLevelView>(true);
    if (!view) return;
    view->OnClickButtonBack.AddListener([this] { Hide(); });
    view->OnClickButtonLevel.AddListener([this](int32_t level) { OnClickButtonLevel(level); });
}

// Level count and progress are read again on each show, so the panel doesn't rely on values from
// when it was created.
void PanelLevelPresenter::OnShow() {
    BaseViewPresenter::OnShow();
    if (!view) return;
    OnContext(gameContext, [this](GameContext& context) { view->Init(context.LevelCount(), context.PlayerData().CurrentLevelId); });
}

// `level` is the 0-based index the item was bound with, the same numbering PlayHandler takes from
// the player data.
void PanelLevelPresenter::OnClickButtonLevel(int32_t level) {
    OnContext(gameContext, [level](GameContext& context) {
        context.CurrentChoiceLevel = level;
        context.LoadSceneAsync<GameplayScene>();
    });
}

}  // namespace Game::Views
