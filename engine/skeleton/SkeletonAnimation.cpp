#include "engine/skeleton/SkeletonAnimation.h"

#include "engine/loop/Time.h"

#include <stdexcept>

namespace Engine {

namespace {

const std::shared_ptr<const SkeletonData>& Required(const std::shared_ptr<const SkeletonData>& data) {
    if (!data) throw std::invalid_argument("SkeletonAnimation needs skeleton data");
    return data;
}

}  // namespace

SkeletonAnimation::SkeletonAnimation(SkeletonAnimationSettings settings)
    : skeleton_(Required(settings.data)), state_(settings.data) {
    if (!settings.skin.empty()) {
        skeleton_.SetSkin(settings.skin);
        skeleton_.SetSlotsToSetupPose();
    }
    if (!settings.animation.empty()) state_.SetAnimation(0, settings.animation, settings.loop);
    ApplyState();
}

void SkeletonAnimation::ApplyState() {
    state_.Apply(skeleton_);
    skeleton_.UpdateWorldTransform();
}

void SkeletonAnimation::Update() {
    state_.Update(Time::DeltaTime());
    ApplyState();
}

}  // namespace Engine
