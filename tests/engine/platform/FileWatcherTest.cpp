/*
 * Exercises Engine::FileWatcher on real files in a temporary folder. The fixture writes three
 * files and watches two; the tests then save, rename, remove or touch files and compare the paths
 * Changes returns. Changes hands a change over once, while Wait only tells that one is pending, so
 * Wait is asked first. The last test makes its own watcher with a clock it moves by hand, so the
 * quiet time passes without sleeping.
 */
#include "engine/platform/FileWatcher.h"
#include "tests/common/TempFolder.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

namespace {

namespace fs = std::filesystem;
using Paths = std::vector<fs::path>;

// The stream is a temporary that closes at the end of the statement, so the text is in the file
// before the watcher is asked.
void Write(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::trunc) << text; }

class FileWatcherTest : public ::testing::Test {
protected:
    FileWatcherTest() {
        fs::create_directory(Root() / "sub");
        // The files are written before Watch is called, so their creation is not among the changes
        // the tests expect. other.lua is left unwatched on purpose.
        for (const char* name : {"level.lua", "other.lua", "sub/sprite.png"}) Write(Root() / name, "one");
        watcher.Watch({Root() / "level.lua", Root() / "sub/sprite.png"});
    }
    // Resolved like the paths the watcher reports (the temporary folder may sit behind a link).
    fs::path Root() const { return fs::weakly_canonical(folder.Path()); }

    // Declared before the watcher so that it is destroyed after it: the watched folder still
    // exists while the watcher shuts down.
    Testing::TempFolder folder;
    Engine::FileWatcher watcher;
};

TEST_F(FileWatcherTest, ReportsEachWayOfSavingAWatchedFileOnce) {
    struct Case {
        const char* how;
        std::function<void(const fs::path&)> save;
    };
    // Renaming over the file or removing and rewriting it leaves a different file under the same
    // path, so a watcher tied to the old file itself would miss it. The touch passes null times,
    // which sets them to the present without altering the content.
    const Case cases[] = {
        {"in place", [](const fs::path& file) { Write(file, "two"); }},
        {"twice in place", [](const fs::path& file) { Write(file, "two"), Write(file, "three"); }},
        {"written aside and renamed over",
         [](const fs::path& file) {
             Write(file.string() + ".swp", "two");
             fs::rename(file.string() + ".swp", file);
         }},
        {"removed and written anew",
         [](const fs::path& file) {
             fs::remove(file);
             Write(file, "two");
         }},
        {"touched", [](const fs::path& file) { ::utimensat(AT_FDCWD, file.c_str(), nullptr, 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        c.save(Root() / "sub/sprite.png");
        EXPECT_TRUE(watcher.Wait(std::chrono::milliseconds(0)));
        EXPECT_EQ(watcher.Changes(), Paths{Root() / "sub/sprite.png"});
        EXPECT_EQ(watcher.Changes(), Paths{});
    }
}

TEST_F(FileWatcherTest, OtherFilesInTheSameFolderAreNotChanges) {
    Write(Root() / "other.lua", "two");
    // The name begins with a watched name, so names have to match whole.
    Write(Root() / "level.lua.swp", "two");
    fs::remove(Root() / "level.lua.swp");
    EXPECT_EQ(watcher.Changes(), Paths{});
    EXPECT_FALSE(watcher.Wait(std::chrono::milliseconds(0)));
}

TEST_F(FileWatcherTest, AChangedSetWatchesOnlyItsFilesAndKeepsWhatItsFilesSaw) {
    Write(Root() / "level.lua", "two");
    Write(Root() / "sub/sprite.png", "two");
    // The sprite's folder is dropped; a change to the level seen before the switch still counts.
    watcher.Watch({Root() / "level.lua", Root() / "other.lua", Root() / "missing/none.lua"});
    Write(Root() / "other.lua", "two");
    Write(Root() / "sub/sprite.png", "three");
    // Both writes to the sprite are absent, even the one made before the switch, and the missing
    // folder in the new list does no harm.
    EXPECT_EQ(watcher.Changes(), (Paths{Root() / "level.lua", Root() / "other.lua"}));
}

// An editor that empties the file, writes it and sets its mode a little later: one save, told
// once the files have been quiet for the quiet time (from when the watcher looked, every frame).
TEST_F(FileWatcherTest, ChangesAreToldOnceTheFilesHaveBeenQuietForTheQuietTime) {
    using std::chrono::milliseconds;
    // Captured by reference below, so it must outlive the watcher; time moves only where the test
    // adds to it.
    std::chrono::steady_clock::time_point now;
    Engine::FileWatcher quiet({.quiet = milliseconds(100), .now = [&] { return now; }});
    quiet.Watch({Root() / "level.lua"});
    Write(Root() / "level.lua", "");
    EXPECT_EQ(quiet.Changes(), Paths{});
    now += milliseconds(60);
    Write(Root() / "level.lua", "two");
    EXPECT_EQ(quiet.Changes(), Paths{});
    now += milliseconds(60);
    ::chmod((Root() / "level.lua").c_str(), 0644);
    EXPECT_EQ(quiet.Changes(), Paths{});
    // The mode change was noticed at 120 ms and started the quiet time again, so at 219 ms only 99
    // have passed and the save is told at 220.
    now += milliseconds(99);
    EXPECT_EQ(quiet.Changes(), Paths{}) << "the last step was 99 ms ago";
    // Wait already answers true while Changes still holds the change back.
    EXPECT_TRUE(quiet.Wait(milliseconds(0)));
    now += milliseconds(1);
    EXPECT_EQ(quiet.Changes(), Paths{Root() / "level.lua"});
    EXPECT_EQ(quiet.Changes(), Paths{});
}

}  // namespace
