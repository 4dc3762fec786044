#include "game/player/TracingAudioBackend.h"

namespace Game::Player {

Engine::ClipId TracingAudioBackend::AddClip(const Engine::PcmBuffer& pcm) {
    Engine::ClipId clip = recorder.AddClip(pcm);
    if (output) outputClips[clip] = output->AddClip(pcm);
    return clip;
}

void TracingAudioBackend::RemoveClip(Engine::ClipId clip) {
    recorder.RemoveClip(clip);
    auto it = outputClips.find(clip);
    if (it == outputClips.end()) return;
    output->RemoveClip(it->second);
    outputClips.erase(it);
}

Engine::VoiceId TracingAudioBackend::Play(const Engine::PlayRequest& request) {
    Engine::VoiceId voice = recorder.Play(request);
    auto clip = outputClips.find(request.clip);
    if (voice != 0 && clip != outputClips.end()) {
        Engine::PlayRequest heard = request;
        heard.clip = clip->second;
        outputVoices[voice] = output->Play(heard);
    }
    return voice;
}

void TracingAudioBackend::Stop(Engine::VoiceId voice) {
    recorder.Stop(voice);
    auto it = outputVoices.find(voice);
    if (it != outputVoices.end()) output->Stop(it->second);
}

void TracingAudioBackend::SetMuted(bool muted) {
    recorder.SetMuted(muted);
    if (output) output->SetMuted(muted);
}

}  // namespace Game::Player
