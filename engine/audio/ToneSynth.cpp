/*
 * Renders notes into one 16-bit mono buffer. SynthesizeTone first adds up the frame counts to size
 * the buffer, then fills it note by note, so FramesOf must give the same count for a note in both
 * passes. WriteNote shapes each wave with a linear fade at both ends.
 */
#include "engine/audio/ToneSynth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Engine {
namespace {

// One period of the wave at `phase` in [0, 1), in [-1, 1].
double Wave(Waveform wave, double phase) {
    switch (wave) {
        case Waveform::Sine: return std::sin(2 * std::numbers::pi * phase);
        case Waveform::Square: return phase < 0.5 ? 1.0 : -1.0;
        case Waveform::Triangle: return 1 - 4 * std::abs(phase - 0.5);
        case Waveform::Sawtooth: return 2 * phase - 1;
    }
    return 0;
}

bool SameNote(const ToneNote& a, const ToneNote& b) {
    return a.frequency == b.frequency && a.milliseconds == b.milliseconds && a.wave == b.wave &&
           a.volume == b.volume && a.attackMs == b.attackMs && a.releaseMs == b.releaseMs;
}

size_t FramesOf(const ToneNote& note, int sampleRate) {
    return static_cast<size_t>(std::max(0.0, std::round(note.milliseconds * sampleRate / 1000.0)));
}

// Writes the note into `out` (FramesOf samples). Every note starts at phase 0, so equal notes give
// equal samples.
void WriteNote(const ToneNote& note, int sampleRate, int16_t* out) {
    const size_t count = FramesOf(note, sampleRate);
    // A rest needs its own branch: at frequency 0 the phase never moves, and a square wave would
    // hold a constant 1 instead of silence.
    if (note.frequency <= 0) {
        std::fill_n(out, count, int16_t{0});
        return;
    }
    const double frames = static_cast<double>(count);
    double attack = note.attackMs * sampleRate / 1000.0;
    double release = note.releaseMs * sampleRate / 1000.0;
    // Fades longer than the note shrink in proportion. At 44100 Hz a 10 ms note has 441 frames;
    // fades of 5 and 20 ms want 220.5 + 882, so both are scaled by 0.4 to 88.2 and 352.8.
    if (attack + release > frames) {
        double fit = frames / (attack + release);
        attack *= fit;
        release *= fit;
    }
    const double rise = attack > 0 ? 1 / attack : HUGE_VAL, fall = release > 0 ? 1 / release : HUGE_VAL;
    const double step = note.frequency / sampleRate;
    double phase = 0;
    for (size_t k = 0; k < count; ++k) {
        const double i = static_cast<double>(k);
        // The argument order matters: with no attack, frame 0 computes 0 × infinity, which is NaN,
        // and std::min then keeps its first argument, so the gain comes out as 1.
        const double gain = std::min(1.0, std::min(i * rise, (frames - i) * fall));
        out[k] = PcmBuffer::ToSample(note.volume * gain * Wave(note.wave, phase));
        phase += step;
        phase -= std::floor(phase);
    }
}

}  // namespace

PcmBuffer SynthesizeTone(std::span<const ToneNote> notes, int sampleRate) {
    PcmBuffer pcm{sampleRate, 1, {}};
    size_t total = 0;
    for (const ToneNote& note : notes) total += FramesOf(note, sampleRate);
    pcm.samples.resize(total);
    // Tunes repeat their notes: each distinct note is synthesized once and copied after that.
    std::vector<std::pair<const ToneNote*, size_t>> written;
    size_t at = 0;
    for (const ToneNote& note : notes) {
        const size_t count = FramesOf(note, sampleRate);
        // Equal notes have equal frame counts, so the earlier stretch can be copied whole.
        // `written` points into `notes`, which outlives it.
        auto same = std::ranges::find_if(written, [&](const auto& w) { return SameNote(*w.first, note); });
        if (same != written.end()) {
            std::copy_n(pcm.samples.begin() + static_cast<ptrdiff_t>(same->second), count,
                        pcm.samples.begin() + static_cast<ptrdiff_t>(at));
        } else {
            WriteNote(note, sampleRate, pcm.samples.data() + at);
            written.emplace_back(&note, at);
        }
        at += count;
    }
    return pcm;
}

}  // namespace Engine
