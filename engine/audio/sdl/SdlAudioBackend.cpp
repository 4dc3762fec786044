#include "engine/audio/sdl/SdlAudioBackend.h"

#include "engine/core/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <alsa/error.h>

#include <algorithm>
#include <cmath>

namespace Engine {
namespace {

struct ChunkDeleter {
    void operator()(Mix_Chunk* chunk) const { Mix_FreeChunk(chunk); }
};
struct StreamDeleter {
    void operator()(SDL_AudioStream* stream) const { SDL_FreeAudioStream(stream); }
};

// The PCM converted to the device's format, rate and channels; empty when SDL cannot convert it.
std::vector<Uint8> ToDeviceFormat(const PcmBuffer& pcm) {
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&frequency, &format, &channels);
    std::unique_ptr<SDL_AudioStream, StreamDeleter> stream(
        SDL_NewAudioStream(AUDIO_S16SYS, Uint8(pcm.channels), pcm.sampleRate, format, Uint8(channels), frequency));
    int bytes = int(pcm.samples.size() * sizeof(int16_t));
    if (!stream || SDL_AudioStreamPut(stream.get(), pcm.samples.data(), bytes) != 0 ||
        SDL_AudioStreamFlush(stream.get()) != 0)
        return {};
    std::vector<Uint8> converted(size_t(SDL_AudioStreamAvailable(stream.get())));
    int got = SDL_AudioStreamGet(stream.get(), converted.data(), int(converted.size()));
    converted.resize(size_t(std::max(got, 0)));
    return converted;
}

// ALSA prints a screenful when a machine has no sound card; Open says it in one line instead.
void QuietAlsa(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

// The mixer plays straight from `samples`, which the chunk does not own: the chunk goes first.
struct SdlAudioBackend::Clip {
    std::vector<Uint8> samples;
    std::unique_ptr<Mix_Chunk, ChunkDeleter> chunk;
};

SdlAudioBackend::SdlAudioBackend(const SdlAudioSettings& settings) : _settings(settings) {}

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::Open(const SdlAudioSettings& settings) {
    std::unique_ptr<SdlAudioBackend> backend(new SdlAudioBackend(settings));
    snd_lib_error_set_handler(QuietAlsa);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Error("Cannot start SDL audio: {0}", SDL_GetError());
        return nullptr;
    }
    backend->_audioStarted = true;
    if (Mix_OpenAudio(settings.frequency, MIX_DEFAULT_FORMAT, settings.channels, settings.bufferFrames) != 0) {
        Log::Error("Cannot open the audio device: {0}", Mix_GetError());
        return nullptr;
    }
    backend->_mixerOpen = true;
    backend->_channelVoices.assign(size_t(Mix_AllocateChannels(settings.voices)), 0);
    return backend;
}

SdlAudioBackend::~SdlAudioBackend() {
    if (_mixerOpen) {
        _clips.clear();  // freeing a chunk halts the channels that play it
        Mix_CloseAudio();
    }
    if (_audioStarted) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

ClipId SdlAudioBackend::AddClip(const PcmBuffer& pcm) {
    auto clip = std::make_unique<Clip>();
    clip->samples = ToDeviceFormat(pcm);
    if (!clip->samples.empty()) clip->chunk.reset(Mix_QuickLoad_RAW(clip->samples.data(), Uint32(clip->samples.size())));
    if (!clip->chunk) {
        Log::Error("Cannot convert a sound clip for the audio device: {0}", SDL_GetError());
        return 0;
    }
    _clips.emplace(_nextClip, std::move(clip));
    return _nextClip++;
}

void SdlAudioBackend::RemoveClip(ClipId clip) { _clips.erase(clip); }

VoiceId SdlAudioBackend::Play(const PlayRequest& request) {
    auto clip = _clips.find(request.clip);
    if (clip == _clips.end()) return 0;
    int channel = FreeChannel();
    if (channel < 0) {
        Log::Warning("All {0} sound voices are busy; \"{1}\" was not played", _channelVoices.size(), request.group);
        return 0;
    }
    // The volume is set before the channel starts, so no sample plays at the previous voice's.
    Mix_Volume(channel, int(std::lround(request.volume * MIX_MAX_VOLUME)));
    if (Mix_PlayChannel(channel, clip->second->chunk.get(), request.loop ? -1 : 0) < 0) {
        Log::Error("Cannot play \"{0}\": {1}", request.group, Mix_GetError());
        return 0;
    }
    _channelVoices[size_t(channel)] = _nextVoice;
    return _nextVoice++;
}

void SdlAudioBackend::Stop(VoiceId voice) {
    // A channel that has been reused by a newer voice no longer names this one.
    auto channel = std::find(_channelVoices.begin(), _channelVoices.end(), voice);
    if (voice == 0 || channel == _channelVoices.end()) return;
    Mix_HaltChannel(int(channel - _channelVoices.begin()));
    *channel = 0;
}

void SdlAudioBackend::SetMuted(bool muted) { Mix_MasterVolume(muted ? 0 : MIX_MAX_VOLUME); }

int SdlAudioBackend::FreeChannel() {
    int channel = Mix_GroupAvailable(-1);
    if (channel < 0 && int(_channelVoices.size()) < _settings.maxVoices) {
        int count = std::min(int(_channelVoices.size()) * 2, _settings.maxVoices);
        _channelVoices.resize(size_t(Mix_AllocateChannels(count)), 0);
        channel = Mix_GroupAvailable(-1);
    }
    return channel;
}

}  // namespace Engine
