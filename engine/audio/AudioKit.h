#pragma once
// Plays sounds by group name. A sound group is one or more clips, one picked at random on every
// play; groups come from a sound-groups JSON file or from code:
//
//   {
//     "Success": { "clips": [ { "tone": [ { "freq": 660, "ms": 80, "wave": "sine", "volume": 0.5 },
//                                         { "freq": 990, "ms": 120 } ] } ] },
//     "Sound Background 1": { "clips": [ { "file": "music/background.ogg" } ], "loop": true, "volume": 0.6 }
//   }
//
// A tone note has "freq" (Hz, 0 for a rest) and "ms", and optionally "wave" (sine, square,
// triangle, sawtooth), "volume" (0..1), "attack" and "release" (ms). A tone is checked when it is
// read and synthesized when it first plays, as most sounds of a game never play in one level. Clip
// files are WAV or Ogg Vorbis, relative to the folder of the groups file.
//
// The application creates one kit over its backend; AudioKit::Current() is the most recently
// created one that still exists.
#include "engine/core/ScopedCurrent.h"
#include "engine/audio/IAudioBackend.h"
#include "engine/audio/ToneSynth.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

struct SoundGroupSettings {
    float volume = 1;   // 0..1, multiplies the volume of every play
    bool loop = false;  // plays until stopped
};

// A clip as content gives it: decoded samples, or notes to synthesize when it first plays.
struct ClipSource {
    PcmBuffer pcm;
    std::vector<ToneNote> tone;  // not empty: a tone, and `pcm` is unused
};

// A playing (or ended) sound. Empty when nothing was played.
struct Voice {
    VoiceId id = 0;
    bool IsValid() const { return id != 0; }
};

class AudioKit {
public:
    explicit AudioKit(std::unique_ptr<IAudioBackend> backend);
    ~AudioKit();
    AudioKit(const AudioKit&) = delete;
    AudioKit& operator=(const AudioKit&) = delete;

    static AudioKit& Current();
    static bool Exists();

    // Registers the groups of a sound-groups file. Every problem is one log line naming the file
    // and group; the groups that could be read are registered. False when anything was skipped.
    bool RegisterGroupsFromFile(const std::filesystem::path& file);
    // The same for JSON text; clip files are relative to `baseFolder`, `origin` names the text in
    // log lines.
    bool RegisterGroupsFromJson(std::string_view json, const std::filesystem::path& baseFolder,
                                std::string_view origin);
    // A group of decoded clips. A name registered again gets the new clips (with a warning).
    bool RegisterGroup(std::string name, const std::vector<PcmBuffer>& clips, SoundGroupSettings settings = {});
    bool HasGroup(std::string_view name) const;
    // Every registered group, by name.
    std::vector<std::string> GroupNames() const;

    // Plays one clip of the group at `volume` (0..1). An unknown group logs one line and gives an
    // empty voice.
    Voice Play(std::string_view group, float volume = 1);
    // Harmless for an empty, ended or already stopped voice.
    void Stop(Voice voice);
    // Silences every voice while muted; voices go on playing, so looping sounds come back.
    void SetMuted(bool muted);
    bool IsMuted() const { return _muted; }

    // Tones are synthesized whole, on the main thread, into memory: together they may last at most
    // this long (about 50 MB and a second of work); a tone past it is not played, with a log line.
    static constexpr double kMaxSynthesizedMs = 10 * 60 * 1000;

private:
    struct Clip {
        ClipId id = 0;               // 0 while a tone waits for its first play, or when the backend refused it
        std::vector<ToneNote> tone;  // emptied once synthesized
        double synthesizedMs = 0;    // what the tone added to _synthesizedMs
    };
    struct Group {
        std::vector<Clip> clips;
        SoundGroupSettings settings;
    };

    bool Register(std::string name, std::vector<ClipSource> clips, SoundGroupSettings settings);
    ClipId Prepare(Clip& clip);
    void ReleaseClips(const Group& group);

    std::unique_ptr<IAudioBackend> _backend;
    std::map<std::string, Group, std::less<>> _groups;
    double _synthesizedMs = 0;  // of the tones whose clips the backend holds
    bool _muted = false;
    ScopedCurrent<AudioKit> _current{*this};
};

}  // namespace Engine
