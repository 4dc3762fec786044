#pragma once
// The component that animates a skeleton on its object: it owns the Skeleton and its
// AnimationState and advances them every frame by the scaled frame time. A SkeletonRenderer on
// the same object draws the result.
#include "engine/core/Component.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/Skeleton.h"

#include <memory>
#include <string>

namespace Engine {

struct SkeletonAnimationSettings {
    std::shared_ptr<const SkeletonData> data{};  // required
    std::string skin{};                          // empty: the default skin alone
    std::string animation{};                     // played on track 0 from the start; empty: the setup pose
    bool loop = true;
};

class SkeletonAnimation : public ComponentOf<SkeletonAnimation> {
public:
    // Throws SkeletonError when the skeleton lacks the skin or the animation, and
    // std::invalid_argument without data.
    explicit SkeletonAnimation(SkeletonAnimationSettings settings);

    Skeleton& GetSkeleton() { return skeleton_; }
    const Skeleton& GetSkeleton() const { return skeleton_; }
    AnimationState& GetAnimationState() { return state_; }
    const AnimationState& GetAnimationState() const { return state_; }

    // Poses the skeleton from the state now, without advancing time: for a change that must show
    // before the next frame's update.
    void ApplyState();

protected:
    void Update() override;

private:
    Skeleton skeleton_;
    AnimationState state_;
};

}  // namespace Engine
