// Saves whose file work runs on the writer thread: what they write, when their outcome comes, and
// that a failure there reads as the same failure of a save written at once.
#include "engine/loop/Host.h"
#include "tests/data/saving/SaveTestContext.h"

#include <gtest/gtest.h>

#include <cerrno>

using Engine::LogLevel;
using Kestra::SaveLoad::ConvertibleSaveManager;
using Testing::GameState;

namespace {

class BackgroundSaveTest : public Testing::SaveFixture {
protected:
    BackgroundSaveTest() { Engine::Log::SetEnabled(false); }

    // Outcomes in the order they came, each tagged with its request.
    std::function<void(bool)> Hear(int request) {
        return [this, request](bool written) { heard.emplace_back(request, written); };
    }

    Engine::Host host;
    std::vector<std::pair<int, bool>> heard;
};

TEST_F(BackgroundSaveTest, TheRequestsStateIsWrittenAndItsOutcomeComesAFixedNumberOfFramesLater) {
    context.Play(1, 10);
    const GameState requested = context.state;
    manager.SaveInBackground(Hear(1));
    context.Play(2, 20);  // played on after the request: not in this save

    host.StepFrames(ConvertibleSaveManager::DeliveryFrames - 1);
    EXPECT_TRUE(heard.empty());
    EXPECT_FALSE(log.Contains("Succeed in saving")) << "the outcome's log line comes with the outcome";
    host.Step();
    EXPECT_EQ(heard, (std::vector<std::pair<int, bool>>{{1, true}}));
    EXPECT_TRUE(log.Contains("Succeed in saving game successfully version 0", LogLevel::Line));
    host.StepFrames(ConvertibleSaveManager::DeliveryFrames);
    EXPECT_EQ(heard.size(), 1u);
    EXPECT_EQ(LoadAfterRestart(), requested);
}

// Saves asked for faster than the disk writes them: the newest state stands, every request hears
// in order, and a load (or a save written at once) waits for them first.
TEST_F(BackgroundSaveTest, TheNewestStateWinsAndALoadWaitsForTheSavesBeforeIt) {
    for (int level = 1; level <= 3; ++level) {
        context.Play(level, level * 10);
        manager.SaveInBackground(Hear(level));
    }
    const GameState newest = context.state;
    context.Restart();
    manager.Load();
    EXPECT_EQ(context.state, newest);
    EXPECT_EQ(heard, (std::vector<std::pair<int, bool>>{{1, true}, {2, true}, {3, true}}));

    context.Play(4, 40);
    manager.SaveInBackground(Hear(4));
    context.Play(5, 50);
    const GameState last = context.state;
    manager.Save();
    EXPECT_EQ(heard.back(), (std::pair<int, bool>{4, true})) << "delivered before the save at once";
    host.StepFrames(ConvertibleSaveManager::DeliveryFrames);
    EXPECT_EQ(heard.size(), 4u);
    EXPECT_EQ(LoadAfterRestart(), last);
}

// A failure at any call of the file work logs the same lines, in the same order, as a save written
// at once, and its outcome is false.
TEST_F(BackgroundSaveTest, AFailureOnTheWriterIsReportedAsASaveWrittenAtOnceReportsIt) {
    SaveState(1, 10);  // a live file: the snapshot and the backup have work to do
    context.Play(2, 20);
    const Testing::FaultyFileSystem before = disk;
    for (int call = 1;; ++call) {
        SCOPED_TRACE("failed call " + std::to_string(call));
        auto logOf = [&](bool background) {
            disk = before;
            disk.FailAt(call, EIO);
            log.Clear();
            if (background) {
                manager.SaveInBackground(Hear(call));
                manager.FinishBackgroundSaves();
            } else {
                manager.Save();
            }
            disk.ResetFaults();
            return log.Entries();
        };
        const std::vector<Engine::LogEntry> atOnce = logOf(false);
        const std::vector<Engine::LogEntry> inBackground = logOf(true);
        ASSERT_EQ(inBackground.size(), atOnce.size());
        for (size_t i = 0; i < atOnce.size(); ++i) {
            EXPECT_EQ(inBackground[i].level, atOnce[i].level);
            EXPECT_EQ(inBackground[i].text, atOnce[i].text);
        }
        const bool failed = !log.Contains("Succeed in saving");
        EXPECT_EQ(heard.back(), (std::pair<int, bool>{call, !failed}));
        if (!failed && log.Count(LogLevel::Error) == 0) break;  // past the save's last call
    }
}

TEST_F(BackgroundSaveTest, AManagerThatGoesWithASaveWaitingStillWritesIt) {
    GameState requested;
    {
        ConvertibleSaveManager run(nullptr, store);
        run.AddSaveLoadStrategy(std::make_unique<SaveLoad::GameSaverVer0>(context, store),
                                std::make_unique<SaveLoad::GameLoaderVer0>(context, store));
        for (int level = 1; level <= 2; ++level) {
            context.Play(level, level);
            run.SaveInBackground(Hear(level));
        }
        requested = context.state;
    }
    host.StepFrames(ConvertibleSaveManager::DeliveryFrames);
    EXPECT_TRUE(heard.empty()) << "no outcome after the manager is gone";
    EXPECT_EQ(LoadAfterRestart(), requested);
}

}  // namespace
