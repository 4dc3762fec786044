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

void AppendNote(const ToneNote& note, int sampleRate, std::vector<int16_t>& out) {
    const double frames = std::round(note.milliseconds * sampleRate / 1000.0);
    double attack = note.attackMs * sampleRate / 1000.0;
    double release = note.releaseMs * sampleRate / 1000.0;
    if (attack + release > frames) {
        double fit = frames / (attack + release);
        attack *= fit;
        release *= fit;
    }
    for (double i = 0; i < frames; ++i) {
        double gain = std::min({1.0, attack > 0 ? i / attack : 1.0, release > 0 ? (frames - i) / release : 1.0});
        double phase = std::fmod(note.frequency * i / sampleRate, 1.0);
        double value = note.frequency > 0 ? note.volume * gain * Wave(note.wave, phase) : 0.0;
        out.push_back(PcmBuffer::ToSample(value));
    }
}

}  // namespace

PcmBuffer SynthesizeTone(std::span<const ToneNote> notes, int sampleRate) {
    PcmBuffer pcm{sampleRate, 1, {}};
    for (const ToneNote& note : notes) AppendNote(note, sampleRate, pcm.samples);
    return pcm;
}

}  // namespace Engine
