#pragma once
// Records every play and stop for the level player's trace, and passes them on to a backend that
// is heard (a window's audio device) when there is one. That backend may serve one run after
// another: what a run added to it goes with the run.
#include "engine/audio/RecordingAudioBackend.h"

#include <map>
#include <memory>

namespace Game::Player {

class TracingAudioBackend final : public Engine::IAudioBackend {
public:
    // `output` may be null: nothing is heard.
    explicit TracingAudioBackend(std::shared_ptr<Engine::IAudioBackend> output) : _output(std::move(output)) {}
    // Stops this backend's voices on the output and removes its clips there.
    ~TracingAudioBackend() override;
    TracingAudioBackend(const TracingAudioBackend&) = delete;
    TracingAudioBackend& operator=(const TracingAudioBackend&) = delete;

    // The ids handed out are the recorder's, so the recording names the voices the kit stops.
    Engine::ClipId AddClip(const Engine::PcmBuffer& pcm) override;
    void RemoveClip(Engine::ClipId clip) override;
    Engine::VoiceId Play(const Engine::PlayRequest& request) override;
    void Stop(Engine::VoiceId voice) override;
    void SetMuted(bool muted) override;

    const Engine::RecordingAudioBackend& Recorder() const { return _recorder; }

private:
    Engine::RecordingAudioBackend _recorder;
    std::shared_ptr<Engine::IAudioBackend> _output;
    std::map<Engine::ClipId, Engine::ClipId> _outputClips;
    std::map<Engine::VoiceId, Engine::VoiceId> _outputVoices;
};

}  // namespace Game::Player
