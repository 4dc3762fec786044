/*
 * Pulls sheets from a local server into an asset and checks what becomes of its rows, its cached
 * text and the completion callback. An asset with an owner downloads over several frames, while
 * one without blocks, and two of the tests run both ways. The two flags of a pull act separately:
 * the first decides whether the downloaded text is kept, the second whether it replaces the rows.
 * Pull starts one and steps frames until the callback has stored its result.
 */
#include "data/sheet/RSDAsset.h"
#include "data/sheet/RSDFetchRequest.h"
#include "engine/core/Component.h"
#include "engine/tasks/RoutineScheduler.h"
#include "tests/common/EngineFixture.h"
#include "tests/common/LoopbackServer.h"
#include "tests/data/sheet/SheetTesting.h"

#include <optional>

namespace {

using Engine::LogLevel;
using Kestra::Sheet::RSDAsset;
using Kestra::Sheet::RSDAssetSettings;
using Testing::LevelRow;
using Testing::LoopbackServer;

// Adds nothing of its own; the tests need a component whose life bounds an asynchronous pull.
struct Owner : Engine::ComponentOf<Owner> {};

// Differs from the server's sheets so that old and new rows can be told apart: "Level 1" has Count
// 3 here and 30 there, and "Level 2" is missing there.
constexpr const char* CachedSheets = R"({
  "Levels": [ { "Id": "Level 1", "Count": 3 }, { "Id": "Level 2", "Count": 7 } ],
  "Texts": [ { "Id": "hello", "English": "Hello" } ]
})";

class RSDAssetPullTest : public Testing::EngineFixture {
protected:
    // Assets name their row classes as text, so the classes are registered before a test builds
    // one.
    RSDAssetPullTest() { Testing::RegisterSheetRows(); }

    // An asset of the test spreadsheet at `serverURL`, pulling asynchronously when `owned`.
    std::unique_ptr<RSDAsset> MakeAsset(std::string serverURL, bool owned, Engine::Web::WebRequestSettings web = {}) {
        RSDAssetSettings settings{.name = "Pulled", .serverURL = std::move(serverURL), .spreadsheetId = "quill-test",
                                  .cachedJsonData = CachedSheets, .request = web};
        settings.sheets.emplace_back("Levels", "Testing.LevelRow");
        settings.sheets.emplace_back("Texts", "Testing.TextRow");
        auto asset = std::make_unique<RSDAsset>(std::move(settings));
        // Init also turns the cached text into rows, which are the previous rows that a failed
        // pull must leave alone.
        asset->Init(owned ? &world().CreateObject("Owner").AddComponent<Owner>() : nullptr, nullptr);
        return asset;
    }

    // Pulls and steps frames until the pull completes; the frames stepped, or -1 for none.
    int Pull(RSDAsset& asset, bool cache, bool deserialize) {
        // A result left from an earlier pull would end the wait below at once.
        completed.reset();
        started = asset.PullData(cache, deserialize, [this](bool success) { completed = success; });
        return Testing::StepUntilAnswered(host, [this] { return completed.has_value(); });
    }

    void ExpectPreviousRows(const RSDAsset& asset) {
        ASSERT_NE(asset.GetFromSheet<LevelRow>("Level 2"), nullptr);
        EXPECT_EQ(asset.GetFromSheet<LevelRow>("Level 1")->Count, 3);
        EXPECT_EQ(asset.GetSheet<LevelRow>().size(), 2u);
        // The text is checked along with the rows, because a failed pull that was asked to cache
        // must not overwrite it either.
        EXPECT_EQ(asset.CachedJsonData(), CachedSheets);
    }

    std::optional<bool> completed;
    bool started = false;
};

TEST_F(RSDAssetPullTest, ASuccessfulPullReplacesTheRowsAndKeepsTheCachedText) {
    for (bool owned : {true, false}) {
        SCOPED_TRACE(owned ? "asynchronous" : "blocking");
        auto asset = MakeAsset(LoopbackServer::Instance().Url("ok"), owned);
        Pull(*asset, false, true);
        EXPECT_TRUE(started);
        EXPECT_EQ(completed, true);
        EXPECT_EQ(asset->GetFromSheet<LevelRow>("Level 1")->Count, 30);
        EXPECT_EQ(asset->GetFromSheet<LevelRow>("Level 4")->Stars, (std::vector<int>{1, 2}));
        // A row absent from the downloaded sheet is gone: a pull replaces rows and does not merge
        // them.
        EXPECT_EQ(asset->GetFromSheet<LevelRow>("Level 2"), nullptr);
        EXPECT_EQ(asset->GetFromSheet<Testing::TextRow>("hello")->Vietnamese, "Xin chào lại");
        // The pull was told not to cache, so the text still describes the old rows although the
        // new ones are loaded.
        EXPECT_EQ(asset->CachedJsonData(), CachedSheets);
    }
    EXPECT_TRUE(log.Contains("[RSDAsset] PullData : Do not cache, Deserialize", LogLevel::Line));
    EXPECT_TRUE(log.Contains("[RSDFetchRequestAsync] complete ", LogLevel::Line));
    EXPECT_TRUE(log.Contains("FetchSheet complete", LogLevel::Line));
}

TEST_F(RSDAssetPullTest, PullAndCacheKeepsTheTextAndLeavesTheRows) {
    auto asset = MakeAsset(LoopbackServer::Instance().Url("ok"), true);
    Pull(*asset, true, false);
    EXPECT_EQ(completed, true);
    EXPECT_NE(asset->CachedJsonData().find("Level 4"), std::string::npos);
    // The new text is held but not read into rows, so "Level 2" from the old text is still found.
    EXPECT_NE(asset->GetFromSheet<LevelRow>("Level 2"), nullptr);
    EXPECT_TRUE(log.Contains("[RSDAsset] PullData : Cache, Do not deserialize", LogLevel::Line));
}

struct FailedPull {
    const char* name;
    std::string serverURL;
    // The two ways of pulling can word the same failure differently: the stall is "Timeout" here
    // and "timed out" in the blocking pull.
    std::string asyncError;  // in the error lines of the asynchronous pull
    std::string syncError;   // in the blocking pull's "Server returned" line
    double timeoutSeconds = 10;  // only the stall waits for it; the others fail before, however loaded the machine
};

TEST_F(RSDAssetPullTest, AFailedPullCompletesWithFalseAndKeepsTheRows) {
    LoopbackServer& server = LoopbackServer::Instance();
    // Parts of messages are enough for a match; "onnect" leaves out the first letter so that
    // either case of it fits.
    const FailedPull cases[] = {
        {"server down", LoopbackServer::ClosedUrl(), "onnect", "onnect"},
        {"404", server.Url("status/404"), "HTTP error 404", "HTTP error 404"},
        {"500", server.Url("status/500"), "HTTP error 500", "HTTP error 500"},
        {"unknown sheet", server.Url("ok") + "missing/", "HTTP error 404", "HTTP error 404"},
        {"garbage", server.Url("garbage"), "not sheet JSON", "not sheet JSON"},
        {"over the cap", server.Url("big"), "longer than the limit of 1048576 bytes", "longer than the limit"},
        {"redirect loop", server.Url("loop"), "redirects", "redirects"},
        {"stall", server.Url("stall"), "Timeout", "timed out", 0.3},
    };
    for (const FailedPull& failure : cases) {
        for (bool owned : {true, false}) {
            SCOPED_TRACE(std::string(failure.name) + (owned ? ", asynchronous" : ", blocking"));
            // Without this, an error line from an earlier case could satisfy the check of a later
            // one.
            log.Clear();
            // The cap of 1u << 20 is 1048576 bytes, the number that the expected message for the
            // oversized answer names.
            auto asset =
                MakeAsset(failure.serverURL, owned, {.timeoutSeconds = failure.timeoutSeconds, .maxBodyBytes = 1u << 20});
            // Both flags are set, so a failure has the chance to spoil the text as well as the
            // rows.
            Pull(*asset, true, true);
            EXPECT_EQ(completed, false);
            EXPECT_TRUE(log.Contains(owned ? failure.asyncError : failure.syncError, LogLevel::Error));
            ExpectPreviousRows(*asset);
        }
    }
}

TEST_F(RSDAssetPullTest, TheFrameLoopRunsWhileAStalledServerIsAwaited) {
    auto asset = MakeAsset(LoopbackServer::Instance().Url("stall"), true, {.timeoutSeconds = 0.3});
    int64_t before = Engine::Time::FrameCount();
    int frames = Pull(*asset, false, true);
    EXPECT_TRUE(started);
    EXPECT_GT(frames, 1);
    // The engine's frame count must grow by exactly the frames stepped, which shows that the wait
    // was spread over the loop and did not block inside PullData.
    EXPECT_EQ(Engine::Time::FrameCount() - before, frames);
    EXPECT_TRUE(log.Contains("Timeout", LogLevel::Error));
    EXPECT_EQ(completed, false);
}

TEST_F(RSDAssetPullTest, ADownloadWhoseAssetOrOwnerIsGoneEndsWithoutCallingBack) {
    auto asset = MakeAsset(LoopbackServer::Instance().Url("stall"), true, {.timeoutSeconds = 0.3});
    asset->PullData([this](bool success) { completed = success; });
    asset.reset();
    // With the asset gone the test waits for the routine to end, however many frames that takes,
    // as the download may run on to its timeout.
    Testing::StepUntilAnswered(host, [this] { return host.Routines().Count() == 0; });

    // Made without an owner and then initialized again with one, because the test needs to hold
    // the object that it destroys.
    auto other = MakeAsset(LoopbackServer::Instance().Url("stall"), false);
    Engine::GameObject& owner = world().CreateObject("Short-lived");
    other->Init(&owner.AddComponent<Owner>(), nullptr);
    other->PullData([this](bool success) { completed = success; });
    world().DestroyImmediate(owner);
    // When the owner is destroyed a few frames are enough; this request has no short timeout to
    // wait for.
    Step(3);
    EXPECT_EQ(host.Routines().Count(), 0u);
    // Both callbacks write to this same member, so its staying empty covers the two abandoned
    // downloads.
    EXPECT_FALSE(completed.has_value());
    EXPECT_FALSE(other->PullData({}));  // no caller left: the pull cannot start
    EXPECT_TRUE(log.Contains("a valid scene component must be passed as caller", LogLevel::Error));
}

}  // namespace
