#include "engine/app/BuildInfo.h"

#include <gtest/gtest.h>

#include <cctype>

namespace {

TEST(BuildInfo, VersionLineNamesTheProgramAndAVersion) {
    const std::string line = Engine::VersionLine("quill-tool");
    ASSERT_TRUE(line.starts_with("quill-tool "));
    EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(line[std::string("quill-tool ").size()]))) << line;
}

TEST(BuildInfo, ContentOutsideAnInstallIsTheWorkingDirectorysContentFolder) {
    // The test executable sits in the build tree's bin/, which has no share/quill beside it.
    EXPECT_EQ(Engine::DefaultContentRoot(), std::filesystem::path("content"));
}

}  // namespace
