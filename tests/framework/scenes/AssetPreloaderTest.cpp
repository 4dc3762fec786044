/*
 * Drives the preloader that a scene uses to gather its assets before it starts. Assets are
 * requested under ids, a routine loads them over several frames, and they are then read back by
 * type and id. Tests run that routine on the host and step until it reports done. An id belongs to
 * one request at a time, whatever its type, until Clear forgets it.
 */
#include "engine/tasks/RoutineScheduler.h"
#include "framework/scenes/AssetPreloader.h"
#include "tests/framework/scenes/SceneTestTypes.h"

#include <gmock/gmock.h>

namespace Testing {
namespace {

using Engine::LogLevel;
using Engine::TextAsset;
using Kestra::SceneManagement::AssetPreloader;
using ::testing::ElementsAre;

class AssetPreloaderTest : public SceneFlowFixture {
protected:
    // Starts the routine and allows it 100 frames. A failed assertion leaves only this helper, so
    // the calling test goes on.
    void Load() {
        host.Routines().Run(preloader.LoadingProcessSynchronous());
        ASSERT_TRUE(host.StepUntil([&] { return preloader.IsDone(); }, 100));
    }

    AssetPreloader preloader;
};

TEST_F(AssetPreloaderTest, IdsAreUniqueAcrossTypes) {
    preloader.Request<TextAsset>("hero", "One");
    // The later request is dropped and the earlier one stays, though their types differ.
    preloader.Request<Engine::GameObject>("hero", "FadeIn");
    EXPECT_TRUE(log.Contains("Duplicate resource request id hero with path FadeIn", LogLevel::Warning));
    Load();
    EXPECT_TRUE(preloader.HasRequest<TextAsset>("hero"));
    EXPECT_FALSE(preloader.HasRequest<Engine::GameObject>("hero"));
}

TEST_F(AssetPreloaderTest, ProgressCountsLoadedRequestsAndDoneFollowsAFrameLater) {
    for (const char* name : {"One", "Two", "Three"}) preloader.Request<TextAsset>(name, name);
    host.Routines().Run(preloader.LoadingProcessSynchronous());
    std::vector<float> progress;
    // Starts at -1 so that the frame in which progress reaches 1 counts as 0. The loop ends on the
    // frame that reports done, one later, which leaves 1.
    int framesFromFullToDone = -1;
    while (!preloader.IsDone()) {
        Step();
        // Keeps only changes of the value, so frames spent waiting don't show in the list.
        if (progress.empty() || progress.back() != preloader.Progress()) progress.push_back(preloader.Progress());
        if (preloader.Progress() == 1) ++framesFromFullToDone;
    }
    EXPECT_THAT(progress, ElementsAre(1.0f / 3, 2.0f / 3, 1.0f));
    EXPECT_EQ(framesFromFullToDone, 1);
    // This asks about requests still waiting to be loaded, and after the run none are left.
    EXPECT_FALSE(preloader.HasAnyRequest());
    EXPECT_EQ(preloader.GetAsset<TextAsset>("Three")->Text(), "three\n");
}

TEST_F(AssetPreloaderTest, RequestCountsOnlyOnceItsAssetHasArrived) {
    preloader.Request<TextAsset>("one", "One");
    // HasRequest means that the asset can be read, not that someone has asked for it.
    EXPECT_FALSE(preloader.HasRequest<TextAsset>("one"));
    EXPECT_FALSE(preloader.HasRequest<TextAsset>(""));
    Load();
    EXPECT_TRUE(preloader.HasRequest<TextAsset>("one"));
}

TEST_F(AssetPreloaderTest, FailedLoadIsLoggedWithTheRequestAndStillCounts) {
    preloader.Request<TextAsset>("ghost", "Nowhere");
    preloader.Request<TextAsset>("one", "One");
    Load();
    EXPECT_TRUE(
        log.Contains("Asset preloading failed. Please ensure resource path is correct "
                     "<b>--- Asset preloading request ---</b>\n<b>Asset Id:</b> ghost\n"
                     "<b>Asset Type:</b> Engine::TextAsset\n<b>Asset Path:</b> Nowhere\n",
                     LogLevel::Error));
    // The failed request counts as finished, so progress gets to 2 of 2 and a missing asset can't
    // hold a scene up for good.
    EXPECT_EQ(preloader.Progress(), 1);
    EXPECT_EQ(preloader.GetAsset<TextAsset>("ghost"), nullptr);
    EXPECT_TRUE(log.Contains("There is no preloaded asset with id ghost", LogLevel::Error));
    EXPECT_NE(preloader.GetAsset<TextAsset>("one"), nullptr);
}

TEST_F(AssetPreloaderTest, AssetOfATypeNeverRequestedIsALoggedError) {
    // A type with no requests at all gets a different message from an unknown id within a known
    // type.
    EXPECT_EQ(preloader.GetAsset<Engine::SpriteAsset>("dot"), nullptr);
    EXPECT_TRUE(log.Contains("There is no preloaded asset of type Engine::SpriteAsset", LogLevel::Error));
}

TEST_F(AssetPreloaderTest, ClearReleasesTheAssetsAndForgetsTheIds) {
    preloader.Request<TextAsset>("one", "One");
    Load();
    EXPECT_TRUE(catalog.IsLoaded("One"));
    preloader.Clear();
    EXPECT_FALSE(catalog.IsLoaded("One"));
    EXPECT_FALSE(preloader.HasRequest<TextAsset>("one"));
    // The same id again would log a duplicate warning if Clear had left it behind.
    preloader.Request<TextAsset>("one", "One");
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
}

TEST_F(AssetPreloaderTest, AddedAssetIsReadableAndTakesItsId) {
    TextAsset mine("mine");
    // The asset is readable at once, with no routine run, and stays the caller's own object: the
    // pointer read back is the same one.
    preloader.AddAsset<TextAsset>("mine", mine);
    EXPECT_TRUE(preloader.HasRequest<TextAsset>("mine"));
    EXPECT_EQ(preloader.GetAsset<TextAsset>("mine"), &mine);
    preloader.Request<TextAsset>("mine", "One");
    EXPECT_TRUE(log.Contains("Duplicate resource request id mine", LogLevel::Warning));
    // The refused request was not queued.
    EXPECT_FALSE(preloader.HasAnyRequest());
}

TEST_F(AssetPreloaderTest, WithoutRequestsTheRoutineIsDoneAtOnce) {
    // Run carries the routine to its end here without a frame. Progress stays 0, so IsDone is the
    // one to wait on.
    host.Routines().Run(preloader.LoadingProcessSynchronous());
    EXPECT_TRUE(preloader.IsDone());
    EXPECT_EQ(preloader.Progress(), 0);
}

}  // namespace
}  // namespace Testing
