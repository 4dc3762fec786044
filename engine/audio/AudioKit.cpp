/*
 * Keeps named groups of clips and plays one clip of a group through the backend. Both files and
 * code end up in Register, which passes decoded samples to the backend at once but stores tones as
 * notes. Prepare synthesizes a tone on its first play, within a time budget shared by the whole
 * kit. Replacing a group returns its clips and its share of that budget.
 */
#include "engine/audio/AudioKit.h"

#include "engine/audio/SoundGroupReader.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <fstream>
#include <iterator>

namespace Engine {
namespace {

// std::clamp would return a NaN unchanged, since comparisons with it are false, so NaN is made
// silence first.
float Clamp01(float volume) { return std::isnan(volume) ? 0 : std::clamp(volume, 0.0f, 1.0f); }

}  // namespace

AudioKit::AudioKit(std::unique_ptr<IAudioBackend> backend) : _backend(std::move(backend)) {
    assert(_backend && "an audio kit needs a backend");
}

AudioKit::~AudioKit() = default;

AudioKit& AudioKit::Current() {
    AudioKit* current = ScopedCurrent<AudioKit>::Get();
    assert(current && "no AudioKit exists");
    return *current;
}

bool AudioKit::Exists() { return ScopedCurrent<AudioKit>::Get() != nullptr; }

bool AudioKit::RegisterGroupsFromFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Log::Error("Cannot read the sound groups file {0}", file.string());
        return false;
    }
    std::string json{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return RegisterGroupsFromJson(json, file.parent_path(), file.string());
}

bool AudioKit::RegisterGroupsFromJson(std::string_view json, const std::filesystem::path& baseFolder,
                                      std::string_view origin) {
    SoundGroupReading reading = ReadSoundGroups(json, baseFolder, origin);
    bool registered = reading.complete;
    // Register stands left of the && so that it still runs after an earlier failure; the other way
    // round, one bad group would keep the later ones out.
    for (SoundGroupDefinition& group : reading.groups)
        registered = Register(std::move(group.name), std::move(group.clips), group.settings) && registered;
    return registered;
}

bool AudioKit::RegisterGroup(std::string name, const std::vector<PcmBuffer>& clips, SoundGroupSettings settings) {
    std::vector<ClipSource> sources;
    for (const PcmBuffer& pcm : clips) sources.push_back({pcm, {}});
    return Register(std::move(name), std::move(sources), settings);
}

bool AudioKit::Register(std::string name, std::vector<ClipSource> clips, SoundGroupSettings settings) {
    if (clips.empty()) Log::Error("Sound group \"{0}\" has no clips", name);
    Group group{{}, settings};
    for (size_t i = 0; i < clips.size(); ++i) {
        // A tone counts as accepted here, so a refusal at its first play does not show in the
        // result.
        if (!clips[i].tone.empty())
            group.clips.push_back({0, std::move(clips[i].tone)});
        else if (clips[i].pcm.samples.empty())
            Log::Error("Sound group \"{0}\": clip {1} is empty", name, i);
        else if (ClipId clip = _backend->AddClip(clips[i].pcm))  // a backend that refuses a clip logs why
            group.clips.push_back({clip, {}});
    }
    // With no usable clip the name is left as it was, and an older group under it stays playable.
    // This also keeps stored groups from being empty, which Play relies on when it picks an index.
    if (group.clips.empty()) return false;
    // Taken before the group is moved away below. If one of three clips is refused, the other two
    // are registered and the result is false.
    bool whole = group.clips.size() == clips.size();
    if (auto old = _groups.find(name); old != _groups.end()) {
        Log::Warning("Sound group \"{0}\" registered again; the new clips replace the old ones", name);
        // Must come before the assignment, which overwrites the only record of the old clip ids.
        ReleaseClips(old->second);
        old->second = std::move(group);
    } else {
        _groups.emplace(std::move(name), std::move(group));
    }
    return whole;
}

bool AudioKit::HasGroup(std::string_view name) const { return _groups.find(name) != _groups.end(); }

std::vector<std::string> AudioKit::GroupNames() const {
    std::vector<std::string> names;
    for (const auto& [name, group] : _groups) names.push_back(name);
    return names;
}

Voice AudioKit::Play(std::string_view name, float volume) {
    auto found = _groups.find(name);
    if (found == _groups.end()) {
        Log::Error("Unknown sound group: {0}", name);
        return {};
    }
    Group& group = found->second;
    // One clip draws no random number: fixed sounds leave the shared sequence alone.
    size_t pick = group.clips.size() == 1 ? 0 : size_t(Random::Default().Range(0, int(group.clips.size())));
    ClipId clip = Prepare(group.clips[pick]);
    if (!clip) return {};
    // Each factor is clamped on its own: a play at 2 in a group at 0.5 gives 0.5, not 1.
    float scaled = Clamp01(volume) * Clamp01(group.settings.volume);
    return {_backend->Play({found->first, clip, scaled, group.settings.loop})};
}

// An empty tone means the clip is settled: it was decoded, already synthesized, or refused, in
// which case the id is 0.
ClipId AudioKit::Prepare(Clip& clip) {
    if (clip.tone.empty()) return clip.id;
    // Tried once: a backend that refuses the clip has said why, and saying it on every play would
    // repeat it.
    double ms = 0;
    for (const ToneNote& note : clip.tone) ms += note.milliseconds;
    // Checked before any synthesis. With 590000 ms of the 600000 used, a tone of 15000 ms is
    // refused and one of 5000 ms fits.
    if (_synthesizedMs + ms > kMaxSynthesizedMs) {
        Log::Error("A tone of {0} ms is not played: the tones played so far already last {1} s of the {2} s allowed",
                   ms, _synthesizedMs / 1000, kMaxSynthesizedMs / 1000);
    } else {
        clip.id = _backend->AddClip(SynthesizeTone(clip.tone));
        // Only a clip the backend took is charged, so ReleaseClips later gives back exactly what
        // was added.
        if (clip.id) clip.synthesizedMs = ms;
        _synthesizedMs += clip.synthesizedMs;
    }
    // Cleared after a refusal too, so budget freed later does not revive this tone; its group has
    // to be registered again.
    clip.tone.clear();
    return clip.id;
}

void AudioKit::Stop(Voice voice) {
    if (voice.IsValid()) _backend->Stop(voice.id);
}

void AudioKit::SetMuted(bool muted) {
    _muted = muted;
    _backend->SetMuted(muted);
}

// Leaves the ids in `group` as they are, so the caller must overwrite or drop it afterwards. Tones
// that never played have no clip and give back 0 ms.
void AudioKit::ReleaseClips(const Group& group) {
    for (const Clip& clip : group.clips) {
        if (clip.id) _backend->RemoveClip(clip.id);
        _synthesizedMs -= clip.synthesizedMs;
    }
}

}  // namespace Engine
