#pragma once
// Keyframed changes of bones and slots over time. Bone keys are relative to the setup pose
// (rotation and translation added, scale multiplied), so one animation serves bones of any rest
// pose; slot keys are absolute.
#include "engine/core/Math.h"

#include <string>
#include <vector>

namespace Engine {

class Skeleton;

// How a key leads to the next one.
enum class Curve { Linear, Stepped };

template <class T>
struct Keyframe {
    float time = 0;  // seconds from the start of the animation
    T value{};
    Curve curve = Curve::Linear;
};

// Keys in increasing time order; empty when the property is not animated.
template <class T>
using Keyframes = std::vector<Keyframe<T>>;

struct BoneTimeline {
    int bone = 0;
    Keyframes<float> rotate;    // degrees added to the setup rotation
    Keyframes<Vec2> translate;  // added to the setup position
    Keyframes<Vec2> scale;      // multiplies the setup scale
};

struct SlotTimeline {
    int slot = 0;
    Keyframes<std::string> attachment;  // always stepped; an empty name hides the slot
    Keyframes<Color> color;
};

struct Animation {
    std::string name;
    float duration = 0;  // seconds: the time of the last key
    std::vector<BoneTimeline> bones;
    std::vector<SlotTimeline> slots;

    // Poses the skeleton at `time` seconds. Before its first key a property is at its setup value;
    // after its last key it holds that key's value.
    void Apply(Skeleton& skeleton, float time) const;
    // Returns every property this animation keys to the setup pose, so that an animation that
    // replaces it leaves no stray pose behind.
    void ResetKeyed(Skeleton& skeleton) const;
};

}  // namespace Engine
