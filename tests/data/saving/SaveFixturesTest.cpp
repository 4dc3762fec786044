// Save files written by this version, committed once: they must load in every later version.
#include "tests/data/saving/SaveTestContext.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Reads in binary mode because the text is compared byte for byte; a file that cannot be opened
// gives an empty string.
std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The path is relative, so the tests must run from the directory that holds "tests".
const fs::path fixtures = "tests/fixtures/saves";

TEST(SaveFixturesTest, VersionZeroFilesLoadForever) {
    Testing::TestSaveContext context;
    Engine::SaveFileStore store({.folder = fixtures / "version0"});
    SaveLoad::GameLoaderVer0 loader(context, store);

    ASSERT_TRUE(loader.Load("Save0"));
    EXPECT_EQ(context.state.player, (Testing::TestPlayer{.CurrentLevelId = 2, .SessionCount = 5, .Sound = true,
                                                         .PlaySecs = 1260}));
    EXPECT_EQ(context.state.coins, 150);

    const std::string plain = Read(fixtures / "version0.json");
    EXPECT_EQ(loader.GetRawFileText("Save0"), plain);
    std::unique_ptr<Kestra::SaveLoad::ISaveRoot> root;
    ASSERT_TRUE(loader.LoadFromRaw(plain, root, false));
    EXPECT_EQ(dynamic_cast<SaveLoad::SaveRootVer0&>(*root).PlayerSave->lastTimePlayGame, "12/18/2026 07:05");
    // Parsing and writing again must give the same bytes, so a member renamed, added or dropped,
    // or a change of layout, fails here even when the file still loads.
    EXPECT_EQ(Engine::SaveFileStore::Format(root->ToJson()), plain);
}

}  // namespace
