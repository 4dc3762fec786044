/*
 * Feeds keyword configurations to the code from an in-memory map in place of real resources. The
 * fixture installs a resolver that looks paths up in the map and counts the lookups, so a test can
 * tell a kept configuration from one read again. A test must fill the map before the Config call
 * that should see the entry, and relies on starting with no configuration held.
 */
#include "data/services/KeywordsConfig.h"

#include "data/texts/LocalizationKeys.h"
#include "tests/common/EngineFixture.h"

#include <gmock/gmock.h>

#include <map>

namespace {

using namespace Kestra::Inspector;
using Engine::LogLevel;
using ::testing::ElementsAre;

class KeywordsConfigTest : public Testing::EngineFixture {
protected:
    KeywordsConfigTest() {
        KeywordsConfig::SetResolver([this](std::string_view path) -> std::optional<std::string> {
            ++reads;
            auto it = resources.find(std::string(path));
            return it == resources.end() ? std::nullopt : std::optional(it->second);
        });
    }
    // The resolver captures this, so it must be taken out before the fixture goes away.
    ~KeywordsConfigTest() override { KeywordsConfig::SetResolver(nullptr); }

    std::map<std::string, std::string> resources;
    // Raised before the search, so lookups that find nothing count as well.
    int reads = 0;
};

TEST_F(KeywordsConfigTest, TheConfigIsReadOnceFromItsResourcePath) {
    resources["Config/KeywordsConfig"] = R"({"keyWordCategories": [
        {"name": "Stats", "expanded": true, "keywords": ["Attack", "Defense"]},
        {"name": "Empty"}]})";
    const KeywordsConfig& config = Keywords::Config();
    ASSERT_EQ(config.keyWordCategories.size(), 2u);
    EXPECT_EQ(config.keyWordCategories[0].name, "Stats");
    EXPECT_TRUE(config.keyWordCategories[0].expanded);
    EXPECT_THAT(config.keyWordCategories[0].keywords, ElementsAre("Attack", "Defense"));
    EXPECT_TRUE(config.keyWordCategories[1].keywords.empty());
    // The same address and a single lookup show that a later call hands back the configuration
    // already held.
    EXPECT_EQ(&Keywords::Config(), &config);
    EXPECT_EQ(reads, 1);
}

TEST_F(KeywordsConfigTest, LocalizationKeysHaveTheirOwnConfig) {
    resources["Config/LocalizationKeysConfig"] = R"({"keyWordCategories": [{"name": "Menu", "keywords": ["Play"]}]})";
    EXPECT_EQ(Kestra::Localization::LocalizationKeys::Config().keyWordCategories.at(0).name, "Menu");
}

TEST_F(KeywordsConfigTest, AMissingOrBadConfigIsLoggedReadsEmptyAndIsTriedAgain) {
    EXPECT_TRUE(Keywords::Config().keyWordCategories.empty());
    EXPECT_TRUE(log.Contains("[KeywordsConfig] Config/KeywordsConfig: no such resource", LogLevel::Error));
    resources["Config/KeywordsConfig"] = R"({"keyWordCategories": [{"name": 3}]})";
    EXPECT_TRUE(Keywords::Config().keyWordCategories.empty());
    EXPECT_TRUE(log.Contains("[KeywordsConfig] Config/KeywordsConfig: not a keyword configuration", LogLevel::Error));
    resources["Config/KeywordsConfig"] = R"({"keyWordCategories": [{"name": "Late"}]})";
    EXPECT_EQ(Keywords::Config().keyWordCategories.size(), 1u);
    // One lookup each for the missing, the malformed and the good text: a failed read is not kept,
    // so the next call asks the resolver again.
    EXPECT_EQ(reads, 3);
}

}  // namespace
