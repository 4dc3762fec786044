/*
 * Checks the two sources of sample data: tones computed from a list of notes, and sound files
 * decoded from disk. Both yield a PcmBuffer, which is judged by its length and its loudest sample.
 * The tone tests mostly use 10000 samples per second, so a millisecond is 10 samples and note
 * borders fall on round indices.
 */
#include "engine/audio/SoundFile.h"
#include "engine/audio/ToneSynth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

using namespace Engine;

namespace {

// Gives the largest absolute sample in the half-open range from..to. The end is cut to the buffer
// size, so the default covers the whole buffer, and an empty range gives 0.
int Peak(const PcmBuffer& pcm, size_t from = 0, size_t to = SIZE_MAX) {
    int peak = 0;
    for (size_t i = from; i < std::min(to, pcm.samples.size()); ++i) peak = std::max(peak, std::abs(int(pcm.samples[i])));
    return peak;
}

TEST(ToneSynthTest, NotesFollowEachOtherWithEnvelopesAndRests) {
    std::vector<ToneNote> notes{{.frequency = 660, .milliseconds = 100, .volume = 0.5f},
                                {.frequency = 0, .milliseconds = 50},
                                {.frequency = 330, .milliseconds = 100, .wave = Waveform::Square}};
    PcmBuffer pcm = SynthesizeTone(notes, 10000);
    // 100, 50 and 100 ms at 10000 samples per second make 1000 + 500 + 1000 samples.
    ASSERT_EQ(pcm.samples.size(), 2500u);
    EXPECT_DOUBLE_EQ(pcm.Seconds(), 0.25);
    EXPECT_EQ(pcm.samples.front(), 0) << "the attack starts from silence";
    // Full scale is 32767 and the note's volume is 0.5. The tolerance is there because a sine
    // sample need not land exactly on the crest.
    EXPECT_NEAR(Peak(pcm, 0, 1000), 0.5 * 32767, 0.01 * 32767);
    EXPECT_EQ(Peak(pcm, 1000, 1500), 0) << "a rest is silent";
    // The third note starts at sample 1500, so this window lies 20 to 30 ms into it, clear of both
    // attack and release.
    EXPECT_EQ(Peak(pcm, 1700, 1800), 32767) << "a square wave at full volume holds the peak";
    EXPECT_LT(std::abs(int(pcm.samples.back())), 400) << "the release ends near silence";
}

TEST(ToneSynthTest, EnvelopeLongerThanTheNoteIsShortenedToFit) {
    // Attack and release ask for 100 ms in a note of 10 ms. They have to shrink, or the note would
    // end long before reaching full volume.
    std::vector<ToneNote> notes{{.frequency = 100, .milliseconds = 10, .wave = Waveform::Square, .attackMs = 50, .releaseMs = 50}};
    PcmBuffer pcm = SynthesizeTone(notes, 10000);
    EXPECT_EQ(pcm.samples.size(), 100u);
    EXPECT_NEAR(Peak(pcm), 32767, 700) << "the envelope still reaches the top in the middle";
}

// Making the notes separately and joining the samples must equal making the tune in one go. This
// holds only if a note takes no phase or envelope over from the one before it, also when a note is
// repeated.
TEST(ToneSynthTest, ATuneIsItsNotesOneAfterAnother) {
    const ToneNote a{.frequency = 440, .milliseconds = 30, .wave = Waveform::Triangle, .volume = 0.4f};
    const ToneNote b{.frequency = 523.25f, .milliseconds = 20, .wave = Waveform::Sine};
    const ToneNote rest{.frequency = 0, .milliseconds = 10};
    std::vector<int16_t> apart;
    for (const ToneNote& note : {a, b, rest, a, b})
        for (int16_t sample : SynthesizeTone(std::vector<ToneNote>{note}, 10000).samples) apart.push_back(sample);
    EXPECT_EQ(SynthesizeTone(std::vector<ToneNote>{a, b, rest, a, b}, 10000).samples, apart);
}

TEST(SoundFileTest, DecodesWavAndOgg) {
    struct Case {
        const char* file;
        int rate, channels;
        double seconds;
    };
    // The two files differ in format, rate and channel count, so values that are fixed instead of
    // read from the file would fail one of them.
    for (Case c : {Case{"beep.wav", 8000, 1, 0.05}, Case{"beep.ogg", 22050, 2, 0.1}}) {
        std::string error;
        std::optional<PcmBuffer> pcm = DecodeSoundFile(std::string("tests/engine/audio/fixtures/") + c.file, error);
        ASSERT_TRUE(pcm) << c.file << ": " << error;
        EXPECT_EQ(pcm->sampleRate, c.rate);
        EXPECT_EQ(pcm->channels, c.channels);
        // Allows 2 ms, as the decoded length need not match to the sample.
        EXPECT_NEAR(pcm->Seconds(), c.seconds, 0.002) << c.file;
        EXPECT_NEAR(Peak(*pcm), 0.5 * 32767, 0.05 * 32767) << c.file;
    }
}

TEST(SoundFileTest, NotASoundFileGivesTheReason) {
    std::string error;
    // This file exists and is valid JSON for the sound kit's tests, so the failure comes from its
    // content and not from a missing file.
    EXPECT_FALSE(DecodeSoundFile("tests/engine/audio/fixtures/sounds.json", error));
    EXPECT_FALSE(error.empty());
}

}  // namespace
