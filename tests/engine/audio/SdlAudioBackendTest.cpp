/*
 * Runs the real SDL backend under the kit on SDL's dummy driver, which needs no sound hardware.
 * With no recorded plays to look at, the tests judge by the voices returned and by what is logged.
 */
#include "engine/audio/sdl/SdlAudioBackend.h"

#include "engine/audio/AudioKit.h"
#include "engine/audio/ToneSynth.h"
#include "tests/common/EngineFixture.h"

#include <cstdlib>

using namespace Engine;

namespace {

class SdlAudioBackendTest : public Testing::EngineFixture {};

TEST_F(SdlAudioBackendTest, PlaysAndStopsASynthesizedToneOnTheDummyDriver) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    // The driver variable has to be set before this call. Its last argument, 0, keeps a value
    // already present in the environment.
    std::unique_ptr<SdlAudioBackend> backend = SdlAudioBackend::Open();
    ASSERT_TRUE(backend) << (log.Entries().empty() ? "" : log.Entries()[0].text);
    AudioKit kit(std::move(backend));
    ASSERT_TRUE(kit.RegisterGroup("beep", {SynthesizeTone(std::vector<ToneNote>{{.milliseconds = 200}}, 22050)}));
    Voice first = kit.Play("beep", 0.7f);
    Voice second = kit.Play("beep");
    EXPECT_TRUE(first.IsValid());
    // Two plays of one group need separate ids, or stopping the first would also hit the second.
    EXPECT_NE(first.id, second.id);
    kit.SetMuted(true);
    Step(3);
    kit.Stop(first);
    // Stopping a voice that has already been stopped must stay quiet; the empty log below confirms
    // it.
    kit.Stop(first);
    kit.SetMuted(false);
    EXPECT_EQ(log.Entries().size(), 0u) << log.Entries()[0].text;
}

TEST_F(SdlAudioBackendTest, BusyVoicesGrowUpToTheLimit) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    // Opens with two voices and may add two more on demand.
    std::unique_ptr<SdlAudioBackend> backend = SdlAudioBackend::Open({.voices = 2, .maxVoices = 4});
    ASSERT_TRUE(backend);
    AudioKit kit(std::move(backend));
    kit.RegisterGroup("hum", {SynthesizeTone(std::vector<ToneNote>{{.milliseconds = 1000}})}, {.loop = true});
    // Looping keeps the voices busy for the whole test, so the third and fourth plays force growth
    // and a fifth finds none free.
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(kit.Play("hum").IsValid()) << i;
    EXPECT_FALSE(kit.Play("hum").IsValid());
    EXPECT_TRUE(log.Contains("All 4 sound voices are busy", LogLevel::Warning));
}

}  // namespace
