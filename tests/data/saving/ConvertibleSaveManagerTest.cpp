/*
 * Runs a save manager over an in-memory disk and checks the files left and the lines logged after
 * saves, rollbacks, deliveries, a format conversion and disk errors. The small version 1 format
 * gives the conversion a target besides the game's own version 0. Expected states come from
 * SaveState, which plays and saves. LoadAfterRestart clears the context before it loads, so an
 * equal state can only have come from the files. Tests that reuse the disk or the log clear them
 * between cases.
 */
#include "data/saving/ConvertibleSaveManager.h"

#include "data/saving/SaveSettingsVer0.h"
#include "tests/data/saving/SaveTestContext.h"

#include <gtest/gtest.h>

#include <cerrno>

using Engine::LogLevel;
using Json = nlohmann::json;
using Kestra::SaveLoad::BaseGameLoader;
using Kestra::SaveLoad::BaseGameSaver;
using Testing::TestSaveContext;

namespace {

// A second save format for the conversion: the level and the coins only.
struct SaveRootVer1 : Kestra::SaveLoad::ISaveRoot {
    int32_t Level = 0;
    int32_t Coins = 0;
    int32_t SaveRootVersion() const override { return 1; }
    void FixNullSaveContainers() override {}
    Json ToJson() const override { return {{"Level", Level}, {"Coins", Coins}}; }
};
// The JSON library finds this by argument-dependent lookup, so it must stay in the namespace of
// SaveRootVer1. Both members are required: at() throws on a missing key instead of leaving the
// default.
void from_json(const Json& json, SaveRootVer1& root) {
    root.Level = json.at("Level").get<int32_t>();
    root.Coins = json.at("Coins").get<int32_t>();
}

// One stateless class does both directions, so the saver and the loader can each hold an instance
// of their own.
struct StepsVer1 : Kestra::SaveLoad::ISaveStrategy<SaveRootVer1, TestSaveContext>,
                   Kestra::SaveLoad::ILoadStrategy<SaveRootVer1, TestSaveContext> {
    void Save(int32_t, SaveRootVer1& root, TestSaveContext& context) override {
        root.Level = context.state.player->CurrentLevelId;
        root.Coins = context.state.coins;
    }
    void Load(int32_t, SaveRootVer1& root, TestSaveContext& context, bool) override {
        // Play derives the session count and the play time from the level, as neither is in this
        // format: level 4 gives 5 sessions and 240 seconds.
        context.Play(root.Level, root.Coins);
    }
};

struct SaverVer1 : BaseGameSaver<SaveRootVer1, TestSaveContext> {
    SaverVer1(TestSaveContext& context, Engine::SaveFileStore& store) : BaseGameSaver(context, store) {
        AddSaveStrategy(std::make_shared<StepsVer1>());
    }
    int32_t SaveFileVersion() const override { return 1; }
    // The settings are those of version 0, so the two formats differ in their root and version
    // number alone.
    Engine::SaveSettings SaveGameSettings() const override { return SaveLoad::SaveSettingsVer0::SaveGameSettings(); }
};

struct LoaderVer1 : BaseGameLoader<SaveRootVer1, TestSaveContext> {
    LoaderVer1(TestSaveContext& context, Engine::SaveFileStore& store) : BaseGameLoader(context, store) {
        AddLoadStrategy(std::make_shared<StepsVer1>());
    }
    int32_t SaveFileVersion() const override { return 1; }
    Engine::SaveSettings SaveGameSettings() const override { return SaveLoad::SaveSettingsVer0::SaveGameSettings(); }
};

class ConvertibleSaveManagerTest : public Testing::SaveFixture {
protected:
    // The tests compare this with whole vectors, so an unexpected leftover file fails them, and
    // expected names must be given in the store's order.
    std::vector<std::string> Files() { return store.List(); }
};

TEST_F(ConvertibleSaveManagerTest, AFirstStartCreatesAPlayerAndTheFirstSaveWritesOnlyTheLiveFile) {
    manager.Load();
    EXPECT_TRUE(log.Contains("Create save game version 0", LogLevel::Line));
    // Sound and vibration are off in a default TestPlayer, so finding them on shows that the load
    // set the record.
    EXPECT_EQ(context.state.player, (Testing::TestPlayer{.Sound = true, .Vibration = true}));
    EXPECT_TRUE(Files().empty());

    manager.Save();
    EXPECT_TRUE(log.Contains("Succeed in saving game successfully version 0", LogLevel::Line));
    EXPECT_EQ(Files(), std::vector<std::string>{"Save0"});
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    EXPECT_FALSE(manager.NeedRecoverFromCorruptedSave());
}

TEST_F(ConvertibleSaveManagerTest, ARecoveryFileLeftByAnUnfinishedSaveRollsTheLiveFileBack) {
    Testing::GameState before = SaveState(1, 10);
    // The copy is taken before the second save overwrites Save0. It gets its recovery name only
    // after that save, which would otherwise find a recovery file already there.
    store.Copy("Save0", "Snapshot");
    SaveState(2, 20);
    store.Move("Snapshot", "Save0-Recovery");  // as a save cut short after its write leaves it
    EXPECT_TRUE(manager.NeedRecoverFromCorruptedSave());

    // The rollback prefers the older state, level 1 with 10 coins, to the level 2 save, and uses
    // up the recovery file.
    EXPECT_EQ(LoadAfterRestart(), before);
    EXPECT_EQ(Files(), std::vector<std::string>{"Save0"});
}

TEST_F(ConvertibleSaveManagerTest, ADeliveredSaveReplacesTheLiveOneAndTheOldOneIsKeptUntilItLoads) {
    struct Case {
        const char* name;
        bool live;         // a live save exists
        bool deliveredOk;  // the delivered file decrypts
    };
    for (const Case& c : {Case{"over a live save", true, true}, Case{"for a new player", false, true},
                          Case{"damaged, over a live save", true, false}}) {
        SCOPED_TRACE(c.name);
        // The cases share one disk, so each starts by emptying it.
        for (const std::string& name : Files()) store.Delete(name);
        Testing::GameState delivered = SaveState(5, 50);
        // A delivery is made by renaming a normal save. The move comes before the next SaveState,
        // which would write over Save0.
        store.Move("Save0", "Save0-new");
        // The empty state stands for a new player; it is never the expected result, since the
        // damaged case has a live save.
        Testing::GameState old = c.live ? SaveState(1, 10) : Testing::GameState{};
        if (!c.deliveredOk) store.SaveText("Save0-new", "garbage", {});
        log.Clear();

        Testing::GameState loaded = LoadAfterRestart();
        EXPECT_TRUE(log.Contains("server SaveGame: Save0-new detected. try use loader version 0", LogLevel::Line));
        EXPECT_EQ(loaded, c.deliveredOk ? delivered : old);
        // A good delivery takes the name Save0 and the old save is gone. A damaged one is set
        // aside, and the live save of level 1 with 10 coins is loaded.
        std::vector<std::string> expected{"Save0"};
        if (!c.deliveredOk) expected.push_back("Save0-corrupt");
        EXPECT_EQ(Files(), expected);
    }
}

TEST_F(ConvertibleSaveManagerTest, AnOlderVersionIsConvertedThroughTheGameAndDeleted) {
    Testing::GameState saved = SaveState(4, 40);
    context.Restart();
    Kestra::SaveLoad::ConvertibleSaveManager two(nullptr, store);
    // Version 1 is added first on purpose, so that the check below proves the sorting and not the
    // order of the calls.
    two.AddSaveLoadStrategy(std::make_unique<SaverVer1>(context, store), std::make_unique<LoaderVer1>(context, store));
    two.AddSaveLoadStrategy(std::make_unique<SaveLoad::GameSaverVer0>(context, store),
                            std::make_unique<SaveLoad::GameLoaderVer0>(context, store));
    ASSERT_EQ(two.GetLoader(0)->SaveFileVersion(), 0) << "kept sorted by version";
    // StepsVer1 saves from the context alone, so level 4 and 40 coins can reach Save1 only after
    // the version 0 file was loaded into the game.
    two.Load();
    EXPECT_TRUE(log.Contains("Convert save from 0 to 1", LogLevel::Line));
    EXPECT_EQ(Files(), std::vector<std::string>{"Save1"});
    EXPECT_EQ(context.state.player->CurrentLevelId, saved.player->CurrentLevelId);
    EXPECT_EQ(context.state.coins, 40);
    EXPECT_EQ(Json::parse(two.GetRawFileContent()), Json::parse(R"({"Level": 4, "Coins": 40})"));
}

TEST_F(ConvertibleSaveManagerTest, LookupsAndMissingPartsAreReportedWithoutAnyFileWork) {
    // One pair is registered, so 0 is the only valid index; an index on either side gives null.
    EXPECT_EQ(manager.GetSaver(-1), nullptr);
    EXPECT_EQ(manager.GetSaver(1), nullptr);
    EXPECT_NE(manager.GetLoader(0), nullptr);
    EXPECT_EQ(manager.GetRawFileContent(), "");
    manager.ParseRootToSaveFile(SaveLoad::SaveRootVer0{}, 3);
    EXPECT_TRUE(log.Contains("gameLoader 3 not exist. Cannot parse raw string into save file", LogLevel::Error));

    int completed = 0;
    // The callbacks refer to a local and the count is checked without waiting, which works because
    // both calls complete before they return.
    manager.SaveAsync([&] { ++completed; });
    manager.LoadAsync([&] { ++completed; });
    EXPECT_EQ(completed, 2) << "both run at once and report it";
    // The save above wrote a file; it is removed so that the last check speaks for the empty
    // manager only.
    for (const std::string& name : Files()) store.Delete(name);

    Kestra::SaveLoad::ConvertibleSaveManager empty(nullptr, store);
    empty.Save();
    empty.Load();
    EXPECT_TRUE(log.Contains("Game cannot be saved. There is no game saver. Require at least one", LogLevel::Error));
    EXPECT_TRUE(log.Contains("Game cannot be loaded. There is no game loader. Require at least one", LogLevel::Error));
    EXPECT_TRUE(Files().empty());
}

TEST_F(ConvertibleSaveManagerTest, ARootParsedFromTextIsWrittenAsTheDeliveredSave) {
    std::unique_ptr<Kestra::SaveLoad::ISaveRoot> root;
    ASSERT_TRUE(manager.GetLoader(0)->LoadFromRaw(R"({"PlayerSave": {"CurrentStageId": 6}})", root, false));
    // The root is written under the delivery name and not over the live save, so the next load
    // takes it in like any delivered file.
    manager.ParseRootToSaveFile(*root, 0);
    EXPECT_EQ(Files(), std::vector<std::string>{"Save0-new"});
    EXPECT_EQ(LoadAfterRestart().player->CurrentLevelId, 6);
}

TEST_F(ConvertibleSaveManagerTest, AFullDiskIsNamedInTheMessages) {
    // The live save must exist first, or there would be nothing to snapshot and the call numbers
    // below would not fit.
    SaveState(1, 10);
    struct Case {
        int errorNumber;
        const char* advice;
    };
    for (const Case& c : {Case{ENOSPC, "Cannot create recovery data because of full disk. Please clean up storage!"},
                          Case{EDQUOT, "Cannot create recovery data because of full disk. Please clean up storage!"},
                          Case{EIO, "Cannot create recovery data. Please contact us for support!"}}) {
        log.Clear();
        // Resetting drops the previous fault and restarts the count, so call 3 is counted from
        // this save.
        disk.ResetFaults();
        disk.FailAt(3, c.errorNumber);  // stat recovery, stat live, read live for the snapshot
        manager.Save();
        EXPECT_TRUE(log.Contains(c.advice, LogLevel::Error)) << c.errorNumber;
        // A failed snapshot is reported but does not stop the save.
        EXPECT_TRUE(log.Contains("Succeed in saving game successfully version 0", LogLevel::Line));
    }
    log.Clear();
    disk.ResetFaults();
    disk.FailAt(10, ENOSPC);  // the live file's write, after the snapshot and the backup
    manager.Save();
    EXPECT_TRUE(log.Contains("Save Failed Save0 ", LogLevel::Error));
    EXPECT_TRUE(log.Contains("Cannot load data because of full disk. Please clean up storage!", LogLevel::Error));
    EXPECT_TRUE(log.Contains("Failed to save game version 0", LogLevel::Line));
    // The snapshot outlives the failed write, so the next load can roll back to it.
    EXPECT_TRUE(manager.NeedRecoverFromCorruptedSave());
}

}  // namespace
