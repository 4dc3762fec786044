/*
 * Plays and queries skeletal animations through a SkeletonAnimation component. The methods reach
 * it through Animation(), which throws when there is none; PlayAnimation logs that error, while
 * the others let it reach their caller. PlayAnimation and CurrentAnimationName both work on track
 * 0.
 */
#include "runtime/actors/SkeletalAnimator.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/skeleton/SkeletonAnimation.h"

#include <algorithm>
#include <stdexcept>

namespace Quill::Actors::Skeletal {

void SkeletalAnimator::Register() {
    Engine::ComponentType<SkeletalAnimator>("SkeletalAnimator")
        .Ref("skeletonAnimation", &SkeletalAnimator::skeletonAnimation);
}

// The assigned animation, else the one on the same object (templates usually leave it out).
Engine::SkeletonAnimation& SkeletalAnimator::Animation() const {
    // Resolved on each call and not stored, so a component added to the object later is still
    // found.
    Engine::SkeletonAnimation* animation =
        skeletonAnimation ? skeletonAnimation.Get() : Owner().GetComponent<Engine::SkeletonAnimation>();
    if (!animation) throw std::logic_error("SkeletalAnimator on " + Owner().Name() + " has no SkeletonAnimation");
    return *animation;
}

void SkeletalAnimator::PlayAnimation(const std::string& animationName, bool loop) {
    try {
        // Animation() is called inside the try, so a missing component is logged just like an
        // unknown name.
        Animation().GetAnimationState().SetAnimation(0, animationName, loop);
    } catch (const std::exception& error) {
        // A script naming an animation the skeleton lacks must not stop its timeline.
        Engine::Log::Error("{0}\n  at SkeletalAnimator.PlayAnimation(\"{1}\") on {2}", error.what(), animationName,
                           Owner().Name());
    }
}

float SkeletalAnimator::GetAnimationDuration(const std::string& animationName) const {
    return Animation().GetSkeleton().Data().GetAnimation(animationName).duration;
}

std::vector<std::string> SkeletalAnimator::AnimationNames() const {
    std::vector<std::string> names;
    for (const auto& animation : Animation().GetSkeleton().Data().animations) names.push_back(animation.name);
    return names;
}

// Gives the same answer as the base class without building a vector of names. With Idle and Walk
// in the skeleton, Run gives false; a skeleton with no animations accepts any name.
bool SkeletalAnimator::KnowsAnimation(const std::string& name) const {
    const std::vector<Engine::Animation>& animations = Animation().GetSkeleton().Data().animations;
    return animations.empty() ||
           std::ranges::any_of(animations, [&](const Engine::Animation& animation) { return animation.name == name; });
}

std::string SkeletalAnimator::CurrentAnimationName() const {
    const Engine::TrackEntry* entry = Animation().GetAnimationState().GetCurrent(0);
    // An empty string means that track 0 has no current entry.
    return entry ? entry->AnimationName() : std::string();
}

void SkeletalAnimator::Refresh() { Animation().ApplyState(); }

}  // namespace Quill::Actors::Skeletal
