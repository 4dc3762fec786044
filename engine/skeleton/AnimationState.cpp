/*
 * Keeps a playback clock for each numbered track and writes the combined pose into a skeleton.
 * SetAnimation and ClearTrack change only a track's current entry; its applied pointer still names
 * what the skeleton last showed, until Apply compares the two and resets what has stopped. Update
 * moves time and runs listeners but touches no skeleton, so its effect shows at the next Apply.
 */
#include "engine/skeleton/AnimationState.h"

#include "engine/skeleton/Skeleton.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <stdexcept>

namespace Engine {

// OnComplete is not in the list, so the copy's starts empty; a new member must be listed here or
// it too takes its default.
TrackEntry::TrackEntry(const TrackEntry& other)
    : Trackable(other),
      _animation(other._animation),
      _loop(other._loop),
      _complete(other._complete),
      _trackTime(other._trackTime) {}

float TrackEntry::AnimationTime() const {
    double duration = Duration();
    if (duration <= 0) return 0;
    // A track time of 5 in an animation of 2 seconds gives 1 when looping and 2 when not.
    if (_loop) return static_cast<float>(std::fmod(_trackTime, duration));
    return static_cast<float>(std::min(_trackTime, duration));
}

bool TrackEntry::Advance(float seconds) {
    double previous = _trackTime;
    _trackTime += seconds;
    double duration = Duration();
    // With a duration of 2, going from 1.5 to 2.5 raises the loop count from 0 to 1 and gives
    // true; a step across several loops still gives true once. A looping entry of zero duration
    // takes the other branch, which avoids the division.
    bool completes = _loop && duration > 0 ? std::floor(_trackTime / duration) > std::floor(previous / duration)
                                           : _trackTime >= duration && !_complete;
    _complete = _complete || completes;
    return completes;
}

AnimationState::Track::Track(const Track& other)
    : current(other.current ? std::make_unique<TrackEntry>(*other.current) : nullptr), applied(other.applied) {}

const Animation* AnimationState::Playing(const Track& track) {
    return track.current ? &track.current->GetAnimation() : nullptr;
}

AnimationState::AnimationState(std::shared_ptr<const SkeletonData> data) : _data(std::move(data)) {}

TrackEntry& AnimationState::SetAnimation(int track, std::string_view animationName, bool loop) {
    if (track < 0) throw std::out_of_range("animation track index must not be negative");
    const Animation& animation = _data->GetAnimation(animationName);
    if (static_cast<size_t>(track) >= _tracks.size()) _tracks.resize(static_cast<size_t>(track) + 1);
    auto& current = _tracks[static_cast<size_t>(track)].current;
    // The track's applied pointer stays as it is: Apply needs it to reset what the outgoing
    // animation keyed.
    current = std::make_unique<TrackEntry>(animation, loop);
    return *current;
}

TrackEntry* AnimationState::GetCurrent(int track) const {
    if (track < 0 || static_cast<size_t>(track) >= _tracks.size()) return nullptr;
    return _tracks[static_cast<size_t>(track)].current.get();
}

void AnimationState::ClearTrack(int track) {
    if (track >= 0 && static_cast<size_t>(track) < _tracks.size()) _tracks[static_cast<size_t>(track)].current.reset();
}

void AnimationState::Update(float seconds) {
    std::vector<Weak<TrackEntry>> completed;
    for (Track& track : _tracks)
        if (track.current && track.current->Advance(seconds) && track.current->OnComplete)
            completed.emplace_back(track.current.get());
    // Listeners run after the loop: they may set animations, which adds tracks and deletes entries.
    for (const Weak<TrackEntry>& entry : completed) {
        // Null when an earlier listener in this loop replaced or cleared the entry.
        TrackEntry* live = entry.Get();
        if (!live || !live->OnComplete) continue;
        auto listener = live->OnComplete;  // a copy: the listener may delete the entry that holds it
        listener(*live);
    }
}

void AnimationState::Apply(Skeleton& skeleton) {
    assert(&skeleton.Data() == _data.get() && "the skeleton must come from the state's data");
    // Resets first, for every track: a higher track that stopped must not undo a lower one's pose.
    for (Track& track : _tracks)
        if (track.applied && track.applied != Playing(track)) track.applied->ResetKeyed(skeleton);
    for (Track& track : _tracks) {
        track.applied = Playing(track);
        if (track.applied) track.applied->Apply(skeleton, track.current->AnimationTime());
    }
}

}  // namespace Engine
