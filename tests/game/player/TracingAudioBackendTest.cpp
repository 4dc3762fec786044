/*
 * Checks a backend that records what the audio kit plays and also forwards it to an optional
 * output. Recording backends stand in for that output, so both sides can be compared: the same
 * plays and stops must arrive, each under its own side's clip ids. The output may also be shared
 * by successive backends or be null.
 */
#include "engine/audio/AudioKit.h"
#include "game/player/TracingAudioBackend.h"
#include "tests/common/EngineFixture.h"

namespace {

using Game::Player::TracingAudioBackend;

class TracingAudioBackendTest : public Testing::EngineFixture {
protected:
    TracingAudioBackendTest() {
        // A clip registered before the kit is in use gives the two backends different ids.
        heard.AddClip({});
        audio.RegisterGroupsFromJson(R"({ "Rain": { "clips": [ { "tone": [ { "freq": 220, "ms": 500 } ] } ] } })", ".",
                                     "test sounds");
    }

    std::unique_ptr<Engine::RecordingAudioBackend> heardBackend = std::make_unique<Engine::RecordingAudioBackend>();
    // Taken before the pointer is moved into the tracing backend, as is the tracing reference
    // below; members initialize in declaration order, so this order must stay.
    Engine::RecordingAudioBackend& heard = *heardBackend;
    std::unique_ptr<TracingAudioBackend> tracingBackend =
        std::make_unique<TracingAudioBackend>(std::move(heardBackend));
    TracingAudioBackend& tracing = *tracingBackend;
    Engine::AudioKit audio{std::move(tracingBackend)};
};

TEST_F(TracingAudioBackendTest, RecordsAndPassesPlaysAndStopsOn) {
    Engine::Voice voice = audio.Play("Rain", 0.5f);
    audio.Stop(voice);
    const Engine::RecordingAudioBackend* backends[] = {&tracing.Recorder(), &heard};
    for (const Engine::RecordingAudioBackend* backend : backends) {
        ASSERT_EQ(backend->Plays().size(), 1u);
        EXPECT_EQ(backend->Plays()[0].group, "Rain");
        EXPECT_EQ(backend->Plays()[0].volume, 0.5f);
        ASSERT_EQ(backend->Stops().size(), 1u);
        EXPECT_EQ(backend->Stops()[0].group, "Rain");
    }
    // The extra clip shifted the output's ids, so equal ids here would mean that the recorder's id
    // was passed on untranslated.
    EXPECT_NE(heard.Plays()[0].clip, tracing.Recorder().Plays()[0].clip);
}

// One device serves the runs of a watched level one after another.
TEST(TracingAudioBackendSharedTest, WhatARunAddedToASharedOutputGoesWithIt) {
    auto speakers = std::make_shared<Engine::RecordingAudioBackend>();
    for (int run = 0; run < 2; ++run) {
        // Destroyed at the end of each pass with its looping voice still playing, so two passes
        // must leave two stops and no clips on the shared output.
        TracingAudioBackend tracing(speakers);
        Engine::ClipId clip = tracing.AddClip({});
        tracing.Play({.group = "Rain", .clip = clip, .volume = 1, .loop = true});
    }
    EXPECT_EQ(speakers->ClipCount(), 0u);
    EXPECT_EQ(speakers->Stops().size(), 2u);
}

TEST(TracingAudioBackendAloneTest, WithoutOutputItOnlyRecords) {
    TracingAudioBackend tracing(nullptr);
    Engine::ClipId clip = tracing.AddClip({});
    // Even with no output, the returned voice must be one that Stop can match to the recorded
    // play.
    Engine::VoiceId voice = tracing.Play({.group = "Rain", .clip = clip});
    tracing.Stop(voice);
    EXPECT_EQ(tracing.Recorder().Stops().size(), 1u);
}

}  // namespace
