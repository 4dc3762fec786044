/*
 * Checks that resource text is found by a path relative to one folder, and that a path leading out
 * of that folder is refused. The two kinds of failure both return nullopt; the log tells them
 * apart, since a missing resource stays quiet while a refused path leaves a warning.
 */
#include "engine/assets/PackagedResources.h"

#include "tests/common/EngineFixture.h"
#include "tests/engine/assets/AssetTestTypes.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>

namespace Testing {
namespace {

class PackagedResourcesTest : public EngineFixture {
protected:
    Engine::PackagedResources resources{std::filesystem::path(assetFixtures) / "resources"};
};

TEST_F(PackagedResourcesTest, ReadsByPathWithOrWithoutExtension) {
    EXPECT_EQ(resources.ReadText("modules/util"), "local M = {}\nreturn M\n");
    EXPECT_EQ(resources.ReadText("modules/util.lua"), "local M = {}\nreturn M\n");
    EXPECT_EQ(resources.ReadText("config/keys"), "key=value\n");
    EXPECT_EQ(resources.ReadText("modules/missing"), std::nullopt);
    EXPECT_EQ(resources.ReadText("modules"), std::nullopt);  // a folder is no resource
    // The missing file and the folder above were ordinary misses, so neither may have logged a
    // warning.
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 0u);
}

class ResourcePathRefused : public PackagedResourcesTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(ResourcePathRefused, IsRefusedWithAWarning) {
    EXPECT_EQ(resources.ReadText(GetParam()), std::nullopt);
    EXPECT_TRUE(log.Contains("Refused resource path", Engine::LogLevel::Warning));
}

// The third path starts inside the folder and then climbs out. The last one holds a zero byte, so
// its length is given: 12 characters, the zero and 4 more make 17, where a plain literal would be
// cut off at "modules/util".
INSTANTIATE_TEST_SUITE_P(Paths, ResourcePathRefused,
                         ::testing::Values("../catalog.json", "../catalog", "modules/../../catalog.json", "/etc/passwd",
                                           "", std::string("modules/util\0.lua", 17)));

TEST_F(PackagedResourcesTest, SymbolicLinkOutOfTheFolderIsRefused) {
    namespace fs = std::filesystem;
    // The process id keeps test processes that run at the same time out of each other's folders.
    fs::path root = fs::temp_directory_path() / ("quill-resources-" + std::to_string(::getpid()));
    fs::create_directories(root / "resources");
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // link is read.
    std::ofstream(root / "secret.txt") << "secret";
    fs::create_symlink(root / "secret.txt", root / "resources" / "link.txt");
    Engine::PackagedResources linked(root / "resources");
    // The name "link" has nothing suspicious in it and matches link.txt inside the folder; the
    // refusal has to come from where the link leads.
    EXPECT_EQ(linked.ReadText("link"), std::nullopt);
    EXPECT_TRUE(log.Contains("Refused resource path 'link'", Engine::LogLevel::Warning));
    // This removes the link itself and does not follow it. The checks above are EXPECTs, so the
    // cleanup is reached even when one fails.
    fs::remove_all(root);
}

}  // namespace
}  // namespace Testing
