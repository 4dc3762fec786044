#pragma once
// A strip of tabs: one tab is current; tapping another swaps the two tabs' backgrounds and content
// surfaces and raises OnChangeTab. The strip as a whole is shown and hidden with ShowTab/HideTab.
#include "engine/core/Component.h"
#include "engine/core/Weak.h"
#include "engine/ui/UiEvent.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine {
class Button;
class Canvas;
class Image;
class TouchReceiver;
struct Sprite;
}  // namespace Engine

namespace Game::Views {

class TabButton : public Engine::ComponentOf<TabButton> {
public:
    static void Register();

    const std::string& Id() const { return id; }
    bool IsActive() const { return _isActive; }
    // Shows the active or inactive background, and the tab's content exactly when active.
    void SetActive(bool active);

    Engine::UiEvent<TabButton*> OnClick;

    Engine::Weak<Engine::Button> button;
    Engine::Weak<Engine::Image> bgImage;
    std::shared_ptr<const Engine::Sprite> activeTex;
    std::shared_ptr<const Engine::Sprite> deactiveTex;
    std::string id;
    Engine::Weak<Engine::Canvas> content;  // the drawing surface of the tab's content

protected:
    void Awake() override;

private:
    bool _isActive = false;
};

class TabController : public Engine::ComponentOf<TabController> {
public:
    static void Register();

    TabButton* CurrentTab() const { return _currentTab.Get(); }
    void SetCurrentTab(TabButton* tab) { _currentTab = tab; }
    // Enable (or disable) the strip's surface and every touch receiver under it.
    void ShowTab();
    void HideTab();

    Engine::UiEvent<> OnChangeTab;

    std::vector<Engine::Weak<TabButton>> tabs;
    Engine::Weak<TabButton> startingTab;

protected:
    void Awake() override;

private:
    void TabClickHandler(TabButton* tabButton);
    void SetShown(bool shown);

    Engine::Weak<Engine::Canvas> _canvas;
    std::vector<Engine::Weak<Engine::TouchReceiver>> _touchReceivers;
    Engine::Weak<TabButton> _currentTab;
};

}  // namespace Game::Views
