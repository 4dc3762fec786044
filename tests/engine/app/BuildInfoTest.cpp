/*
 * Checks the version line printed for a program and the choice of the default content folder.
 */
#include "engine/app/BuildInfo.h"

#include <gtest/gtest.h>

#include <cctype>

namespace {

TEST(BuildInfo, VersionLineNamesTheProgramAndAVersion) {
    const std::string line = Engine::VersionLine("quill-tool");
    ASSERT_TRUE(line.starts_with("quill-tool "));
    // The character right after the program name must be a digit. The cast matters because isdigit
    // is undefined for negative char values.
    EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(line[std::string("quill-tool ").size()]))) << line;
}

// The test executable sits in the build tree's bin/, which has no share/quill beside it.
TEST(BuildInfo, ContentOutsideAnInstallIsTheWorkingDirectorysElseTheSourceTreesContentFolder) {
    EXPECT_EQ(Engine::DefaultContentRoot(), std::filesystem::path("content"));
    // Made absolute before the working directory changes, as a relative path would then resolve
    // elsewhere.
    const std::filesystem::path sources = std::filesystem::absolute("content");
    const std::filesystem::path started = std::filesystem::current_path();
    std::filesystem::current_path(std::filesystem::temp_directory_path());
    const std::filesystem::path elsewhere = Engine::DefaultContentRoot();
    // The working directory belongs to the whole process, so it is restored before anything else
    // uses a relative path.
    std::filesystem::current_path(started);
    std::error_code error;
    EXPECT_TRUE(std::filesystem::equivalent(elsewhere, sources, error)) << elsewhere;
}

}  // namespace
