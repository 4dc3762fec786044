/*
 * Plays bursts of ParticleSystem by stepping the engine's time and checks their length, their
 * finish callback, the box used for culling and the repeatability of a seed. Make creates a burst
 * of twelve particles that live for one second; a Recorder given to Draw collects the corners it
 * submits.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/core/World.h"
#include "engine/time/Time.h"
#include "tests/common/EngineFixture.h"

#include <optional>
#include <vector>

namespace {

using Engine::MeshSink;
using Engine::MeshSubmission;
using Engine::ParticleSystem;
using Engine::Vec2;

// Positions add up over all submissions, so each drawing that is compared needs a new recorder.
struct Recorder : MeshSink {
    std::vector<Vec2> positions;
    void Submit(const MeshSubmission& mesh) override {
        for (const auto& v : mesh.vertices) positions.push_back(v.position);
    }
};

class ParticleSystemTest : public Testing::EngineFixture {
protected:
    // Every system made here adds to the same counter, so a test with two bursts counts the
    // finishes of both.
    ParticleSystem& Make() {
        auto& system = world().CreateObject("burst").AddComponent<ParticleSystem>();
        system.Settings().count = 12;
        system.Settings().duration = 0.5f;
        system.Settings().lifetime = 1;
        system.SetOnFinished([this] { ++finished; });
        return system;
    }
    int finished = 0;
};

TEST_F(ParticleSystemTest, ABurstPlaysOnceAndReportsItFinished) {
    auto& system = Make();
    Step();
    EXPECT_TRUE(system.IsPlaying());
    EXPECT_EQ(system.ParticleCount(), 12u);
    EXPECT_FLOAT_EQ(system.Duration(), 1);  // the particles outlive the nominal duration
    StepSeconds(0.9);
    EXPECT_TRUE(system.IsPlaying());
    // The total passes the one-second lifetime only now, after 0.9 seconds had left the burst
    // playing.
    StepSeconds(0.2);
    EXPECT_FALSE(system.IsPlaying());
    EXPECT_EQ(system.ParticleCount(), 0u);
    EXPECT_EQ(finished, 1);
    StepSeconds(2);
    EXPECT_EQ(finished, 1);

    // Playing again after the end starts a whole new burst with its own callback.
    system.Play();
    StepSeconds(1.1);
    EXPECT_EQ(finished, 2);
}

// The render pass leaves out a burst whose box is off the screen: the box holds every corner the
// burst draws, as its particles fly, grow or shrink.
TEST_F(ParticleSystemTest, TheCullBoxHoldsEveryCornerDrawn) {
    auto& system = Make();
    system.Settings().sizeStart = 0.05f, system.Settings().sizeEnd = 0.6f;
    // Eight rounds of seven steps. The burst must still be alive in the last one, or the check for
    // drawn corners fails.
    for (int frame = 0; frame < 50; frame += 7) {
        Step(7);
        Recorder recorder;
        system.Draw(recorder);
        std::optional<Engine::Box2> box = system.CullBox();
        ASSERT_TRUE(box);
        ASSERT_FALSE(recorder.positions.empty());
        for (Vec2 p : recorder.positions)
            ASSERT_TRUE(p.x >= box->low.x && p.x <= box->high.x && p.y >= box->low.y && p.y <= box->high.y)
                << "frame " << frame << ": " << p.x << "," << p.y;
    }
}

TEST_F(ParticleSystemTest, UnscaledTimeKeepsPlayingWhileTheGameIsFrozen) {
    auto& scaled = Make();
    auto& unscaled = Make();
    unscaled.Settings().unscaledTime = true;
    Step();
    // The first step has started both bursts. From here only unscaled time advances, so the single
    // finish belongs to the second burst.
    Engine::Time::SetTimeScale(0);
    StepSeconds(2);
    EXPECT_TRUE(scaled.IsPlaying());
    EXPECT_FALSE(unscaled.IsPlaying());
    EXPECT_EQ(finished, 1);
}

TEST_F(ParticleSystemTest, TheSameSeedReplaysTheSameFlight) {
    auto& a = Make();
    auto& b = Make();
    StepSeconds(0.3);
    Recorder first, second;
    a.Draw(first);
    b.Draw(second);
    ASSERT_FALSE(first.positions.empty());
    EXPECT_EQ(first.positions, second.positions);
    // Both are then started again and stepped equally, which leaves the seed as the only
    // difference between the two flights.
    b.Settings().seed = 2;
    b.Play();
    a.Play();
    StepSeconds(0.3);
    Recorder third, fourth;
    a.Draw(third);
    b.Draw(fourth);
    EXPECT_NE(third.positions, fourth.positions);
}

}  // namespace
