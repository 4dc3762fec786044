/*
 * Checks the save store at three levels: files in a real temporary folder, the error codes, and a
 * simulated file system that can lose links, fail a call or cut the power. Values go in as JSON
 * under an identifier and come back through Load, while LoadText with plain settings shows the
 * stored bytes. That raw view is how the tests look at encrypted files and plant damaged ones.
 */
#include "engine/storage/SaveFileStore.h"

#include "tests/common/Damage.h"
#include "tests/common/FaultyFileSystem.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>

using Engine::CorruptSaveError;
using Engine::IoError;
using Engine::SaveFileStore;
using Engine::SaveSettings;
using Json = nlohmann::json;
namespace fs = std::filesystem;

namespace {

// The pass phrase has 32 characters; a five-character one is rejected in a test below.
const SaveSettings encrypted{.encrypt = true, .passPhrase = "0123456789ABCDEF0123456789ABCDEF"};
const SaveSettings plain{};

fs::path MakeFolder() {
    std::string pattern = (fs::temp_directory_path() / "quill-saves-XXXXXX").string();
    return ::mkdtemp(pattern.data());
}

class SaveFileStoreTest : public ::testing::Test {
protected:
    ~SaveFileStoreTest() override { fs::remove_all(folder); }

    // Must be declared before the store, whose initializer reads it; members are initialized in
    // declaration order.
    fs::path folder = MakeFolder();
    SaveFileStore store{{.folder = folder}};
};

TEST_F(SaveFileStoreTest, FilesRoundTripAndAreManagedByIdentifier) {
    Json value = {{"PlayerSave", {{"CurrentStageId", 2}, {"lastTimePlayGame", "12/18/2026 07:05"}}}};
    store.Save("Save0", value, encrypted);
    store.Save("Plain", value, plain);
    EXPECT_EQ(store.Load("Save0", encrypted), value);
    EXPECT_EQ(store.Load("Plain", plain), value);
    // Decryption gives back exactly the text that Format produces, not merely equal JSON.
    EXPECT_EQ(store.LoadText("Save0", encrypted), SaveFileStore::Format(value));

    store.Copy("Save0", "Save0-Recovery");
    store.Move("Plain", "Save0-backup");
    // Deleting a missing file is no error, unlike copying, moving or loading one, which is tested
    // below.
    store.Delete("Missing");
    // The order is by character code, so the capital R of "Save0-Recovery" comes before the small
    // b of "Save0-backup".
    EXPECT_EQ(store.List(), (std::vector<std::string>{"Save0", "Save0-Recovery", "Save0-backup"}));
    // The copy opens under its new name with the same pass phrase, so the encryption must not
    // depend on the identifier.
    EXPECT_EQ(store.Load("Save0-Recovery", encrypted), value);
    EXPECT_FALSE(store.Exists("Plain"));
    store.Delete("Save0-backup");
    EXPECT_FALSE(store.Exists("Save0-backup"));

    // The unary plus turns each lambda into a plain function pointer; without it the three have
    // different types and cannot share one list.
    for (auto operation : {+[](SaveFileStore& s) { s.Copy("Missing", "X"); },
                           +[](SaveFileStore& s) { s.Move("Missing", "X"); },
                           +[](SaveFileStore& s) { s.LoadText("Missing", plain); }}) {
        try {
            operation(store);
            ADD_FAILURE() << "a missing source must fail";
        } catch (const IoError& e) {
            EXPECT_EQ(e.ErrorNumber(), ENOENT);
        }
    }
    // A bad identifier throws even from a mere query, so a name cannot reach outside the folder.
    EXPECT_THROW(store.Exists("../Save0"), std::invalid_argument);
    EXPECT_THROW(store.Exists(""), std::invalid_argument);
}

TEST_F(SaveFileStoreTest, EncryptedFilesHideTheirTextAndOpenOnlyWithTheirPassPhrase) {
    store.Save("Save0", {{"Secret", "coin"}}, encrypted);
    // Default settings skip decryption, so this is the file as it lies on disk.
    std::string first = store.LoadText("Save0", {});
    EXPECT_EQ(first.find("coin"), std::string::npos);
    store.Save("Save0", {{"Secret", "coin"}}, encrypted);
    EXPECT_NE(store.LoadText("Save0", {}), first) << "every write has a fresh nonce";

    // The wrong pass phrase has the right length, so it gets past the length check and fails on
    // the content. A phrase of bad length is a caller's mistake and throws invalid_argument
    // instead.
    EXPECT_THROW(store.Load("Save0", {.encrypt = true, .passPhrase = "FEDCBA9876543210FEDCBA9876543210"}),
                 CorruptSaveError);
    store.Save("Plain", {{"Secret", "coin"}}, plain);
    EXPECT_THROW(store.Load("Plain", encrypted), CorruptSaveError);
    EXPECT_THROW(store.Save("Short", {}, {.encrypt = true, .passPhrase = "short"}), std::invalid_argument);
}

TEST_F(SaveFileStoreTest, EveryBitFlipAndTruncationOfAnEncryptedFileIsCorrupt) {
    store.Save("Save0", {{"PlayerSave", {{"CurrentStageId", 1}}}}, encrypted);
    const std::string bytes = store.LoadText("Save0", plain);
    Testing::ForEveryDamage(bytes, [&](const std::string& damaged, const std::string& what) {
        // Plain settings store the damaged bytes unchanged, under another identifier so that the
        // original file stays intact.
        store.SaveText("Damaged", damaged, plain);
        EXPECT_THROW(store.Load("Damaged", encrypted), CorruptSaveError) << what;
    });
}

TEST(IoErrorTest, ResultCodesTellAFullDiskFromOtherFailures) {
    EXPECT_EQ(IoError("write", "f", ENOSPC).ResultCode(), 0x80070070u);
    EXPECT_EQ(IoError("write", "f", EDQUOT).ResultCode(), 0x80070027u);
    EXPECT_EQ(IoError("write", "f", EIO).ResultCode(), 0x80004005u);
    // EHOSTDOWN is 112 on Linux, and 112 is 0x70, the low part of the code expected for ENOSPC.
    // Putting errno straight into the result would report this failure as a full disk.
    EXPECT_EQ(IoError("write", "f", EHOSTDOWN).ResultCode(), 0x80004005u) << "errno 112 is no disk-full code";
}

TEST(SaveFileStoreLinkTest, CopiesAreSeparateFilesWithOrWithoutHardLinks) {
    for (bool links : {true, false}) {
        Testing::FaultyFileSystem disk;
        if (!links) disk.DisableLinks();
        SaveFileStore store({.folder = "/saves", .fileSystem = &disk});
        store.Save("Save0", {{"n", 1}}, plain);
        store.Copy("Save0", "Save0-backup");
        // If Copy made a hard link and this save rewrote the file in place, the backup would
        // change to 2 as well.
        store.Save("Save0", {{"n", 2}}, plain);
        EXPECT_EQ(store.Load("Save0-backup", plain), (Json{{"n", 1}})) << "links " << links;
        EXPECT_EQ(store.Load("Save0", plain), (Json{{"n", 2}}));
    }
}

// Any single failure or power cut during a write leaves the old file or the new one, and no
// temporary file among the identifiers.
TEST(SaveFileStoreFaultTest, AWriteIsAtomicAndDurableAtEveryCall) {
    const Json before = {{"n", 1}}, after = {{"n", 2}};
    for (bool powerCut : {false, true}) {
        // Each pass moves the fault one call later. If a save makes five calls, passes 1 to 5 each
        // hit one of them, and pass 6 meets no fault and ends the loop.
        for (int call = 1;; ++call) {
            Testing::FaultyFileSystem disk;
            SaveFileStore store({.folder = "/saves", .fileSystem = &disk});
            store.Save("Save0", before, encrypted);
            // The fault is armed after the first save, so the old value is in place in each pass.
            disk.ResetFaults();
            powerCut ? disk.CutPowerAt(call) : disk.FailAt(call, EIO);
            bool faulted = false;
            try {
                store.Save("Save0", after, encrypted);
            } catch (const IoError&) {
                faulted = true;
            } catch (const Testing::PowerCut&) {
                faulted = true;
            }
            // Read before the load and the listing below, whose own calls must not count as part
            // of the save.
            int calls = disk.Calls();
            if (powerCut) disk.Reboot();
            disk.ResetFaults();
            Json loaded = store.Load("Save0", encrypted);
            EXPECT_TRUE(loaded == before || loaded == after) << "call " << call << " power cut " << powerCut;
            // A save that returned normally has promised the new value, so the old one is no
            // longer acceptable, even after the reboot.
            if (!faulted) {
                EXPECT_EQ(loaded, after);
            }
            EXPECT_EQ(store.List(), std::vector<std::string>{"Save0"});
            if (call > calls) break;
        }
    }
}

}  // namespace
