/*
 * Poses a skeleton at a given time by sampling sorted key lists. Bone values are combined with the
 * setup pose and slot values replace it, so the result never builds on the previous pose.
 * Properties without keys are left as they are, which lets ResetKeyed undo just what Apply writes.
 */
#include "engine/skeleton/Animation.h"

#include "engine/skeleton/Skeleton.h"

#include <algorithm>
#include <limits>

namespace Engine {

namespace {

float Mix(float a, float b, float t) { return Lerp(a, b, t); }
Vec2 Mix(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }
Color Mix(Color a, Color b, float t) { return Lerp(a, b, t); }

// The last key at or before `time`, or null before the first key.
template <class T>
const Keyframe<T>* KeyAt(const Keyframes<T>& keys, float time) {
    // Finds the first key later than `time`, so the one before it applies; of several keys at the
    // same time the last wins. Keys must be sorted by time.
    auto after =
        std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Keyframe<T>& key) { return t < key.time; });
    return after == keys.begin() ? nullptr : &*(after - 1);
}

template <class T>
T Sample(const Keyframes<T>& keys, float time, const T& beforeFirst) {
    const Keyframe<T>* key = KeyAt(keys, time);
    if (!key) return beforeFirst;
    const Keyframe<T>* next = key + 1;
    // The last key's value holds from its time on.
    if (next == keys.data() + keys.size() || key->curve == Curve::Stepped) return key->value;
    // Keys of 10 at time 1 and 20 at time 3 give 12.5 at time 1.5. The divisor is above zero,
    // since KeyAt ensures that `next` is later than `time`.
    return Mix(key->value, next->value, (time - key->time) / (next->time - key->time));
}

Vec2 Times(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }

}  // namespace

void Animation::Apply(Skeleton& skeleton, float time) const {
    for (const BoneTimeline& timeline : bones) {
        Bone& bone = skeleton.Bones()[static_cast<size_t>(timeline.bone)];
        const BoneData& setup = *bone.data;
        if (!timeline.rotate.empty()) bone.rotation = setup.rotation + Sample(timeline.rotate, time, 0.0f);
        if (!timeline.translate.empty()) bone.position = setup.position + Sample(timeline.translate, time, Vec2{});
        // Scale keys multiply the setup scale, so their neutral value is 1, not 0: a setup of 2
        // with a key of 1.5 gives 3.
        if (!timeline.scale.empty()) bone.scale = Times(setup.scale, Sample(timeline.scale, time, Vec2{1, 1}));
    }
    for (const SlotTimeline& timeline : slots) {
        Slot& slot = skeleton.Slots()[static_cast<size_t>(timeline.slot)];
        if (!timeline.attachment.empty()) {
            // Names cannot be mixed, so the key in force is used as it is.
            const Keyframe<std::string>* key = KeyAt(timeline.attachment, time);
            slot.attachment = skeleton.GetAttachment(timeline.slot, key ? key->value : slot.data->attachment);
        }
        if (!timeline.color.empty()) slot.color = Sample(timeline.color, time, slot.data->color);
    }
}

// Keys never come before time 0, and before its first key a property is at its setup value.
void Animation::ResetKeyed(Skeleton& skeleton) const { Apply(skeleton, -std::numeric_limits<float>::infinity()); }

}  // namespace Engine
