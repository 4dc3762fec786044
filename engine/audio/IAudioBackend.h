#pragma once
// Where the audio kit's sounds go: a device (SdlAudioBackend) or a silent recorder for headless
// runs and tests (RecordingAudioBackend). Backends take clips as decoded PCM, so content is read
// and checked the same way whichever backend plays it.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string_view>
#include <vector>

namespace Engine {

// Interleaved signed 16-bit samples.
struct PcmBuffer {
    int sampleRate = 44100;  // frames per second
    int channels = 1;
    std::vector<int16_t> samples;

    double Seconds() const {
        return samples.empty() ? 0.0 : double(samples.size()) / channels / sampleRate;
    }
    // A sample in [-1, 1] (clamped) as 16 bits.
    static int16_t ToSample(double value) {
        return static_cast<int16_t>(std::lround(std::clamp(value, -1.0, 1.0) * 32767));
    }
};

using ClipId = uint32_t;   // 0 is no clip
using VoiceId = uint32_t;  // 0 is no voice

struct PlayRequest {
    std::string_view group;  // the sound group the clip belongs to, for backends that record
    ClipId clip = 0;
    float volume = 1;  // 0..1
    bool loop = false;
};

class IAudioBackend {
public:
    virtual ~IAudioBackend() = default;

    // A clip made from `pcm`; 0 (with one log line) when the backend cannot take it.
    virtual ClipId AddClip(const PcmBuffer& pcm) = 0;
    // Stops the clip's voices and frees it.
    virtual void RemoveClip(ClipId clip) = 0;
    // A new voice playing the clip; 0 when it cannot play.
    virtual VoiceId Play(const PlayRequest& request) = 0;
    // Harmless for a voice that has ended or was already stopped.
    virtual void Stop(VoiceId voice) = 0;
    // Silences every voice, playing or to come, without stopping any.
    virtual void SetMuted(bool muted) = 0;
};

}  // namespace Engine
