#include "engine/audio/RecordingAudioBackend.h"

#include "engine/loop/Host.h"
#include "engine/loop/Time.h"

#include <algorithm>

namespace Engine {
namespace {

// Outside a running engine (a tool, a test without a Host) everything happens at frame 0.
int64_t Frame() { return Host::Exists() ? Time::FrameCount() : 0; }
double GameTime() { return Host::Exists() ? Time::TimeSinceStart() : 0; }

}  // namespace

ClipId RecordingAudioBackend::AddClip(const PcmBuffer&) {
    clips_.insert(nextClip_);
    return nextClip_++;
}

void RecordingAudioBackend::RemoveClip(ClipId clip) { clips_.erase(clip); }

VoiceId RecordingAudioBackend::Play(const PlayRequest& request) {
    if (!clips_.contains(request.clip)) return 0;
    auto voice = static_cast<VoiceId>(plays_.size() + 1);
    plays_.push_back({std::string(request.group), request.clip, voice, request.volume, request.loop, muted_, Frame(),
                      GameTime()});
    return voice;
}

void RecordingAudioBackend::Stop(VoiceId voice) {
    if (voice == 0 || voice > plays_.size()) return;
    if (std::any_of(stops_.begin(), stops_.end(), [&](const RecordedStop& s) { return s.voice == voice; })) return;
    stops_.push_back({voice, plays_[voice - 1].group, Frame(), GameTime()});
}

}  // namespace Engine
