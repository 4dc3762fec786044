#pragma once
// Plays the audio kit's clips on the audio device through SDL_mixer. One backend at a time: the
// mixer is global to the process.
#include "engine/audio/IAudioBackend.h"

#include <map>
#include <memory>
#include <vector>

namespace Engine {

struct SdlAudioSettings {
    int frequency = 44100;  // device frames per second
    int channels = 2;       // device speakers
    int bufferFrames = 1024;
    int voices = 16;     // mixer channels to start with; more are added while all are busy
    int maxVoices = 256;
};

class SdlAudioBackend final : public IAudioBackend {
public:
    // The open device, or null with one log line when there is none (play through a
    // RecordingAudioBackend then).
    static std::unique_ptr<SdlAudioBackend> Open(const SdlAudioSettings& settings = {});
    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    ClipId AddClip(const PcmBuffer& pcm) override;
    void RemoveClip(ClipId clip) override;
    VoiceId Play(const PlayRequest& request) override;
    void Stop(VoiceId voice) override;
    void SetMuted(bool muted) override;

private:
    struct Clip;
    explicit SdlAudioBackend(const SdlAudioSettings& settings);
    int FreeChannel();

    SdlAudioSettings _settings;
    bool _audioStarted = false;
    bool _mixerOpen = false;
    std::map<ClipId, std::unique_ptr<Clip>> _clips;
    std::vector<VoiceId> _channelVoices;  // the voice last started on each mixer channel
    ClipId _nextClip = 1;
    VoiceId _nextVoice = 1;
};

}  // namespace Engine
