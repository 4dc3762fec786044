/*
 * Hands out clip and voice ids and logs plays and stops without making a sound. The play log
 * doubles as the voice table, voice n being entry n - 1, so its entries must not be removed or
 * reordered.
 */
#include "engine/audio/RecordingAudioBackend.h"

#include "engine/loop/Host.h"
#include "engine/time/Time.h"

#include <algorithm>

namespace Engine {
namespace {

// Outside a running engine (a tool, a test without a Host) everything happens at frame 0.
int64_t Frame() { return Host::Exists() ? Time::FrameCount() : 0; }
double GameTime() { return Host::Exists() ? Time::TimeSinceStart() : 0; }

}  // namespace

ClipId RecordingAudioBackend::AddClip(const PcmBuffer&) {
    _clips.insert(_nextClip);
    return _nextClip++;
}

// The id is not handed out again, so a later Play with it gives 0.
void RecordingAudioBackend::RemoveClip(ClipId clip) { _clips.erase(clip); }

VoiceId RecordingAudioBackend::Play(const PlayRequest& request) {
    if (!_clips.contains(request.clip)) return 0;
    auto voice = static_cast<VoiceId>(_plays.size() + 1);
    _plays.push_back({std::string(request.group), request.clip, voice, request.volume, request.loop, _muted, Frame(),
                      GameTime()});
    return voice;
}

void RecordingAudioBackend::Stop(VoiceId voice) {
    // After three plays, voice 4 returns here, which keeps the index below in range.
    if (voice == 0 || voice > _plays.size()) return;
    if (std::any_of(_stops.begin(), _stops.end(), [&](const RecordedStop& s) { return s.voice == voice; })) return;
    _stops.push_back({voice, _plays[voice - 1].group, Frame(), GameTime()});
}

}  // namespace Engine
