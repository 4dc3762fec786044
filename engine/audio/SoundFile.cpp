#include "engine/audio/SoundFile.h"

#include <sndfile.h>

#include <memory>
#include <string>
#include <vector>

namespace Engine {
namespace {

// A whole decoded file is kept in memory; longer sounds than this are a content mistake. The
// samples are bounded too (ten minutes of 48 kHz stereo, 115 MB), whatever rate the header claims.
constexpr sf_count_t kMaxSeconds = 600;
constexpr int kMaxChannels = 8;
constexpr sf_count_t kMaxSamples = kMaxSeconds * 48000 * 2;

struct SoundFileCloser {
    void operator()(SNDFILE* file) const { sf_close(file); }
};

// Read as normalized floats, whatever the file holds, and converted here: libsndfile's own float
// to short conversion would either clip or rescale to the file's peak.
void ReadAll(SNDFILE* sound, int channels, std::vector<int16_t>& out) {
    std::vector<float> block(4096 * size_t(channels));
    while (sf_count_t frames = sf_readf_float(sound, block.data(), 4096)) {
        for (size_t i = 0; i < size_t(frames) * channels; ++i)
            out.push_back(PcmBuffer::ToSample(block[i]));
    }
}

}  // namespace

std::optional<PcmBuffer> DecodeSoundFile(const std::filesystem::path& file, std::string& error) {
    SF_INFO info{};
    std::unique_ptr<SNDFILE, SoundFileCloser> sound(sf_open(file.c_str(), SFM_READ, &info));
    if (!sound) {
        error = sf_strerror(nullptr);
        return std::nullopt;
    }
    if (info.channels < 1 || info.channels > kMaxChannels || info.samplerate <= 0) {
        error = "unsupported channel count or sample rate";
        return std::nullopt;
    }
    if (info.frames <= 0) {
        error = "the file has no samples";
        return std::nullopt;
    }
    if (info.frames > kMaxSeconds * info.samplerate) {
        error = "the sound is longer than 10 minutes";
        return std::nullopt;
    }
    if (info.frames * info.channels > kMaxSamples) {
        error = "the sound has more than " + std::to_string(kMaxSamples) + " samples (10 minutes of 48 kHz stereo)";
        return std::nullopt;
    }
    PcmBuffer pcm{info.samplerate, info.channels, {}};
    pcm.samples.reserve(size_t(info.frames) * info.channels);
    ReadAll(sound.get(), info.channels, pcm.samples);
    if (pcm.samples.empty()) {
        error = sf_strerror(sound.get());
        return std::nullopt;
    }
    return pcm;
}

}  // namespace Engine
