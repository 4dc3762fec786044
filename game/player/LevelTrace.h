#pragma once
// The level player's trace: one JSON object per line, each with the event name, the game time
// in seconds since play started ("t") and the frame, then the event's own fields.
#include "engine/app/Display.h"
#include "runtime/timeline/TimelineTrace.h"

#include <cstdint>
#include <iosfwd>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Game::Player {

class LevelTrace {
public:
    // Writes nothing when `out` is null. Times count from the moment of construction, or of the
    // last StartClock.
    explicit LevelTrace(std::ostream* out);
    void StartClock();

    void Write(std::string_view event, std::span<const Quill::Timeline::TraceField> fields);
    void Write(std::string_view event, std::initializer_list<Quill::Timeline::TraceField> fields) {
        Write(event, std::span<const Quill::Timeline::TraceField>(fields.begin(), fields.size()));
    }
    // A choice offered, with its options in order and the one picked (empty while none is).
    void WriteChoice(std::string_view choice, const std::vector<std::string>& options, std::string_view picked);
    // A press or a key a person gave through the window: "tap" {x, y, hit} or "key" {key}, so that a
    // session played by hand can be replayed.
    void WriteInput(const Engine::ObservedInput& input);

    // Game seconds and frames since the clock started.
    double Seconds() const;
    int64_t Frames() const;

private:
    std::ostream* _out;
    double _startSeconds;
    int64_t _startFrame;
};

}  // namespace Game::Player
