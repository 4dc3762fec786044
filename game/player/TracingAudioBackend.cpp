/*
 * Sends audio calls to the recorder first, then repeats them on the output with the output's own
 * ids. Two maps translate from recorder ids to output ids; without an output they stay empty, so a
 * failed lookup also covers the null case.
 */
#include "game/player/TracingAudioBackend.h"

namespace Game::Player {

// The output is shared and may outlive this object, so voices are stopped before the clips they
// play are removed.
TracingAudioBackend::~TracingAudioBackend() {
    if (!_output) return;
    for (const auto& [voice, heard] : _outputVoices) _output->Stop(heard);
    for (const auto& [clip, heard] : _outputClips) _output->RemoveClip(heard);
}

Engine::ClipId TracingAudioBackend::AddClip(const Engine::PcmBuffer& pcm) {
    Engine::ClipId clip = _recorder.AddClip(pcm);
    if (_output) _outputClips[clip] = _output->AddClip(pcm);
    return clip;
}

void TracingAudioBackend::RemoveClip(Engine::ClipId clip) {
    _recorder.RemoveClip(clip);
    auto it = _outputClips.find(clip);
    if (it == _outputClips.end()) return;
    _output->RemoveClip(it->second);
    _outputClips.erase(it);
}

Engine::VoiceId TracingAudioBackend::Play(const Engine::PlayRequest& request) {
    Engine::VoiceId voice = _recorder.Play(request);
    auto clip = _outputClips.find(request.clip);
    // Both ids must be usable: a play the recorder answers with 0, or one of a clip the output
    // never received, is recorded but not passed on.
    if (voice != 0 && clip != _outputClips.end()) {
        Engine::PlayRequest heard = request;
        heard.clip = clip->second;
        _outputVoices[voice] = _output->Play(heard);
    }
    return voice;
}

void TracingAudioBackend::Stop(Engine::VoiceId voice) {
    _recorder.Stop(voice);
    auto it = _outputVoices.find(voice);
    if (it != _outputVoices.end()) _output->Stop(it->second);
}

void TracingAudioBackend::SetMuted(bool muted) {
    _recorder.SetMuted(muted);
    if (_output) _output->SetMuted(muted);
}

}  // namespace Game::Player
