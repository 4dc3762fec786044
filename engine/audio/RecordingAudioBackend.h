#pragma once
// A silent backend for headless runs and tests: it plays nothing and records every play and stop
// with the frame and the game time (scaled seconds since start) at which it happened.
#include "engine/audio/IAudioBackend.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace Engine {

struct RecordedPlay {
    std::string group;
    ClipId clip = 0;
    VoiceId voice = 0;
    float volume = 0;
    bool loop = false;
    bool muted = false;  // played while the kit was muted
    int64_t frame = 0;
    double time = 0;
};

struct RecordedStop {
    VoiceId voice = 0;
    std::string group;
    int64_t frame = 0;
    double time = 0;
};

class RecordingAudioBackend final : public IAudioBackend {
public:
    ClipId AddClip(const PcmBuffer& pcm) override;
    void RemoveClip(ClipId clip) override;
    VoiceId Play(const PlayRequest& request) override;
    // Records the first stop of each voice it played.
    void Stop(VoiceId voice) override;
    void SetMuted(bool muted) override { _muted = muted; }

    const std::vector<RecordedPlay>& Plays() const { return _plays; }
    const std::vector<RecordedStop>& Stops() const { return _stops; }
    size_t ClipCount() const { return _clips.size(); }
    bool Muted() const { return _muted; }

private:
    std::set<ClipId> _clips;
    std::vector<RecordedPlay> _plays;
    std::vector<RecordedStop> _stops;
    ClipId _nextClip = 1;
    bool _muted = false;
};

}  // namespace Engine
