/*
 * Plays the hero skeleton's animations and checks the pose and the completion calls that result.
 * SetAnimation puts an entry on a track, Update moves its time on and reports completions, and
 * Apply writes the keyed values into the skeleton, so a pose shows nothing new before Apply. Tests
 * of timing read the track entry alone and never apply it.
 */
#include "engine/skeleton/AnimationState.h"

#include "engine/skeleton/Skeleton.h"
#include "tests/engine/skeleton/SkeletonTestData.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace Engine;

namespace {

class AnimationStateTest : public testing::Test {
protected:
    // Comes first because the skeleton and the state below are both built from it.
    std::shared_ptr<const SkeletonData> data = Testing::LoadHero();
    Skeleton skeleton{data};
    AnimationState state{data};

    // Plays from the start to `seconds` and poses the skeleton there.
    void PoseAt(std::string_view animation, float seconds, bool loop = false) {
        // Setting the animation again restarts it at zero, so the times in a table are absolute
        // and do not add up from case to case.
        state.SetAnimation(0, animation, loop);
        state.Update(seconds);
        state.Apply(skeleton);
        skeleton.UpdateWorldTransform();
    }
    float Rotation(std::string_view bone) { return skeleton.FindBone(bone)->rotation; }
};

TEST_F(AnimationStateTest, LinearKeysInterpolateRelativeToTheSetupPose) {
    // The setup pose holds 90 degrees and the keys add up to 90 more over one second: at 0.25 s
    // that is 90 + 22.5 = 112.5. At 3 s, past the end, the last key holds.
    struct Case {
        float time, rotation;
    } cases[] = {{0, 90}, {0.25f, 112.5f}, {0.5f, 135}, {1, 180}, {3, 180}};
    for (Case c : cases) {
        PoseAt("swing", c.time);
        EXPECT_NEAR(Rotation("mid"), c.rotation, 1e-3f) << "at " << c.time;
    }
}

TEST_F(AnimationStateTest, SteppedKeysHoldUntilTheNextKey) {
    // 0.49 and 0.5 sit on either side of a key, so any blending between keys would show.
    struct Case {
        float time, x;
    } cases[] = {{0, 1}, {0.49f, 1}, {0.5f, 2}, {0.9f, 2}};
    for (Case c : cases) {
        PoseAt("swing", c.time);
        EXPECT_FLOAT_EQ(skeleton.FindBone("tip")->position.x, c.x) << "at " << c.time;
    }
}

TEST_F(AnimationStateTest, ScaleKeysMultiplyTheSetupScale) {
    PoseAt("grow", 1);
    // The setup scale is 2 on both axes and the keys at 1 s are 1.5 and 2, giving 3 and 4.
    EXPECT_FLOAT_EQ(skeleton.FindBone("root")->scale.x, 2 * 1.5f);
    EXPECT_FLOAT_EQ(skeleton.FindBone("root")->scale.y, 2 * 2.0f);
}

TEST_F(AnimationStateTest, AttachmentKeysKeepTheSetupAttachmentBeforeTheFirstKey) {
    // No key has been reached at 0.1 s, so the setup attachment shows. A key may also hold no
    // attachment, which hides the slot from 0.5 s on.
    struct Case {
        float time;
        const char* attachment;  // null: hidden
    } cases[] = {{0.1f, "face"}, {0.25f, "frown"}, {0.4f, "frown"}, {0.5f, nullptr}, {2, nullptr}};
    for (Case c : cases) {
        PoseAt("blink", c.time);
        const Attachment* shown = skeleton.FindSlot("head")->attachment;
        if (c.attachment) {
            ASSERT_NE(shown, nullptr) << "at " << c.time;
            EXPECT_EQ(shown->name, c.attachment) << "at " << c.time;
        } else {
            EXPECT_EQ(shown, nullptr) << "at " << c.time;
        }
    }
}

TEST_F(AnimationStateTest, ColourKeysReplaceTheSlotColour) {
    PoseAt("blink", 0.5f);
    EXPECT_EQ(skeleton.FindSlot("head")->color, (Color{0.5f, 0.5f, 0.5f, 0.5f}));
}

TEST_F(AnimationStateTest, LoopingWrapsAndCompletesEveryLoop) {
    TrackEntry& entry = state.SetAnimation(0, "swing", true);
    int completions = 0;
    entry.OnComplete = [&](TrackEntry&) { ++completions; };
    EXPECT_FLOAT_EQ(entry.Duration(), 1);
    state.Update(0.75f);
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(entry.IsComplete());
    // 0.75 + 0.5 = 1.25 passes the end of the 1 s loop once and leaves 0.25 into the next round.
    state.Update(0.5f);
    EXPECT_EQ(completions, 1);
    EXPECT_NEAR(entry.AnimationTime(), 0.25f, 1e-6f);
    state.Update(1);
    EXPECT_EQ(completions, 2);
}

TEST_F(AnimationStateTest, NonLoopingHoldsTheEndAndCompletesOnce) {
    TrackEntry& entry = state.SetAnimation(0, "grow", false);
    int completions = 0;
    entry.OnComplete = [&](TrackEntry&) { ++completions; };
    EXPECT_FLOAT_EQ(entry.Duration(), 2);
    state.Update(1.99f);
    EXPECT_EQ(completions, 0);
    state.Update(0.01f);
    // 1.99 + 0.01 reaches the duration of 2; the 5 s after that must not complete the entry a
    // second time.
    state.Update(5);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(entry.IsComplete());
    EXPECT_FLOAT_EQ(entry.AnimationTime(), 2);
}

TEST_F(AnimationStateTest, UnknownAnimationThrowsNamingItAndTheSkeletonAndKeepsTheTrack) {
    state.SetAnimation(0, "swing", true);
    try {
        state.SetAnimation(0, "fly", true);
        FAIL() << "expected SkeletonError";
    } catch (const SkeletonError& error) {
        EXPECT_THAT(error.what(), testing::HasSubstr("\"fly\""));
        EXPECT_THAT(error.what(), testing::HasSubstr("hero.json"));
    }
    // The failed call must leave the track untouched, so the animation set before it is still
    // current.
    ASSERT_NE(state.GetCurrent(0), nullptr);
    EXPECT_EQ(state.GetCurrent(0)->AnimationName(), "swing");
}

TEST_F(AnimationStateTest, ReplacingAnAnimationReturnsWhatItKeyedToTheSetupPose) {
    PoseAt("swing", 0.5f);
    // "grow" keys neither "mid" nor "tip", so values left by "swing" (135 degrees and x 2) would
    // stay unless applying returned them to the setup pose.
    PoseAt("grow", 0.5f);
    EXPECT_FLOAT_EQ(Rotation("mid"), 90);
    EXPECT_FLOAT_EQ(skeleton.FindBone("tip")->position.x, 1);
    state.ClearTrack(0);
    // With no animation left on the track, applying still has to undo the scale that "grow" had
    // set.
    state.Apply(skeleton);
    EXPECT_FLOAT_EQ(skeleton.FindBone("root")->scale.x, 2);
}

TEST_F(AnimationStateTest, HigherTracksOverrideLowerOnesAndStoppingThemUncoversThem) {
    state.SetAnimation(0, "swing", false);
    state.Update(0.5f);
    // Set after the update, so track 1 is at time 0 while track 0 is at 0.5 s, and both key the
    // same bone.
    state.SetAnimation(1, "swing", false);
    state.Apply(skeleton);
    EXPECT_FLOAT_EQ(Rotation("mid"), 90);  // track 1 at its start
    state.ClearTrack(1);
    state.Apply(skeleton);
    EXPECT_FLOAT_EQ(Rotation("mid"), 135);  // track 0 at 0.5 s
}

TEST_F(AnimationStateTest, ACompletionListenerMayReplaceItsOwnEntry) {
    TrackEntry& first = state.SetAnimation(0, "swing", false);
    Weak<TrackEntry> watched(first);
    // Replaces the entry whose own callback is running. `first` must not be used after the update;
    // the weak reference shows that the entry is gone.
    first.OnComplete = [&](TrackEntry&) { state.SetAnimation(0, "grow", true); };
    state.Update(1);
    EXPECT_FALSE(watched);
    ASSERT_NE(state.GetCurrent(0), nullptr);
    EXPECT_EQ(state.GetCurrent(0)->AnimationName(), "grow");
}

TEST_F(AnimationStateTest, ACopyKeepsThePlaybackButNotTheListeners) {
    TrackEntry& entry = state.SetAnimation(0, "swing", true);
    int completions = 0;
    entry.OnComplete = [&](TrackEntry&) { ++completions; };
    state.Update(0.5f);
    AnimationState copy = state;
    EXPECT_DOUBLE_EQ(copy.GetCurrent(0)->TrackTime(), 0.5);
    // The copy has entries of its own, so advancing it does not move the original.
    EXPECT_NE(copy.GetCurrent(0), state.GetCurrent(0));
    // Takes the copy from 0.5 to 1.5 s, past the end of a loop, which would raise the count if the
    // listener had been copied too.
    copy.Update(1);
    EXPECT_EQ(completions, 0);
}

TEST_F(AnimationStateTest, NegativeTrackIsAProgrammingError) {
    EXPECT_THROW(state.SetAnimation(-1, "swing", true), std::out_of_range);
}

}  // namespace
