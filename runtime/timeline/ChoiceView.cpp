/*
 * Shows a choice's options on the item views of a template and turns taps and number keys into
 * click callbacks. An item's active state marks it as taken: waking frees every item, each
 * SetOption call takes the first free one, and hiding frees them again. Filling an item rewires
 * its button and starts an icon load that ends later, so a request number ties the result to the
 * option that asked for it. Keys invoke the button's own click and so reach the same callback as a
 * tap.
 */
#include "runtime/timeline/ChoiceView.h"

#include "engine/assets/AssetCatalog.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/TextureLoader.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"

#include <span>

namespace Quill::Timeline::Views {

void ChoiceItemView::Init(const Quill::Actors::Option& shown, ClickAction onClickAction) {
    option = shown;
    auto* button = Owner().GetComponent<Engine::Button>();
    if (!button) return;
    Owner().SetName(shown.Name());
    // A reused item still has the listener of its previous option; left in place, one tap would
    // report twice.
    button->OnClick().RemoveAllListeners();
    button->OnClick().AddListener(
        [self = Engine::Weak<ChoiceItemView>(this), onClickAction = std::move(onClickAction)] {
            if (self && self->option) onClickAction(self->option->Name());
        });

    // Raised before the catalogue check, so an older icon is discarded even when no new load
    // follows. If request 1 is still loading when Init runs again, the counter becomes 2 and
    // ShowIcon for request 1 returns early.
    const uint64_t request = ++iconRequest;
    if (!Engine::AssetCatalog::Exists()) {
        Engine::Log::Error("No asset catalogue to load the icon " + shown.IconName());
        return;
    }
    iconLoader = Engine::AssetCatalog::Current().LoadAsync<Engine::SpriteAsset>(shown.IconName());
    ShowIconWhenLoaded(this, iconLoader, request).Forget();
}

// Static and with arguments by value, so the coroutine holds its own handle and weak pointer and
// can wait on after the item is destroyed or iconLoader is reassigned.
Engine::Task<> ChoiceItemView::ShowIconWhenLoaded(Engine::Weak<ChoiceItemView> view,
                                                  Engine::AssetHandle<Engine::SpriteAsset> load, uint64_t request) {
    co_await load.Wait();
    if (ChoiceItemView* item = view.Get()) item->ShowIcon(load, request);
}

void ChoiceItemView::ShowIcon(const Engine::AssetHandle<Engine::SpriteAsset>& load, uint64_t request) {
    if (request != iconRequest) return;
    const Engine::SpriteAsset* asset = load.Result();
    if (!asset) {
        Engine::Log::Error("The icon " + option->IconName() + " could not be loaded: " + load.Error());
        return;
    }
    // DecodeTexture logs what is wrong with a broken image.
    auto texture = Engine::DecodeTexture(std::as_bytes(std::span(asset->Bytes())), option->IconName());
    if (texture && iconImage) iconImage->SetSprite(Engine::Sprite::Create(std::move(texture)));
}

void ChoiceItemView::SetActive(bool isActive) { Owner().SetActive(isActive); }

void ChoiceItemView::OnEnable() {
    // Ends a pop-in left over from an earlier activation, which would compete with the new one for
    // the scale.
    Engine::Tweens::Kill(Owner());
    GetTransform().SetLocalScale({0, 0, 0});
    Engine::Tweens::LocalScale(GetTransform(), {1, 1, 1}, 0.5f, {.ease = Engine::Ease::OutBack});
}

void ChoiceItemView::Register() {
    Engine::ComponentType<ChoiceItemView>("ChoiceItemView").Ref("iconImage", &ChoiceItemView::iconImage);
}

void ChoiceView::Register() {
    ChoiceItemView::Register();
    Engine::ComponentType<ChoiceView>("ChoiceView").Ref("choiceItemViews", &ChoiceView::choiceItemViews);
}

void ChoiceView::Awake() {
    // A choice spawns its view outside every presenter, so the view initializes itself.
    Initialize();
    // Items authored as active would look taken to SetOption, so all start inactive.
    for (const auto& item : choiceItemViews)
        if (item) item->SetActive(false);
}

bool ChoiceView::SetOption(const Quill::Actors::Option& option, ClickAction onClickAction) {
    for (const auto& item : choiceItemViews) {
        if (!item || item->IsActive()) continue;
        item->Init(option, std::move(onClickAction));
        item->SetActive(true);
        return true;
    }
    Engine::Log::Warning("ChoiceView has no free item view for the option " + option.Name());
    return false;
}

void ChoiceView::OnEnable() {
    if (auto* events = Engine::EventSystem::Current()) events->AddKeyHandler(*this);
}

void ChoiceView::OnDisable() {
    if (auto* events = Engine::EventSystem::Current()) events->RemoveKeyHandler(*this);
}

// Counts active items only. For key 2 with items active, inactive, active, the first lowers wanted
// to 1, the second is skipped before the decrement, and the third lowers it to 0 and is clicked.
bool ChoiceView::OnKey(Engine::Key key) {
    int wanted = Engine::DigitOf(key);
    if (wanted == 0) return false;
    for (const auto& item : choiceItemViews) {
        if (!item || !item->IsActive() || --wanted > 0) continue;
        auto* button = item->Owner().GetComponent<Engine::Button>();
        if (!button || !button->IsInteractable()) return false;
        button->OnClick().Invoke();
        return true;
    }
    return false;
}

void ChoiceView::Hide() {
    for (const auto& item : choiceItemViews)
        if (item) item->SetActive(false);
    BaseView::Hide();
}

}  // namespace Quill::Timeline::Views
