#pragma once
// Which animation plays where: numbered tracks, each playing one animation at a time. Tracks are
// applied in increasing order, so a higher track overrides what a lower one keys; track 0 carries
// a character's main animation.
#include "engine/core/BlockPool.h"
#include "engine/core/Weak.h"
#include "engine/skeleton/SkeletonData.h"

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace Engine {

class Skeleton;

// One animation playing on a track. Replacing the animation on its track deletes the entry; keep
// a Weak<TrackEntry> to hold on to one.
class TrackEntry : public Trackable, public PooledObject {
public:
    TrackEntry(const Animation& animation, bool loop) : _animation(&animation), _loop(loop) {}
    // Copies the playback; listeners stay with the original, whose owner subscribed them.
    TrackEntry(const TrackEntry& other);
    TrackEntry& operator=(const TrackEntry&) = delete;

    const Animation& GetAnimation() const { return *_animation; }
    const std::string& AnimationName() const { return _animation->name; }
    float Duration() const { return _animation->duration; }  // seconds
    bool Loop() const { return _loop; }
    void SetLoop(bool loop) { _loop = loop; }
    double TrackTime() const { return _trackTime; }  // seconds played since the entry was set
    // Where the animation stands: wrapped when looping, held at the end when not.
    float AnimationTime() const;
    // The end was reached at least once (a looping entry: one loop finished).
    bool IsComplete() const { return _complete; }

    // Called after the state's update in which a loop ends, or a non-looping entry reaches its end.
    // It may set another animation on the track, which deletes this entry.
    std::function<void(TrackEntry&)> OnComplete;

private:
    friend class AnimationState;
    // Advances playback; true when this step completed a loop or the animation.
    bool Advance(float seconds);

    const Animation* _animation;
    bool _loop;
    bool _complete = false;
    double _trackTime = 0;  // double: a looping idle runs for hours
};

class AnimationState {
public:
    explicit AnimationState(std::shared_ptr<const SkeletonData> data);

    // Replaces the animation on the track. Throws SkeletonError, changing nothing, when the
    // skeleton has no animation of that name; std::out_of_range for a negative track.
    TrackEntry& SetAnimation(int track, std::string_view animationName, bool loop);
    // The entry playing on the track, or null.
    TrackEntry* GetCurrent(int track) const;
    // Stops the track; what it animated returns to the setup pose at the next Apply.
    void ClearTrack(int track);

    // Advances every track by `seconds`, then calls the completion listeners.
    void Update(float seconds);
    // Poses the skeleton (of the same data) from every track.
    void Apply(Skeleton& skeleton);

private:
    struct Track {
        std::unique_ptr<TrackEntry> current;
        // What the last Apply posed; reset when another animation takes the track.
        const Animation* applied = nullptr;

        Track() = default;
        Track(const Track& other);
        Track(Track&&) = default;
        Track& operator=(Track&&) = default;
    };
    static const Animation* Playing(const Track& track);

    std::shared_ptr<const SkeletonData> _data;
    std::vector<Track> _tracks;
};

}  // namespace Engine
