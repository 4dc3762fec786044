#include "engine/assets/ContentPath.h"
#include "engine/core/FileReads.h"
#include "tests/common/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

namespace fs = std::filesystem;
using Paths = std::vector<fs::path>;

TEST(FileReadRecorderTest, EveryLiveRecorderCollectsEachFileReadOnce) {
    Testing::TempFolder folder;
    const fs::path root = fs::weakly_canonical(folder.Path());
    std::ofstream(root / "a.lua") << "a";
    Engine::ReadTextFile(root / "before.lua");  // no recorder: nothing is noted
    Engine::FileReadRecorder outer;
    Engine::ReadTextFile(root / "a.lua");
    {
        Engine::FileReadRecorder inner;
        Engine::ReadBinaryFile(root / "." / "a.lua");
        Engine::ReadTextFile(root / "missing.lua");  // may be written next
        EXPECT_EQ(inner.Files(), (Paths{root / "a.lua", root / "missing.lua"}));
    }
    EXPECT_EQ(outer.Files(), (Paths{root / "a.lua", root / "missing.lua"}));
}

}  // namespace
