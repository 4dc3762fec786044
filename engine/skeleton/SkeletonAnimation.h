#pragma once
// The component that animates a skeleton on its object: it owns the Skeleton and its
// AnimationState and advances them every frame by the scaled frame time. A SkeletonRenderer on
// the same object draws the result. Content names the skeleton by catalogue address; the catalogue
// sets the component up with the loaded data before the template's load completes, and copies of
// the template share that data.
#include "engine/core/Component.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/Skeleton.h"

#include <memory>
#include <optional>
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
    // Without a skeleton until Setup: it neither animates nor draws.
    SkeletonAnimation() = default;

    // Replaces the skeleton and the state; throws as the constructor does, changing nothing.
    void Setup(SkeletonAnimationSettings settings);
    bool HasSkeleton() const { return _skeleton.has_value(); }
    // The catalogue address content named the skeleton by; empty when made in code.
    const std::string& SkeletonAddress() const { return _address; }

    // Throw std::logic_error while it has no skeleton.
    Skeleton& GetSkeleton();
    const Skeleton& GetSkeleton() const;
    AnimationState& GetAnimationState();
    const AnimationState& GetAnimationState() const;

    // Registers the class as content names it ("SkeletonAnimation").
    static void Register();

    // Poses the skeleton from the state now, without advancing time: for a change that must show
    // before the next frame's update.
    void ApplyState();

protected:
    void Update() override;

private:
    // Sets up from the skeleton asset with the skin and animation content gave; returns the problem.
    std::string Bind(class SkeletonDataAsset& asset);

    std::optional<Skeleton> _skeleton;
    std::optional<AnimationState> _state;
    std::string _address;
    SkeletonAnimationSettings _settings;  // the last Setup's, or what content gave before Bind
};

}  // namespace Engine
