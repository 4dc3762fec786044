/*
 * Feeds a frame pacer a scripted run of frames and checks the interval it chooses after each one.
 */
#include "engine/app/FramePace.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Frame {
    bool shown, changed;
    double seconds;  // the pace after it
    bool slowed;
};

TEST(FramePaceTest, AStillOrHiddenWindowStepsSlowerAndAnyChangeBringsTheFullRateBack) {
    Engine::FramePace pace({.framesPerSecond = 60, .stillFramesPerSecond = 15, .hiddenFramesPerSecond = 5, .stillFrames = 2});
    // With stillFrames = 2, the first unchanged frame keeps 1/60 and the second drops to 1/15.
    // Hidden frames get 1/5 even when marked as changed. A window shown again without a change
    // goes straight to 1/15, with no new wait for two still frames, and the next change restores
    // 1/60.
    const std::vector<Frame> frames = {
        {true, true, 1.0 / 60, false},   {true, false, 1.0 / 60, false},  // one still frame is no pause
        {true, false, 1.0 / 15, true},   {true, false, 1.0 / 15, true},   {true, true, 1.0 / 60, false},
        {false, false, 1.0 / 5, true},   {false, true, 1.0 / 5, true},   // hidden: nothing is seen to change
        {true, false, 1.0 / 15, true},   {true, true, 1.0 / 60, false},
    };
    for (size_t i = 0; i < frames.size(); ++i) {
        EXPECT_DOUBLE_EQ(pace.After(frames[i].shown, frames[i].changed), frames[i].seconds) << "frame " << i;
        EXPECT_EQ(pace.Slowed(), frames[i].slowed) << "frame " << i;
    }
}

}  // namespace
