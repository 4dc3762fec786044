#pragma once
// A fresh headless engine per test: virtual clock (1/60 s per frame), a log capture, and helpers
// to step frames.
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/loop/Host.h"

#include <gtest/gtest.h>

namespace Testing {

class EngineFixture : public ::testing::Test {
protected:
    EngineFixture();

    Engine::Host host;
    Engine::LogCapture log;

    Engine::World& world() { return host.GetWorld(); }
    void Step(int frames = 1) { host.StepFrames(frames); }
    void StepSeconds(double seconds) { host.StepSeconds(seconds); }
};

}  // namespace Testing
