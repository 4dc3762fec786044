/*
 * Checks how a raw error text is split into file, line and message, with script chunk names turned
 * back into paths an author can open.
 */
#include "game/player/ErrorOverlay.h"
#include "tests/common/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using Game::Player::DescribeError;
using Game::Player::ErrorText;

TEST(ErrorOverlayTest, AScriptErrorIsShownAtTheFileTheAuthorEdits) {
    Testing::TempFolder resources;
    std::filesystem::create_directories(resources.Path() / "modules");
    // Only this module exists on disk, so `modules/gone` below has no file to be resolved to and
    // keeps its module name.
    std::ofstream(resources.Path() / "modules/story.lua") << "return {}\n";
    const std::string story = (resources.Path() / "modules/story.lua").generic_string();
    struct Case {
        const char* reason;
        ErrorText shown;
        const char* place;
    };
    for (const Case& c : {
             // The chunk name `Stage` stands for the level, so the path given to DescribeError
             // replaces it.
             Case{"script error: Stage:12: attempt to call a nil value (global 'walk')",
                  {"levels/one.lua", 12, "attempt to call a nil value (global 'walk')"},
                  "levels/one.lua, line 12"},
             Case{"script error: modules/story:3: bad argument #1 to 'Say'", {story, 3, "bad argument #1 to 'Say'"},
                  ""},
             Case{"script error: modules/gone:3: boom", {"modules/gone", 3, "boom"}, "modules/gone, line 3"},
             Case{"no outcome within 300 seconds", {"", 0, "no outcome within 300 seconds"}, ""},
         }) {
        SCOPED_TRACE(c.reason);
        ErrorText shown = DescribeError(c.reason, "levels/one.lua", resources.Path());
        EXPECT_EQ(shown.file, c.shown.file);
        EXPECT_EQ(shown.line, c.shown.line);
        EXPECT_EQ(shown.message, c.shown.message);
        // An empty place means it is not compared: the story module's path changes with the
        // temporary folder.
        if (*c.place) {
            EXPECT_EQ(shown.Place(), c.place);
        }
    }
}

}  // namespace
