/*
 * Drives canvas group alpha and transform scale with tweens. The fade overlay switches touch
 * blocking together with its alpha, and its completion callbacks settle the final state; UIFadeIn
 * only animates alpha, restarting on each enable. UIAutoScale keeps itself going by having each
 * half of the pulse start the other when it completes, until OnDisable stops it.
 */
#include "game/fitting/UIEffects.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiTweens.h"

#include <stdexcept>

namespace Game {

namespace {

// The name table that lets `ease` be authored by name. It is a function-local static, so it is
// built once, on first use.
const Engine::EnumNames<Engine::Ease>& EaseNames() {
    static const Engine::EnumNames<Engine::Ease> names = [] {
        Engine::EnumNames<Engine::Ease> list;
        // Relies on the Ease values running without gaps from 0 to InOutBounce; an ease added
        // after InOutBounce would not be listed until this bound is moved.
        for (int i = 0; i <= int(Engine::Ease::InOutBounce); ++i) {
            auto ease = static_cast<Engine::Ease>(i);
            list.emplace_back(std::string(Engine::EaseName(ease)), ease);
        }
        return list;
    }();
    return names;
}

Engine::CanvasGroup* FindGroup(const Engine::Component& user, const char* userName) {
    auto* group = user.Owner().GetComponent<Engine::CanvasGroup>();
    if (!group) Engine::Log::Error("{0} on {1} has no CanvasGroup", userName, user.Owner().Name());
    return group;
}

}  // namespace

void UIFadeEffect::Register() { Engine::ComponentType<UIFadeEffect>("UIFadeEffect"); }

void UIFadeEffect::Awake() {
    PersistentSingleton::Awake();
    if (Stored() != this) return;  // a later copy, removing itself
    // A missing group is only logged here. The check before the first clear is needed because
    // SetActiveCanvasGroup goes through Group(), which throws without one.
    group = FindGroup(*this, "UIFadeEffect");
    // Clear, and so letting touches through, until the first fade.
    if (group) SetActiveCanvasGroup(false);
}

// Both fades and SetActiveCanvasGroup come through here, so using the overlay without a group
// throws instead of quietly showing nothing.
Engine::CanvasGroup& UIFadeEffect::Group() const {
    if (!group) throw std::logic_error("UIFadeEffect on " + Owner().Name() + " has no CanvasGroup");
    return *group;
}

void UIFadeEffect::SetActiveCanvasGroup(bool enabled) {
    Engine::CanvasGroup& canvasGroup = Group();
    canvasGroup.SetInteractable(enabled);
    canvasGroup.SetBlocksTouches(enabled);
    canvasGroup.SetAlpha(enabled ? 1.0f : 0.0f);
}

// A fade still running is stopped first: two fades at once would end in whichever finishes last,
// possibly clearing a screen the newer fade is covering.
Engine::Tween UIFadeEffect::DoFadeOut(float duration) {
    Engine::CanvasGroup& canvasGroup = Group();
    Engine::Tweens::Kill(canvasGroup);
    SetActiveCanvasGroup(true);
    // The callback holds a weak reference, so a fade that completes after the overlay is gone does
    // nothing.
    Engine::Weak<UIFadeEffect> self = this;
    return Engine::Tweens::Fade(canvasGroup, 0, duration, {.ease = Engine::Ease::Linear, .onComplete = [self] {
                                                        if (self) self->SetActiveCanvasGroup(false);
                                                    }});
}

Engine::Tween UIFadeEffect::DoFadeIn(float duration) {
    Engine::CanvasGroup& canvasGroup = Group();
    Engine::Tweens::Kill(canvasGroup);
    // Set one by one because SetActiveCanvasGroup(true) would also make the group opaque, and this
    // fade has to start from clear. The overlay remains covering after completion, until DoFadeOut
    // or SetActiveCanvasGroup(false) clears it.
    canvasGroup.SetInteractable(true);
    canvasGroup.SetBlocksTouches(true);
    canvasGroup.SetAlpha(0);
    Engine::Weak<UIFadeEffect> self = this;
    return Engine::Tweens::Fade(canvasGroup, 1, duration, {.ease = Engine::Ease::Linear, .onComplete = [self] {
                                                        if (self) self->SetActiveCanvasGroup(true);
                                                    }});
}

void UIFadeIn::Register() {
    Engine::ComponentType<UIFadeIn>("UIFadeIn").Field("durationFade", &UIFadeIn::durationFade);
}

void UIFadeIn::Awake() { group = FindGroup(*this, "UIFadeIn"); }

// Without a group this does nothing, as Awake has already logged it. Killing the old fade matters
// when the object is enabled again within durationFade: otherwise two tweens would drive the same
// alpha.
void UIFadeIn::OnEnable() {
    if (!group) return;
    Engine::Tweens::Kill(*group);
    group->SetAlpha(0);
    Engine::Tweens::Fade(*group, 1, durationFade);
}

void UIAutoScale::Register() {
    Engine::ComponentType<UIAutoScale>("UIAutoScale")
        .Field("ease", &UIAutoScale::ease, EaseNames())
        .Field("duration", &UIAutoScale::duration)
        .Field("factor", &UIAutoScale::factor);
}

void UIAutoScale::OnEnable() {
    // Read before the first tween changes the scale, because OnDisable restores exactly this
    // value.
    restingScale = GetTransform().LocalScale();
    DoEffectScaleUp();
}

// Stopping the pulse and restoring its scale keeps a re-enabled pulse from starting mid-way and
// drifting.
void UIAutoScale::OnDisable() {
    Engine::Tweens::Kill(Owner());
    GetTransform().SetLocalScale(restingScale);
}

// The target is computed from the scale at the moment of the call: with factor 1.2 a scale of 1
// grows to 1.2, and DoEffectScaleDown divides that back to 1.
void UIAutoScale::DoEffectScaleUp() {
    Engine::Tweens::LocalScale(GetTransform(), GetTransform().LocalScale() * factor, duration,
                               {.ease = ease, .onComplete = [this] { DoEffectScaleDown(); }});
}

void UIAutoScale::DoEffectScaleDown() {
    Engine::Tweens::LocalScale(GetTransform(), GetTransform().LocalScale() / factor, duration,
                               {.ease = ease, .onComplete = [this] { DoEffectScaleUp(); }});
}

}  // namespace Game
