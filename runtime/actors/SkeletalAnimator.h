#pragma once
// The animator of a skeletal character: track 0 of the skeleton's animation state on the same
// object.
#include "engine/core/Component.h"
#include "engine/core/Weak.h"
#include "runtime/actors/IActor.h"

namespace Engine {
class SkeletonAnimation;
}

namespace Quill::Actors::Skeletal {

class SkeletalAnimator final : public Engine::ComponentOf<SkeletalAnimator>, public IAnimator {
public:
    static void Register();

    // Replaces the animation on track 0. An animation the skeleton lacks is logged as an error and
    // changes nothing.
    void PlayAnimation(const std::string& animationName, bool loop) override;
    // Throws Engine::SkeletonError for an animation the skeleton lacks.
    float GetAnimationDuration(const std::string& animationName) const override;
    std::vector<std::string> AnimationNames() const override;
    bool KnowsAnimation(const std::string& name) const override;

    // Empty when track 0 plays nothing.
    std::string CurrentAnimationName() const;
    // Poses the skeleton from the animation state now, outside the frame's update.
    void Refresh();

private:
    Engine::SkeletonAnimation& Animation() const;

    Engine::Weak<Engine::SkeletonAnimation> skeletonAnimation;
};

}  // namespace Quill::Actors::Skeletal
