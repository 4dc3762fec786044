/*
 * Explores small fixture levels path by path and checks what the explorer, the coverage report and
 * the layout table make of the traces. ExploreLevel gets its traces from InProcessRunner, which
 * really plays the level; the resulting LevelExploration then feeds MeasureCoverage. The tests on
 * missing translations and layout problems skip the playing and build their path records from
 * hand-written trace lines. Expected values for the branches fixture are tied together: the
 * coverage counts follow from the paths listed in the first test.
 */
#include "game/authoring/Coverage.h"
#include "game/authoring/Explorer.h"
#include "engine/assets/ContentPath.h"
#include "tests/common/EngineFixture.h"
#include "tests/game/authoring/InProcessRunner.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>

namespace {

using namespace Game::Authoring;

constexpr const char* kBranches = "tests/game/authoring/fixtures/branches.lua";
constexpr const char* kLoop = "tests/game/authoring/fixtures/loop.lua";

class ExplorerTest : public Testing::EngineFixture {};

// One line per path, such as "cp2 crash script error" for the answer crash given from checkpoint
// 2. Sorting makes the comparison independent of the order in which paths were explored.
std::vector<std::string> Summaries(const LevelExploration& exploration) {
    std::vector<std::string> lines;
    for (const PathRecord& path : exploration.paths)
        lines.push_back(fmt::format("cp{} {} {}", path.checkpoint, fmt::join(path.AnswerNames(), ">"),
                                    OutcomeName(path.outcome)));
    std::sort(lines.begin(), lines.end());
    return lines;
}

TEST_F(ExplorerTest, EveryPathIsPlayedFromEveryCheckpointItReaches) {
    LevelExploration exploration = ExploreLevel(kBranches, {}, Testing::InProcessRunner());
    EXPECT_EQ(exploration.stopped, "");
    EXPECT_EQ(exploration.checkpoints, (std::vector<int32_t>{1, 2}));
    // From checkpoint 1 the answers are onward and win, and onward leads to checkpoint 2 with four
    // answers of its own. Those four are played twice, once through onward and once starting at
    // checkpoint 2, which with win makes nine paths.
    EXPECT_EQ(Summaries(exploration), (std::vector<std::string>{
                                          "cp1 onward>crash script error",
                                          "cp1 onward>fail failed",
                                          "cp1 onward>stop no outcome",
                                          "cp1 onward>wait time-out",
                                          "cp1 win completed",
                                          "cp2 crash script error",
                                          "cp2 fail failed",
                                          "cp2 stop no outcome",
                                          "cp2 wait time-out",
                                      }));
}

TEST_F(ExplorerTest, CoverageNamesWhatNoPathPlayed) {
    LevelExploration exploration = ExploreLevel(kBranches, {}, Testing::InProcessRunner());
    TextTable texts = ReadTextTable("content");
    // The script's source goes in beside the traces because an option, text or checkpoint that no
    // path met leaves nothing in a trace to be found by.
    Coverage coverage = MeasureCoverage(exploration, Engine::ReadTextFile(kBranches).value, texts);
    EXPECT_EQ(coverage.optionsNeverPicked, std::vector<std::string>{"secret (never offered)"});
    EXPECT_EQ(coverage.textsNeverShown, std::vector<std::string>{"l1_mira_home"});
    EXPECT_EQ(coverage.checkpointsNeverReached, std::vector<int32_t>{3});
    // The two are "cp1 onward>stop" and "cp2 stop": the same ending counts once for each path that
    // reaches it.
    EXPECT_EQ(coverage.pathsWithoutOutcome, 2u);
    EXPECT_FALSE(coverage.Complete());
}

TEST_F(ExplorerTest, TextsALanguageLacksAreListedByLanguage) {
    LevelExploration exploration;
    exploration.paths.push_back(ReadPathRecord({R"({"event":"dialog","id":"shown"})", R"({"event":"dialog","id":"absent"})"}));
    TextTable texts;
    texts.languages = {"English", "Spanish"};
    texts.texts["shown"] = {{"English", "Hello"}};
    Coverage coverage = MeasureCoverage(exploration, "", texts);
    // "absent" has no entry at all, so both languages lack it, while "shown" has English and is
    // listed under Spanish alone. The names come out in alphabetical order, not in the order
    // shown.
    EXPECT_EQ(coverage.textsMissing["English"], std::vector<std::string>{"absent"});
    EXPECT_EQ(coverage.textsMissing["Spanish"], (std::vector<std::string>{"absent", "shown"}));
}

TEST_F(ExplorerTest, LayoutProblemsAreCountedByLanguageAndKindOverEveryLevel) {
    // Each inner list is the trace of one path, so a level may hold several.
    auto level = [](std::vector<std::vector<std::string>> traces) {
        LevelExploration exploration;
        for (auto& trace : traces) exploration.paths.push_back(ReadPathRecord(std::move(trace)));
        return exploration;
    };
    const std::string clipped = R"({"event":"layoutProblem","kind":"clipped","object":"Box/Text","text":"a"})";
    const std::string glyph = R"({"event":"layoutProblem","kind":"missingGlyph","object":"Box/Text","text":"b"})";
    // Adding to a language again accumulates: clipped is 2 from the first level plus 1 from the
    // second, and the one missing glyph brings the total to 4. Identical lines count separately.
    // The empty language is listed as "default", and its row keeps explicit zeros though nothing
    // was found.
    LayoutTable table;
    table.Add("pseudo", level({{clipped, clipped}, {glyph}}));
    table.Add("pseudo", level({{clipped}}));
    table.Add("", level({{R"({"event":"dialog","id":"shown"})"}}));
    using Row = LayoutTable::Row;
    EXPECT_EQ(table.Rows(), (std::map<std::string, Row>{
                                {"default", Row{{"clipped", 0}, {"offScreen", 0}, {"missingGlyph", 0}, {"total", 0}}},
                                {"pseudo", Row{{"clipped", 3}, {"offScreen", 0}, {"missingGlyph", 1}, {"total", 4}}},
                            }));
    EXPECT_EQ(table.Total(), 4);
}

TEST_F(ExplorerTest, ACycleOrTooManyPathsStopsTheSearchWithAReason) {
    LevelExploration loop = ExploreLevel(kLoop, {}, Testing::InProcessRunner());
    EXPECT_NE(loop.stopped.find("choice \"again\" comes back along the path retry > retry"), std::string::npos)
        << loop.stopped;

    // The same level has nine paths without the cap. The three already played are kept, and the
    // reason for stopping is given beside them.
    LevelExploration capped = ExploreLevel(kBranches, {.maxPaths = 3}, Testing::InProcessRunner());
    EXPECT_EQ(capped.paths.size(), 3u);
    EXPECT_NE(capped.stopped.find("more than 3 paths"), std::string::npos) << capped.stopped;
}

}  // namespace
