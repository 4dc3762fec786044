/*
 * Checks how configuration values read as typed values, and how a fetch replaces them with rows
 * from a sheet on the local server. MakeConfig builds the chain: an asset with cached rows, a
 * repository made from it, and the config that owns the repository. The cached values can be read
 * before a fetch. A successful fetch swaps them for the sheet's rows, while a failed one completes
 * and leaves them in place.
 */
#include "data/services/RemoteConfig.h"

#include "data/services/GoogleSheetConfigData.h"
#include "data/sheet/RSDAsset.h"
#include "engine/core/Component.h"
#include "tests/common/EngineFixture.h"
#include "tests/common/LoopbackServer.h"

namespace {

using Engine::LogLevel;
using namespace Kestra::RemoteConfig;

// Every typed read of one text; the readings that fail give the default with one warning each.
TEST(ConfigValueTest, ReadsTextAsTheAskedTypeOrTheDefault) {
    struct Case {
        std::optional<std::string> text;
        float asFloat;
        double asDouble;
        int64_t asLong;
        int32_t asInt;
        bool asBoolean;
        // Counts the failed readings among the five typed ones; String is expected to give the
        // text back without a warning.
        size_t warnings;
    };
    // "1.5" reads as float and double but not as long, int or boolean, hence 3 warnings.
    // "9000000000" fits a 64-bit integer but not a 32-bit one, so Int and Boolean fail and give 2.
    // "true" fails the four number readings.
    const Case cases[] = {
        {"1.5", 1.5f, 1.5, 0, 0, false, 3},
        {"-3", -3, -3, -3, -3, false, 1},
        {" +42 ", 42, 42, 42, 42, false, 1},
        {"9000000000", 9e9f, 9e9, 9'000'000'000, 0, false, 2},
        {"true", 0, 0, 0, 0, true, 4},
        {"FaLsE", 0, 0, 0, 0, false, 4},
        {"TRUE", 0, 0, 0, 0, true, 4},
        {"1.5x", 0, 0, 0, 0, false, 5},
        {"", 0, 0, 0, 0, false, 5},
        {std::nullopt, 0, 0, 0, 0, false, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.value_or("(none)"));
        // A fresh capture for each case starts the warning count at zero.
        Engine::LogCapture log;
        GoogleSheetConfigValue value("key", c.text);
        EXPECT_EQ(value.String(), c.text);
        EXPECT_EQ(value.Float(), c.asFloat);
        EXPECT_EQ(value.Double(), c.asDouble);
        EXPECT_EQ(value.Long(), c.asLong);
        EXPECT_EQ(value.Int(), c.asInt);
        EXPECT_EQ(value.Boolean(), c.asBoolean);
        EXPECT_EQ(log.Count(LogLevel::Warning), c.warnings);
    }
}

struct Owner : Engine::ComponentOf<Owner> {};

class RemoteConfigTest : public Testing::EngineFixture {
protected:
    // The sheet description in MakeConfig names its row class as text, so the class has to be
    // registered before an asset is built.
    RemoteConfigTest() { GoogleSheetConfigData::Register(); }

    // The configuration asset at `serverURL`, pulling asynchronously when it has an owner.
    void MakeConfig(std::string serverURL, Engine::Component* owner) {
        Kestra::Sheet::RSDAssetSettings settings{
            .name = "RemoteConfig", .serverURL = std::move(serverURL), .spreadsheetId = "quill-test",
            .cachedJsonData = R"({"Config": [{"Id": "ratio", "Value": "1.0"}, {"Id": "old", "Value": "kept"}]})"};
        settings.sheets.emplace_back("Config", "Kestra.RemoteConfig.GoogleSheetConfigData");
        asset = std::make_unique<Kestra::Sheet::RSDAsset>(std::move(settings));
        asset->Init(owner, nullptr);
        config = std::make_unique<SimpleRemoteConfig>(std::make_unique<GoogleSheetConfigRepository>(*asset));
    }

    Engine::Component& NewOwner() { return world().CreateObject("Config owner").AddComponent<Owner>(); }

    void Fetch() {
        Engine::Task<> fetch = config->Fetch();
        Testing::StepUntilAnswered(host, [&] { return fetch.IsCompleted(); });
        // The task succeeds even when the pull behind it failed, so tests have to look at the
        // values to learn the outcome.
        EXPECT_TRUE(fetch.IsSucceeded());
    }

    std::unique_ptr<Kestra::Sheet::RSDAsset> asset;
    std::unique_ptr<SimpleRemoteConfig> config;
};

TEST_F(RemoteConfigTest, AFetchBringsTheSheetsValuesUnderTheSameKeys) {
    MakeConfig(Testing::LoopbackServer::Instance().Url("ok"), &NewOwner());
    EXPECT_EQ(config->GetValue("ratio")->Float(), 1.0f);
    Fetch();
    EXPECT_EQ(config->GetValue("ratio")->Float(), 1.5f);
    EXPECT_EQ(config->GetValue("ratio")->String(), "1.5");
    EXPECT_TRUE(config->GetValue("enabled")->Boolean());
    EXPECT_EQ(config->GetValue("lives")->Int(), -3);
    EXPECT_EQ(config->GetValue("bigNumber")->Long(), 9'000'000'000);
    EXPECT_EQ(config->GetValue("title")->String(), "Quill 2");
    // This key exists only in the cached rows: a fetch replaces the whole set and does not merge
    // into it.
    EXPECT_EQ(config->GetValue("old")->String(), std::nullopt);
}

TEST_F(RemoteConfigTest, AFetchThatFailsOrCannotStartCompletesWithTheOldValues) {
    struct Case {
        const char* name;
        std::string serverURL;
        bool owned;
    };
    Testing::LoopbackServer& server = Testing::LoopbackServer::Instance();
    const Case cases[] = {
        {"server down, asynchronous", Testing::LoopbackServer::ClosedUrl(), true},
        {"server down, blocking", Testing::LoopbackServer::ClosedUrl(), false},
        {"error status", server.Url("status/503"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Built anew for each case, so each starts from the cached values. A null owner selects
        // the blocking pull.
        MakeConfig(c.serverURL, c.owned ? &NewOwner() : nullptr);
        Fetch();
        EXPECT_EQ(config->GetValue("ratio")->String(), "1.0");
        EXPECT_EQ(config->GetValue("old")->String(), "kept");
    }

    // The pull's caller goes away during the download: the pull never reports, the fetch still ends.
    Engine::GameObject& owner = world().CreateObject("Short-lived");
    // The stalled address keeps the download open, so the owner is destroyed while the pull still
    // waits.
    MakeConfig(server.Url("stall"), &owner.AddComponent<Owner>());
    Engine::Task<> stopped = config->Fetch();
    Step(2);
    world().DestroyImmediate(owner);
    // The pull will not report back, so the fetch has to notice by itself that the pull has ended;
    // otherwise the task would stay incomplete.
    Testing::StepUntilAnswered(host, [&] { return stopped.IsCompleted(); });
    EXPECT_EQ(config->GetValue("ratio")->String(), "1.0");
    EXPECT_TRUE(stopped.IsSucceeded());

    // Nothing can start without the caller.
    Fetch();
    // The asset was set up with the owner destroyed above, so this second fetch cannot start a
    // pull, yet it completes as well.
    EXPECT_TRUE(log.Contains("a valid scene component must be passed as caller", LogLevel::Error));
}

TEST_F(RemoteConfigTest, AMissingKeyHasNoTextAndReadsAsDefaults) {
    MakeConfig(Testing::LoopbackServer::Instance().Url("ok"), nullptr);
    // A missing key still gives an object, so callers can read defaults without a null check.
    auto value = config->GetValue("absent");
    EXPECT_EQ(value->String(), std::nullopt);
    EXPECT_EQ(value->Int(), 0);
    EXPECT_FALSE(value->Boolean());
    // Two places warn: the asset when the lookup finds no row, and the value when it is read as a
    // type without having text.
    EXPECT_TRUE(log.Contains("[RSDAsset] GetFromSheet : Cannot to find 'absent' in 'sheet' ...", LogLevel::Warning));
    EXPECT_TRUE(log.Contains("'absent' has no value", LogLevel::Warning));
}

}  // namespace
