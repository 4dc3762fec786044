#pragma once
// The views of a choice: a row of item views authored on the "ChoiceView" template (as many as one
// choice can show), each a button with an icon that pops in when it appears.
#include "engine/assets/Asset.h"
#include "engine/assets/AssetHandle.h"
#include "engine/core/Component.h"
#include "engine/core/Weak.h"
#include "engine/ui/EventSystem.h"
#include "framework/ui/BaseView.h"
#include "runtime/timeline/ChoiceActions.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace Engine {
class Image;
}

namespace Quill::Timeline::Views {

using Quill::Timeline::Choice::ClickAction;

class ChoiceItemView : public Engine::ComponentOf<ChoiceItemView> {
public:
    static void Register();

    // The option shown, or null before the first Init.
    const Quill::Actors::Option* Option() const { return option ? &*option : nullptr; }
    bool IsActive() const { return Owner().ActiveInHierarchy(); }

    // Shows the option: the object takes its name, a tap on the button (on this object) calls
    // `onClickAction` with it, and the icon is loaded by its key and shown when it arrives (the
    // item is tappable before). Listeners wired in the template stay. Without a button, nothing.
    void Init(const Quill::Actors::Option& option, ClickAction onClickAction);
    void SetActive(bool isActive);

protected:
    // Pops in every time it appears.
    void OnEnable() override;

private:
    // Fire and forget: the item may be gone, or showing another option, when the icon arrives.
    static Engine::Task<> ShowIconWhenLoaded(Engine::Weak<ChoiceItemView> view,
                                             Engine::AssetHandle<Engine::SpriteAsset> load, uint64_t request);
    void ShowIcon(const Engine::AssetHandle<Engine::SpriteAsset>& load, uint64_t request);

    std::optional<Quill::Actors::Option> option;
    Engine::Weak<Engine::Image> iconImage;
    Engine::AssetHandle<Engine::SpriteAsset> iconLoader;
    uint64_t iconRequest = 0;  // tells a late icon from the one asked for last
};

// Deactivates its item views when it is created. While it is active, the number keys 1 to 9 tap
// the shown options in their order.
class ChoiceView : public Engine::ComponentOf<ChoiceView, Kestra::UI::BaseView>, public Engine::IKeyHandler {
public:
    // Registers ChoiceView and ChoiceItemView with the component registry.
    static void Register();

    // Gives the option to the first item view that is not active and activates it; with every item
    // view active, the option is dropped (logged) and cannot be picked. Returns whether it is shown.
    bool SetOption(const Quill::Actors::Option& option, ClickAction onClickAction);
    // Deactivates every item view, then hides the view.
    void Hide() override;

    const std::vector<Engine::Weak<ChoiceItemView>>& ChoiceItemViews() const { return choiceItemViews; }

    bool OnKey(Engine::Key key) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    std::vector<Engine::Weak<ChoiceItemView>> choiceItemViews;
};

}  // namespace Quill::Timeline::Views
