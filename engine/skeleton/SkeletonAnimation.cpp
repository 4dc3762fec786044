/*
 * Joins a skeleton to its animation state as one component and steps both each frame. Setup builds
 * the pair from settings, and Bind reaches it from an asset, parsing the text on first use. Update
 * advances time and then calls ApplyState, which poses the bones before deriving their world
 * transforms. The skeleton and state are empty until the first successful Setup; the getters throw
 * until then, while Update and ApplyState do nothing.
 */
#include "engine/skeleton/SkeletonAnimation.h"

#include "engine/assets/Asset.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/time/Time.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/skeleton/SkeletonJson.h"

#include <stdexcept>
#include <utility>

namespace Engine {

SkeletonAnimation::SkeletonAnimation(SkeletonAnimationSettings settings) { Setup(std::move(settings)); }

void SkeletonAnimation::Setup(SkeletonAnimationSettings settings) {
    if (!settings.data) throw std::invalid_argument("SkeletonAnimation needs skeleton data");
    // Built aside first, so that a missing skin or animation leaves the current pose alone.
    Skeleton skeleton(settings.data);
    AnimationState state(settings.data);
    if (!settings.skin.empty()) {
        skeleton.SetSkin(settings.skin);
        // The constructor filled the slots from the default skin, and SetSkin skips empty ones.
        // This second lookup fills slots whose setup attachment exists only in the chosen skin.
        skeleton.SetSlotsToSetupPose();
    }
    if (!settings.animation.empty()) state.SetAnimation(0, settings.animation, settings.loop);
    // Nothing is replaced until the lookups that can throw are done. Both halves were built from
    // the same data, as AnimationState::Apply asserts.
    _skeleton.emplace(std::move(skeleton));
    _state.emplace(std::move(state));
    _settings = std::move(settings);
    // Poses at time zero, so the animation's first pose is there before any Update.
    ApplyState();
}

Skeleton& SkeletonAnimation::GetSkeleton() { return const_cast<Skeleton&>(std::as_const(*this).GetSkeleton()); }

const Skeleton& SkeletonAnimation::GetSkeleton() const {
    if (!_skeleton) throw std::logic_error("the SkeletonAnimation has no skeleton yet");
    return *_skeleton;
}

AnimationState& SkeletonAnimation::GetAnimationState() {
    return const_cast<AnimationState&>(std::as_const(*this).GetAnimationState());
}

const AnimationState& SkeletonAnimation::GetAnimationState() const {
    if (!_state) throw std::logic_error("the SkeletonAnimation has no skeleton yet");
    return *_state;
}

void SkeletonAnimation::ApplyState() {
    // Setup fills _skeleton and _state together, so this check covers both.
    if (!_skeleton) return;
    _state->Apply(*_skeleton);
    _skeleton->UpdateWorldTransform();
}

void SkeletonAnimation::Update() {
    if (!_state) return;
    // Completion listeners run in here, so an animation they set is posed in this same frame.
    _state->Update(Time::DeltaTime());
    ApplyState();
}

std::string SkeletonAnimation::Bind(SkeletonDataAsset& asset) {
    // The parsed data is stored in the asset, so later bindings of it share one definition.
    if (!asset.Parsed()) {
        SkeletonLoadResult loaded = ParseSkeletonJson(asset.Text(), asset.ShownFile());
        if (!loaded) return loaded.error;
        asset.SetParsed(std::move(loaded.data));
    }
    // Works on a copy, so _settings keeps its old values if Setup throws.
    SkeletonAnimationSettings settings = _settings;
    settings.data = asset.Parsed();
    try {
        Setup(std::move(settings));
    } catch (const SkeletonError& e) {
        return e.what();
    }
    return {};
}

void SkeletonAnimation::Register() {
    ComponentType<SkeletonAnimation>("SkeletonAnimation")
        .AssetRef<SkeletonDataAsset>("skeleton", &SkeletonAnimation::_address, &SkeletonAnimation::Bind)
        .Custom("skin", [](FieldReader& reader, SkeletonAnimation& a) { ReadField(reader, a._settings.skin); })
        .Custom("animation",
                [](FieldReader& reader, SkeletonAnimation& a) { ReadField(reader, a._settings.animation); })
        .Custom("loop", [](FieldReader& reader, SkeletonAnimation& a) { ReadField(reader, a._settings.loop); });
}

}  // namespace Engine
