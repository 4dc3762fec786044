/*
 * Copies newly recorded plays and stops into the trace, and writes frames of the display to PNG
 * files when the trace's clock says one is due. Both are meant to be called repeatedly during a
 * run, each object keeping its own position between calls.
 */
#include "game/player/RunRecording.h"

#include "engine/app/Display.h"
#include "game/player/LevelTrace.h"
#include "game/player/TracingAudioBackend.h"

#include <fmt/format.h>

namespace Game::Player {

void SoundTracer::Trace(LevelTrace& trace) {
    const Engine::RecordingAudioBackend& recorder = _sounds.Recorder();
    // The counters index the recorder's lists and persist between calls, so an entry is written
    // once; this relies on the lists only growing.
    for (; _plays < recorder.Plays().size(); ++_plays) {
        const Engine::RecordedPlay& play = recorder.Plays()[_plays];
        trace.Write("sound", {{"name", std::string_view(play.group)}, {"volume", play.volume}, {"loop", play.loop}});
    }
    for (; _stops < recorder.Stops().size(); ++_stops)
        trace.Write("soundStop", {{"name", std::string_view(recorder.Stops()[_stops].group)}});
}

std::optional<std::string> Screenshots::TakeDue(const LevelTrace& trace) {
    // The tolerance absorbs the rounding of repeated additions to _next, which could otherwise
    // delay a frame by one step. As _next starts at 0, `every` = 1 gives frames at 0, 1 and 2
    // seconds.
    if (!_display || _settings.every <= 0 || trace.Seconds() + 1e-9 < _next) return std::nullopt;
    _next += _settings.every;
    return Save(_settings.folder / fmt::format("frame-{:06}.png", trace.Frames()));
}

std::optional<std::string> Screenshots::TakeLast() {
    if (!_display || _settings.atEnd.empty()) return std::nullopt;
    return Save(_settings.atEnd);
}

std::optional<std::string> Screenshots::Save(const std::filesystem::path& file) {
    if (_display->SaveScreenshot(file.string())) return std::nullopt;
    return "cannot write the screenshot " + file.string();
}

}  // namespace Game::Player
