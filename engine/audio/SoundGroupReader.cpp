/*
 * Turns JSON text into sound groups through a chain of small readers: group, then clip, then
 * either a tone's notes or a sound file decoded on the spot. Bad content is thrown as
 * ContentError, and where it is caught decides what is lost: one clip inside ReadGroup, the whole
 * group in ReadSoundGroups. The JSON library's own exceptions are caught only around the parse, so
 * the readers check a value's type before they convert it. Tones stay as notes here and are not
 * synthesized.
 */
#include "engine/audio/SoundGroupReader.h"

#include "engine/assets/ContentPath.h"
#include "engine/audio/SoundFile.h"
#include "engine/core/Log.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <optional>
#include <stdexcept>

namespace Engine {
namespace {

using Json = nlohmann::json;

// A tone is synthesized whole into memory; a longer one is a content mistake.
constexpr float kMaxToneMs = 60000;

// Bad content inside one group or clip; caught where it is logged.
struct ContentError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A missing key gives nothing, but a key that is present must hold a number in range: an explicit
// null throws instead of falling back to a default. Both bounds are inclusive and are tested on
// the double, before it is narrowed to float.
std::optional<float> OptionalNumber(const Json& object, const char* key, float min, float max) {
    auto found = object.find(key);
    if (found == object.end()) return std::nullopt;
    if (!found->is_number() || !(found->get<double>() >= min && found->get<double>() <= max))
        throw ContentError(fmt::format("\"{}\" must be a number from {} to {}", key, min, max));
    return found->get<float>();
}

float Number(const Json& object, const char* key, float fallback, float min, float max) {
    return OptionalNumber(object, key, min, max).value_or(fallback);
}

float RequiredNumber(const Json& object, const char* key, float min, float max) {
    std::optional<float> value = OptionalNumber(object, key, min, max);
    if (!value) throw ContentError(fmt::format("\"{}\" is missing", key));
    return *value;
}

// The caller must have checked that "wave" is a string when present: value() falls back to sine
// only for a missing key and throws the library's own exception for another type, which no
// ContentError handler catches.
Waveform ReadWave(const Json& note) {
    std::string name = note.value("wave", "sine");
    if (name == "sine") return Waveform::Sine;
    if (name == "square") return Waveform::Square;
    if (name == "triangle") return Waveform::Triangle;
    if (name == "sawtooth") return Waveform::Sawtooth;
    throw ContentError("\"wave\" must be sine, square, triangle or sawtooth, not \"" + name + "\"");
}

ToneNote ReadNote(const Json& note) {
    if (!note.is_object()) throw ContentError("a note must be an object");
    if (note.contains("wave") && !note["wave"].is_string()) throw ContentError("\"wave\" must be a string");
    ToneNote tone;
    tone.frequency = RequiredNumber(note, "freq", 0, 20000);
    tone.milliseconds = RequiredNumber(note, "ms", 1, kMaxToneMs);
    tone.wave = ReadWave(note);
    tone.volume = Number(note, "volume", tone.volume, 0, 1);
    tone.attackMs = Number(note, "attack", tone.attackMs, 0, kMaxToneMs);
    tone.releaseMs = Number(note, "release", tone.releaseMs, 0, kMaxToneMs);
    return tone;
}

ClipSource ReadTone(const Json& notes) {
    if (!notes.is_array() || notes.empty()) throw ContentError("\"tone\" must be a non-empty array of notes");
    std::vector<ToneNote> tone;
    float total = 0;
    for (size_t i = 0; i < notes.size(); ++i) {
        // The error is thrown again with the note's zero-based index in front, as in: note 2:
        // "freq" is missing. One bad note drops the whole tone.
        try {
            tone.push_back(ReadNote(notes[i]));
        } catch (const ContentError& e) {
            throw ContentError(fmt::format("note {}: {}", i, e.what()));
        }
        total += tone.back().milliseconds;
    }
    // Each note may last up to the limit by itself, so the sum needs its own test: two notes of
    // 40000 ms pass one by one but add up to 80000 and are refused.
    if (total > kMaxToneMs) throw ContentError("the tone is longer than 60 seconds");
    return {{}, std::move(tone)};
}

ClipSource ReadFile(const Json& name, const std::filesystem::path& baseFolder) {
    if (!name.is_string()) throw ContentError("\"file\" must be a string");
    const std::string& relative = name.get_ref<const std::string&>();
    std::optional<std::filesystem::path> file = ResolveInside(baseFolder, relative);
    if (!file) throw ContentError(fmt::format("\"file\" {0} is outside the sound groups' folder", relative));
    std::string error;
    std::optional<PcmBuffer> pcm = DecodeSoundFile(*file, error);
    if (!pcm) throw ContentError((baseFolder / relative).string() + ": " + error);
    return {std::move(*pcm), {}};
}

ClipSource ReadClip(const Json& clip, const std::filesystem::path& baseFolder) {
    // The two contains() results are equal when the clip has both keys or neither, so past this
    // test exactly one is present. The lookup below relies on that: operator[] on a const Json
    // requires the key to exist.
    if (!clip.is_object() || clip.contains("tone") == clip.contains("file"))
        throw ContentError("a clip must be an object with either \"tone\" or \"file\"");
    return clip.contains("tone") ? ReadTone(clip["tone"]) : ReadFile(clip["file"], baseFolder);
}

SoundGroupSettings ReadSettings(const Json& group) {
    if (group.contains("loop") && !group["loop"].is_boolean()) throw ContentError("\"loop\" must be true or false");
    return {Number(group, "volume", 1, 0, 1), group.value("loop", false)};
}

// A group keeps the clips that could be read; each bad one is logged. Nothing when none could.
std::optional<SoundGroupDefinition> ReadGroup(const std::string& name, const Json& group,
                                              const std::filesystem::path& baseFolder, std::string_view origin,
                                              bool& complete) {
    if (!group.is_object() || !group.contains("clips") || !group["clips"].is_array() || group["clips"].empty())
        throw ContentError("a group must be an object with a non-empty \"clips\" array");
    // The settings are read before the clips, so a bad volume or loop drops the group before any
    // of its files is decoded.
    SoundGroupDefinition definition{name, {}, ReadSettings(group)};
    const Json& clips = group["clips"];
    for (size_t i = 0; i < clips.size(); ++i) {
        try {
            definition.clips.push_back(ReadClip(clips[i], baseFolder));
        } catch (const ContentError& e) {
            Log::Error("Sound groups {0}, group \"{1}\", clip {2}: {3}", origin, name, i, e.what());
            complete = false;
        }
    }
    // The array was not empty, so having no clips here means each one failed, was logged and has
    // already cleared `complete`.
    if (definition.clips.empty()) return std::nullopt;
    return definition;
}

}  // namespace

SoundGroupReading ReadSoundGroups(std::string_view json, const std::filesystem::path& baseFolder,
                                  std::string_view origin) {
    SoundGroupReading reading;
    Json root;
    try {
        root = Json::parse(json);
    } catch (const Json::exception& e) {
        Log::Error("Sound groups {0}: {1}", origin, e.what());
        return {{}, false};
    }
    if (!root.is_object()) {
        Log::Error("Sound groups {0}: the top level must be an object of sound groups by name", origin);
        return {{}, false};
    }
    // Groups come in name order, because Json keeps an object's keys sorted, not in the order of
    // the text.
    for (const auto& [name, group] : root.items()) {
        try {
            if (auto definition = ReadGroup(name, group, baseFolder, origin, reading.complete))
                reading.groups.push_back(std::move(*definition));
        } catch (const ContentError& e) {
            Log::Error("Sound groups {0}, group \"{1}\": {2}", origin, name, e.what());
            reading.complete = false;
        }
    }
    return reading;
}

}  // namespace Engine
