/*
 * Checks the preference store against real files in a temporary folder. Most tests follow one
 * path: a store is opened on a file, changed, then saved or destroyed, and what it left is read
 * back by a second store or as raw bytes. The fixture owns the folder and a log capture, so a test
 * can also tell which operations report an error. The last test swaps environment variables to see
 * which data directory is chosen.
 */
#include "engine/storage/Preferences.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>

using Engine::LogCapture;
using Engine::LogLevel;
using Engine::Preferences;
namespace fs = std::filesystem;

namespace {

// Gives an empty string for a file that cannot be opened as well as for an empty one, so a test
// that must tell them apart also checks existence.
std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Write(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

// Sets or unsets an environment variable for the scope of a test.
class ScopedEnv {
public:
    // Copies the old value before changing anything, since the pointer from getenv may dangle
    // after setenv. The name is kept as a bare pointer and must outlive the object, which string
    // literals do.
    ScopedEnv(const char* name, std::optional<std::string> value) : _name(name) {
        if (const char* old = std::getenv(name)) _old = old;
        value ? ::setenv(name, value->c_str(), 1) : ::unsetenv(name);
    }
    ~ScopedEnv() { _old ? ::setenv(_name, _old->c_str(), 1) : ::unsetenv(_name); }

private:
    const char* _name;
    std::optional<std::string> _old;
};

class PreferencesTest : public ::testing::Test {
protected:
    PreferencesTest() {
        std::string pattern = (fs::temp_directory_path() / "quill-prefs-XXXXXX").string();
        // mkdtemp overwrites the six X's in place, hence the mutable string rather than a
        // temporary's c_str().
        folder = ::mkdtemp(pattern.data());
        file = folder / "preferences.json";
        Engine::Log::SetEnabled(false);
    }
    // Stores local to a test body are gone by now, so their write on destruction happens while the
    // folder still exists.
    ~PreferencesTest() override { fs::remove_all(folder); }

    fs::path folder, file;
    LogCapture log;
};

TEST_F(PreferencesTest, ValuesSurviveSaveAndReopen) {
    {
        // The inner scope destroys this store before the second one opens the file, so the values
        // below come from disk.
        Preferences prefs(file);
        prefs.SetInt("isAppRated", 1);
        prefs.SetFloat("volume", 0.1f);
        prefs.SetString("name", "Zoë");
        EXPECT_TRUE(prefs.Save());
    }
    Preferences prefs(file);
    EXPECT_EQ(prefs.GetInt("isAppRated"), 1);
    EXPECT_EQ(prefs.GetFloat("volume"), 0.1f);
    EXPECT_EQ(prefs.GetString("name"), "Zoë");
    // Pins the short form 0.1 rather than the digits of the float widened to double. The newline
    // directly after it also needs "volume" to be the last entry, with no comma behind it.
    EXPECT_NE(Read(file).find("\"volume\": 0.1\n"), std::string::npos) << Read(file);
    EXPECT_EQ(log.Entries().size(), 0u);
}

// Conversion goes one way: an int reads as a float, but a float does not read as an int, and the
// string "7" is not parsed as a number.
TEST_F(PreferencesTest, GettersFallBackForMissingKeysAndOtherTypes) {
    Preferences prefs(file);
    prefs.SetInt("count", 3);
    prefs.SetFloat("ratio", 0.5f);
    prefs.SetString("text", "7");
    EXPECT_EQ(prefs.GetInt("missing", -1), -1);
    EXPECT_EQ(prefs.GetInt("ratio", -1), -1);
    EXPECT_EQ(prefs.GetInt("text", -1), -1);
    EXPECT_EQ(prefs.GetString("count", "none"), "none");
    EXPECT_EQ(prefs.GetFloat("count"), 3.0f) << "an int reads as a float";
    EXPECT_EQ(prefs.GetFloat("text", 2.0f), 2.0f);
}

TEST_F(PreferencesTest, DeletionsAreSavedAndUnsavedChangesAreWrittenOnDestruction) {
    {
        Preferences prefs(file);
        prefs.SetInt("a", 1);
        prefs.SetInt("b", 2);
        prefs.SetInt("c", 3);
        prefs.DeleteKey("b");
        // Deleting an absent key must neither fail nor disturb the others.
        prefs.DeleteKey("never set");
        EXPECT_FALSE(prefs.HasKey("b"));
    }  // not saved explicitly
    {
        Preferences prefs(file);
        EXPECT_TRUE(prefs.HasKey("a"));
        EXPECT_FALSE(prefs.HasKey("b"));
        EXPECT_TRUE(prefs.HasKey("c"));
        // This store is not saved explicitly either, so the emptied state reaches the file through
        // the destructor.
        prefs.DeleteAll();
    }
    Preferences prefs(file);
    EXPECT_FALSE(prefs.HasKey("a"));
    EXPECT_FALSE(prefs.HasKey("c"));
}

TEST_F(PreferencesTest, SaveLeavesNoTemporaryFileBehind) {
    Preferences prefs(file);
    prefs.SetInt("a", 1);
    ASSERT_TRUE(prefs.Save());
    // The second save replaces an existing file, a different case from creating the first one.
    prefs.SetInt("a", 2);
    ASSERT_TRUE(prefs.Save());
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder)) files.push_back(entry.path().filename());
    EXPECT_EQ(files, std::vector<fs::path>{"preferences.json"});
}

TEST_F(PreferencesTest, FailedSaveIsLoggedAndKeepsTheValues) {
    // A regular file stands where a folder is needed, so the save fails whatever the user's
    // permissions; a read-only folder would not stop root.
    Write(folder / "not-a-folder", "");
    Preferences prefs(folder / "not-a-folder" / "preferences.json");
    prefs.SetInt("a", 1);
    EXPECT_FALSE(prefs.Save());
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains("not-a-folder/preferences.json", LogLevel::Error));
    EXPECT_EQ(prefs.GetInt("a"), 1);
}

TEST_F(PreferencesTest, CorruptedFileIsLoggedKeptAsideAndTheStoreStartsEmpty) {
    // In order: cut-off JSON, an empty file, a root that is no object, two value types the store
    // does not hold, and an integer above the 32-bit limit of 2147483647.
    for (std::string text : {"{\"a\": 1", "", "[1, 2]", "{\"a\": [1]}", "{\"a\": true}", "{\"a\": 99999999999}"}) {
        log.Clear();
        // Clears the copy set aside by the previous pass, so the last check cannot succeed on an
        // old file.
        fs::remove(folder / "preferences.json.corrupt");
        Write(file, text);
        Preferences prefs(file);
        EXPECT_FALSE(prefs.HasKey("a")) << text;
        ASSERT_EQ(log.Entries().size(), 1u) << text;
        EXPECT_EQ(log.Entries()[0].level, LogLevel::Error);
        EXPECT_NE(log.Entries()[0].text.find(file.string()), std::string::npos) << log.Entries()[0].text;
        EXPECT_FALSE(fs::exists(file)) << text;
        EXPECT_EQ(Read(folder / "preferences.json.corrupt"), text);
    }
}

TEST(PreferencesDataDirectoryTest, FollowsTheEnvironment) {
    std::string pattern = (fs::temp_directory_path() / "quill-home-XXXXXX").string();
    fs::path root = ::mkdtemp(pattern.data());
    struct Case {
        std::optional<std::string> own, xdg;
        fs::path expected;
    };
    // The first variable wins and is used as it stands, while the XDG folder gets "quill"
    // appended. An empty value counts as unset and a relative XDG path is ignored, so the third
    // case falls back to HOME just like the fourth.
    Case cases[] = {
        {(root / "own").string(), (root / "xdg").string(), root / "own"},
        {std::nullopt, (root / "xdg").string(), root / "xdg" / "quill"},
        {"", "relative/xdg", root / "home" / ".local" / "share" / "quill"},
        {std::nullopt, std::nullopt, root / "home" / ".local" / "share" / "quill"},
    };
    ScopedEnv home("HOME", (root / "home").string());
    for (const Case& c : cases) {
        // Both variables are restored at the end of each pass, before the next case sets its own.
        ScopedEnv own("QUILL_DATA_DIR", c.own);
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        EXPECT_EQ(Preferences::DataDirectory(), c.expected);
        // The test creates none of these folders, so the call above must have made them.
        EXPECT_TRUE(fs::is_directory(c.expected));
    }
    fs::remove_all(root);
}

}  // namespace
