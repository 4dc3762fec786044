/*
 * Writes what happens in a level as JSON lines. Write, WriteChoice and WriteInput each start a
 * line with Begin, stamped from the clock that the constructor or StartClock set, then add their
 * own fields and hand it to Put. A null stream turns the writers off, while Seconds and Frames
 * still count.
 */
#include "game/player/LevelTrace.h"

#include "engine/time/Time.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdlib>
#include <type_traits>
#include <ostream>

namespace Game::Player {
namespace {

using Json = nlohmann::ordered_json;

// The double whose shortest form is the float's shortest form.
double Shortest(float value) {
    // Infinity and NaN skip the text round trip; the JSON library writes them as null.
    if (!std::isfinite(value)) return value;
    // Widening 0.1f directly would print 0.10000000149011612; going through the text "0.1" gives
    // the double that prints as 0.1.
    const std::string text = fmt::format("{}", value);
    return std::strtod(text.c_str(), nullptr);
}

Json ToJson(const Quill::Timeline::TraceValue& value) {
    return std::visit(
        [](const auto& v) {
            if constexpr (std::is_same_v<std::decay_t<decltype(v)>, float>) return Json(Shortest(v));
            else return Json(v);
        },
        value);
}

void Put(std::ostream& out, const Json& line) {
    // Replaced rather than thrown on: a script may put any bytes into a name.
    out << line.dump(-1, ' ', false, Json::error_handler_t::replace) << '\n';
    // Flushed per line, so a reader following the stream sees an event without waiting for a full
    // buffer.
    out.flush();
}

// The event, "t" and "frame" first, so lines read alike.
Json Begin(std::string_view event, double seconds, int64_t frame) {
    Json line;
    line["event"] = event;
    // Milliseconds are the finest step an author sets; more digits are noise.
    line["t"] = std::round(seconds * 1000) / 1000;
    line["frame"] = frame;
    return line;
}

}  // namespace

LevelTrace::LevelTrace(std::ostream* out)
    : _out(out), _startSeconds(Engine::Time::TimeSinceStart()), _startFrame(Engine::Time::FrameCount()) {}

void LevelTrace::StartClock() {
    _startSeconds = Engine::Time::TimeSinceStart();
    _startFrame = Engine::Time::FrameCount();
}

double LevelTrace::Seconds() const { return Engine::Time::TimeSinceStart() - _startSeconds; }

int64_t LevelTrace::Frames() const { return Engine::Time::FrameCount() - _startFrame; }

void LevelTrace::Write(std::string_view event, std::span<const Quill::Timeline::TraceField> fields) {
    if (!_out) return;
    Json line = Begin(event, Seconds(), Frames());
    // A field whose key is already in the line, such as "t", replaces that value and keeps its
    // place.
    for (const auto& field : fields) line[std::string(field.key)] = ToJson(field.value);
    Put(*_out, line);
}

void LevelTrace::WriteChoice(std::string_view choice, const std::vector<std::string>& options,
                             std::string_view picked) {
    if (!_out) return;
    // An empty pick selects the event name and also leaves "picked" out below.
    Json line = Begin(picked.empty() ? "choiceOffered" : "choicePicked", Seconds(), Frames());
    line["choice"] = choice;
    line["options"] = options;
    if (!picked.empty()) line["picked"] = picked;
    Put(*_out, line);
}

void LevelTrace::WriteInput(const Engine::ObservedInput& input) {
    // A press and a key in the same input give two lines, the tap first.
    if (input.press)
        Write("tap", {{"x", input.press->x}, {"y", input.press->y}, {"hit", std::string_view(input.hit)}});
    if (input.key) Write("key", {{"key", Engine::KeyName(*input.key)}});
}

}  // namespace Game::Player
