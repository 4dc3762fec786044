/*
 * Checks which paths a live FileReadRecorder notes for direct file reads and for packaged
 * resources, including files that do not exist.
 */
#include "engine/assets/ContentPath.h"
#include "engine/assets/PackagedResources.h"
#include "engine/core/FileReads.h"
#include "tests/common/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

namespace fs = std::filesystem;
using Paths = std::vector<fs::path>;

TEST(FileReadRecorderTest, EveryLiveRecorderCollectsEachFileReadOnce) {
    Testing::TempFolder folder;
    // The temp folder may lie behind a symbolic link; resolving it lets the expected paths equal
    // the noted ones.
    const fs::path root = fs::weakly_canonical(folder.Path());
    std::ofstream(root / "a.lua") << "a";
    Engine::ReadTextFile(root / "before.lua");  // no recorder: nothing is noted
    Engine::FileReadRecorder outer;
    Engine::ReadTextFile(root / "a.lua");
    {
        Engine::FileReadRecorder inner;
        // The extra "." is normalised away, so the outer recorder, which has already noted a.lua,
        // still lists it once.
        Engine::ReadBinaryFile(root / "." / "a.lua");
        Engine::ReadTextFile(root / "missing.lua");  // may be written next
        EXPECT_EQ(inner.Files(), (Paths{root / "a.lua", root / "missing.lua"}));
    }
    EXPECT_EQ(outer.Files(), (Paths{root / "a.lua", root / "missing.lua"}));
}

TEST(FileReadRecorderTest, AResourceNotThereYetIsNotedAsTheFileThatWouldHoldIt) {
    Testing::TempFolder folder;
    const fs::path root = fs::weakly_canonical(folder.Path());
    fs::create_directory(root / "modules");
    std::ofstream(root / "modules/here.lua") << "return {}";
    Engine::PackagedResources resources(root);
    Engine::FileReadRecorder reads;
    EXPECT_TRUE(resources.ReadText("modules/here"));
    // A module name without an extension is noted with .lua added, while notes/later.txt below
    // keeps its own, even though its folder is missing.
    EXPECT_FALSE(resources.ReadText("modules/later"));
    EXPECT_FALSE(resources.ReadText("notes/later.txt"));
    EXPECT_EQ(reads.Files(), (Paths{root / "modules/here.lua", root / "modules/later.lua", root / "notes/later.txt"}));
}

}  // namespace
