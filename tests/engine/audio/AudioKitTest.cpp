/*
 * Tests the sound kit against a backend that records plays, stops and clips, so results can be
 * compared without a sound device. Groups enter through a file, a JSON string or ready sample
 * buffers; a play then picks a clip, works out the volume and passes both to the backend, where
 * the tests read them back. Failures are expected as a false result or an empty voice together
 * with a log line, so many tests check the log as well.
 */
#include "engine/audio/AudioKit.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/audio/ToneSynth.h"
#include "engine/core/Random.h"
#include "tests/common/EngineFixture.h"

#include <fmt/format.h>

#include <set>
#include <string>

using namespace Engine;

namespace {

// Relative to the source tree, which has to be the working directory when the tests run.
const std::filesystem::path kFixtures = "tests/engine/audio/fixtures";

// Hands out a plain pointer to the backend before ownership moves into the kit, since the tests
// still need to look at what it recorded.
std::unique_ptr<RecordingAudioBackend> MakeBackend(RecordingAudioBackend*& view) {
    auto backend = std::make_unique<RecordingAudioBackend>();
    view = backend.get();
    return backend;
}

class AudioKitTest : public Testing::EngineFixture {
protected:
    AudioKitTest() : kit(MakeBackend(backend)) {}

    // Must stay declared before the kit. Members are initialized in declaration order, so with the
    // kit first, this nullptr would overwrite the pointer MakeBackend had just stored.
    RecordingAudioBackend* backend = nullptr;  // owned by the kit
    AudioKit kit;
};

TEST_F(AudioKitTest, PlaysGroupsFromAFileAndRecordsWhatWasPlayed) {
    ASSERT_TRUE(kit.RegisterGroupsFromFile(kFixtures / "sounds.json"));
    EXPECT_EQ(log.Entries().size(), 0u);
    EXPECT_EQ(&AudioKit::Current(), &kit);

    // Ten frames at 60 per second give the play frame 10 and a time of about 0.1667 seconds.
    Step(10);
    Voice voice = kit.Play("Sound Background 1");
    ASSERT_TRUE(voice.IsValid());
    const RecordedPlay& play = backend->Plays().back();
    EXPECT_EQ(play.group, "Sound Background 1");
    EXPECT_TRUE(play.loop);
    EXPECT_EQ(play.frame, 10);
    EXPECT_NEAR(play.time, 10 / 60.0, 1e-6);

    Step(2);
    kit.Stop(voice);
    // The voice has already ended, so this second stop must not reach the backend: one recorded
    // stop is expected below.
    kit.Stop(voice);  // harmless
    ASSERT_EQ(backend->Stops().size(), 1u);
    EXPECT_EQ(backend->Stops()[0].voice, voice.id);
    // The play was on frame 10 and two more steps followed.
    EXPECT_EQ(backend->Stops()[0].frame, 12);
}

TEST_F(AudioKitTest, EachPlayPicksOneClipOfTheGroupAtRandomAndScalesTheVolume) {
    ASSERT_TRUE(kit.RegisterGroupsFromFile(kFixtures / "sounds.json"));
    // A fixed seed makes the picks the same on each run; 40 plays are plenty for both clips of the
    // group to turn up.
    Random::Default().Seed(3);
    std::set<ClipId> clips;
    for (int i = 0; i < 40; ++i) {
        kit.Play("Think", 0.8f);
        clips.insert(backend->Plays().back().clip);
        // The play volume is multiplied by the group's: 0.8 gives 0.4, so the group's own volume
        // is 0.5.
        EXPECT_FLOAT_EQ(backend->Plays().back().volume, 0.4f);
    }
    EXPECT_EQ(clips.size(), 2u);
    // The 7 is cut to 1 before the group's 0.5 is applied. Clamping only the product would give 1
    // instead.
    kit.Play("Think", 7);
    EXPECT_FLOAT_EQ(backend->Plays().back().volume, 0.5f) << "volumes are clamped to 0..1";
}

TEST_F(AudioKitTest, UnknownGroupLogsOneLineAndGivesAnEmptyVoice) {
    Voice voice = kit.Play("Nope");
    EXPECT_FALSE(voice.IsValid());
    EXPECT_EQ(log.Entries().size(), 1u);
    EXPECT_TRUE(log.Contains("Unknown sound group: Nope", LogLevel::Error));
    EXPECT_TRUE(backend->Plays().empty());
    // Callers may pass on an empty voice without checking it; the kit drops it and the backend
    // sees no stop.
    kit.Stop(voice);
    EXPECT_TRUE(backend->Stops().empty());
}

// Muting does not suppress a play. It is still passed on and recorded, marked with the mute state
// at the time it started.
TEST_F(AudioKitTest, MutedPlaysAreMarked) {
    // The inner braces make one note with default values, not an empty list, which gives a short
    // tone to play.
    kit.RegisterGroup("beep", {SynthesizeTone(std::vector<ToneNote>{{}})});
    kit.SetMuted(true);
    kit.Play("beep");
    kit.SetMuted(false);
    kit.Play("beep");
    ASSERT_EQ(backend->Plays().size(), 2u);
    EXPECT_TRUE(backend->Plays()[0].muted);
    EXPECT_FALSE(backend->Plays()[1].muted);
}

TEST_F(AudioKitTest, RegisteringAGroupAgainReplacesAndReleasesItsClips) {
    PcmBuffer tone = SynthesizeTone(std::vector<ToneNote>{{}});
    EXPECT_TRUE(kit.RegisterGroup("beep", {tone, tone}));
    EXPECT_TRUE(kit.RegisterGroup("beep", {tone}));
    EXPECT_TRUE(log.Contains("registered again", LogLevel::Warning));
    // The first registration brought two clips and the second one. A count of 1 shows that the old
    // two were released.
    EXPECT_EQ(backend->ClipCount(), 1u);
    // A buffer without samples refuses the whole group, so HasGroup stays false below.
    EXPECT_FALSE(kit.RegisterGroup("silence", {PcmBuffer{}}));
    EXPECT_TRUE(log.Contains("Sound group \"silence\": clip 0 is empty", LogLevel::Error));
    EXPECT_FALSE(kit.RegisterGroup("nothing", {}));
    EXPECT_TRUE(log.Contains("Sound group \"nothing\" has no clips", LogLevel::Error));
    EXPECT_FALSE(kit.HasGroup("silence"));
    EXPECT_FALSE(kit.HasGroup("nothing"));
}

TEST_F(AudioKitTest, AToneBecomesAClipOnItsFirstPlay) {
    std::string json = R"({"a": {"clips": [{"tone": [{"freq": 440, "ms": 50}]}]},
                           "b": {"clips": [{"tone": [{"freq": 660, "ms": 50}]}]}})";
    ASSERT_TRUE(kit.RegisterGroupsFromJson(json, kFixtures, "tones.json"));
    // Registering a JSON tone keeps just its notes; the samples are made when it is first played.
    EXPECT_EQ(backend->ClipCount(), 0u);
    Voice first = kit.Play("a");
    Voice second = kit.Play("a");
    EXPECT_TRUE(first.IsValid());
    EXPECT_TRUE(second.IsValid());
    // The second play reuses the clip made by the first, and "b" has not been played, so it adds
    // nothing.
    EXPECT_EQ(backend->ClipCount(), 1u);
    EXPECT_EQ(backend->Plays()[0].clip, backend->Plays()[1].clip);
    // Registered again before it ever played: nothing of the old group reaches the backend.
    ASSERT_TRUE(kit.RegisterGroupsFromJson(R"({"b": {"clips": [{"tone": [{"freq": 880, "ms": 50}]}]}})", kFixtures,
                                           "tones.json"));
    EXPECT_EQ(backend->ClipCount(), 1u);
    EXPECT_TRUE(kit.Play("b").IsValid());
    // One clip for "a" and one for the new "b".
    EXPECT_EQ(backend->ClipCount(), 2u);
}

// Each tone is at most a minute, but many of them would take minutes of the main thread and
// gigabytes; past the budget a tone is refused, and a replaced group gives its share back.
TEST_F(AudioKitTest, SynthesizedTonesTogetherStayWithinTheirBudget) {
    // Builds twelve groups, t0 to t11, with one tone of 60 seconds each. Frequency 0 is a rest,
    // but its samples take up as much of the budget as a sounding note.
    std::string groups = "{";
    for (int i = 0; i < 12; ++i)
        groups += (i ? "," : "") + fmt::format(R"("t{0}": {{"clips": [{{"tone": [{{"freq": 0, "ms": 60000}}]}}]}})", i);
    ASSERT_TRUE(kit.RegisterGroupsFromJson(groups + "}", kFixtures, "tones.json"));
    // Ten tones, 600 seconds together, fit; the eleventh, t10, does not. Registering the groups
    // cost nothing, as the budget is charged on the first play.
    for (int i = 0; i < 10; ++i) EXPECT_TRUE(kit.Play(fmt::format("t{0}", i)).IsValid()) << i;
    EXPECT_FALSE(kit.Play("t10").IsValid());
    EXPECT_TRUE(log.Contains("A tone of 60000 ms is not played"));
    // Replacing t0 frees its 60 seconds, and the new 10 ms tone has not been played yet. That
    // leaves nine long tones, so t11 fits as the tenth.
    ASSERT_TRUE(kit.RegisterGroupsFromJson(R"({"t0": {"clips": [{"tone": [{"freq": 0, "ms": 10}]}]}})", kFixtures,
                                           "tones.json"));
    EXPECT_TRUE(kit.Play("t11").IsValid());
}

TEST_F(AudioKitTest, BadContentIsLoggedAndTheGoodGroupsStay) {
    struct Case {
        std::string group;  // JSON of the bad group, next to a good one
        std::string error;
    };
    // Each error fragment names the clip or note by its index from 0. In the case with two notes
    // of 40000 ms, each is within the limit and their sum of 80 seconds is not, so the limit holds
    // for the whole tone.
    const Case cases[] = {
        {R"({"clips": []})", R"(group "bad": a group must be an object with a non-empty "clips" array)"},
        {R"({"clips": [{"tone": [], "file": "x.wav"}]})", R"(clip 0: a clip must be an object with either)"},
        {R"({"clips": [{"file": "missing.wav"}]})", "clip 0: tests/engine/audio/fixtures/missing.wav: "},
        {R"({"clips": [{"file": "../AudioKitTest.cpp"}]})", R"(clip 0: "file" ../AudioKitTest.cpp is outside)"},
        {R"({"clips": [{"file": "/etc/passwd"}]})", R"(clip 0: "file" /etc/passwd is outside)"},
        {R"({"clips": [{"tone": [{"freq": 440, "ms": 50, "wave": "noise"}]}]})", R"(note 0: "wave" must be sine)"},
        {R"({"clips": [{"tone": [{"freq": -3, "ms": 50}]}]})", R"(note 0: "freq" must be a number from 0 to 20000)"},
        {R"({"clips": [{"tone": [{"freq": 440}]}]})", R"(note 0: "ms" is missing)"},
        {R"({"clips": [{"tone": [{"freq": 440, "ms": 40000}, {"freq": 440, "ms": 40000}]}]})",
         "longer than 60 seconds"},
        {R"({"clips": [{"tone": [{"freq": 440, "ms": 50}]}], "loop": "yes"})", R"("loop" must be true or false)"},
    };
    for (const Case& c : cases) {
        // A new kit and a cleared log for each case keep groups and messages of one case out of
        // the next.
        AudioKit local(std::make_unique<RecordingAudioBackend>());
        log.Clear();
        std::string json = R"({"ok": {"clips": [{"tone": [{"freq": 440, "ms": 50}]}]}, "bad": )" + c.group + "}";
        // The result is false as soon as one group is bad, even though the good one has been
        // registered.
        EXPECT_FALSE(local.RegisterGroupsFromJson(json, kFixtures, "level.json"));
        EXPECT_TRUE(local.HasGroup("ok"));
        EXPECT_FALSE(local.HasGroup("bad"));
        // Exactly one error also means that the good group caused none. The ASSERT comes before
        // the text checks, which read the first entry.
        ASSERT_EQ(log.Count(LogLevel::Error), 1u) << c.group;
        EXPECT_TRUE(log.Contains("Sound groups level.json, group \"bad\"")) << log.Entries()[0].text;
        EXPECT_TRUE(log.Contains(c.error)) << log.Entries()[0].text;
    }
}

TEST_F(AudioKitTest, UnreadableGroupsTextNamesWhereItFailed) {
    EXPECT_FALSE(kit.RegisterGroupsFromJson("{\"a\": {\n  \"clips\": [}", kFixtures, "level.json"));
    EXPECT_TRUE(log.Contains("Sound groups level.json: [json.exception.parse_error.101] parse error at line 2"))
        << log.Entries()[0].text;
    log.Clear();
    // An array is valid JSON, so this gets past the parser and is refused for its shape.
    EXPECT_FALSE(kit.RegisterGroupsFromJson("[]", kFixtures, "list.json"));
    EXPECT_TRUE(log.Contains("Sound groups list.json: the top level must be an object"));
    log.Clear();
    EXPECT_FALSE(kit.RegisterGroupsFromFile(kFixtures / "absent.json"));
    EXPECT_TRUE(log.Contains("Cannot read the sound groups file tests/engine/audio/fixtures/absent.json"));
}

}  // namespace
