#pragma once
// Sounds described as notes instead of recordings: the game's effects are synthesized on load.
#include "engine/audio/IAudioBackend.h"

#include <span>

namespace Engine {

enum class Waveform { Sine, Square, Triangle, Sawtooth };

struct ToneNote {
    float frequency = 440;  // Hz; 0 is a rest
    float milliseconds = 100;
    Waveform wave = Waveform::Sine;
    float volume = 1;      // 0..1
    float attackMs = 5;    // linear fade in; with the release, keeps the note from clicking
    float releaseMs = 20;  // linear fade out; both are shortened to fit a short note
};

// The notes one after another, mono.
PcmBuffer SynthesizeTone(std::span<const ToneNote> notes, int sampleRate = 44100);

}  // namespace Engine
