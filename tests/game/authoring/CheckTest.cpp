/*
 * Runs the checks a level author gets on a script or on the API annotations, and pins their exact
 * findings. CheckReferences compares literal names in a script with a ContentNames table, read
 * from the content or built by hand. RunLuacheck and AnnotationProblems both work from the HostApi
 * that DescribeLevelApi returns. The fixture script serves two tests, so moving its lines shifts
 * the expected numbers in both.
 */
#include "engine/assets/ContentPath.h"
#include "game/authoring/ContentNames.h"
#include "game/authoring/HostApi.h"
#include "game/authoring/Luacheck.h"
#include "game/authoring/ReferenceCheck.h"
#include "tests/common/EngineFixture.h"

#include <fmt/format.h>

#include <algorithm>

namespace {

using namespace Game::Authoring;

constexpr const char* kBroken = "tests/game/authoring/fixtures/broken.lua";

class CheckTest : public Testing::EngineFixture {};

TEST_F(CheckTest, EveryLiteralNameIsCheckedAgainstTheContentWithTheNearestValidOne) {
    ContentNames names = ReadContentNames("content");
    std::vector<std::string> lines;
    for (const SourceProblem& problem : CheckReferences("broken.lua", Engine::ReadTextFile(kBroken).value, names))
        lines.push_back(fmt::format("{}: {}", problem.line, problem.message));
    // The whole list is compared, so order, line numbers and wording all count, and one extra
    // finding fails the test. "l1_nowhere" gets no suggestion, unlike the other four names.
    EXPECT_EQ(lines, (std::vector<std::string>{
                         R"(3: unknown template "Gardn" (did you mean "Garden"?))",
                         R"(8: unknown text "l1_nowhere")",
                         R"(9: unknown sound "Chme" (did you mean "Chime"?))",
                         R"(10: unknown icon "IconPek" (did you mean "IconPeek"?))",
                         R"(11: unknown stage point "WateringCn" (did you mean "WateringCan"?))",
                     }));
}

// Two languages are declared but "hello" has English alone, so exactly one problem is expected,
// for Spanish.
TEST_F(CheckTest, ATextMissingInALanguageIsReported) {
    ContentNames names;
    names.texts.languages = {"English", "Spanish"};
    names.texts.texts["hello"] = {{"English", "Hello"}};
    auto problems = CheckReferences("x.lua", R"(f(tf:ShowDialog("hello", true)))", names);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].message, R"(text "hello" is missing in Spanish)");
}

TEST_F(CheckTest, LuacheckFindsAMisspeltOperationWithItsLine) {
    LuacheckResult result = RunLuacheck("luacheck", LuacheckConfig(DescribeLevelApi("content")), {kBroken});
    // A non-empty failure means luacheck gave no result to judge, so the test skips with that
    // reason.
    if (!result.failure.empty()) GTEST_SKIP() << result.failure;
    ASSERT_EQ(result.findings.size(), 1u) << fmt::format("{}", fmt::join(result.findings, "\n"));
    EXPECT_NE(result.findings[0].find("broken.lua:7:"), std::string::npos) << result.findings[0];
    EXPECT_NE(result.findings[0].find("undefined field 'Sequnce' of global 'timelineFactory'"), std::string::npos)
        << result.findings[0];
}

// The committed annotations must keep up with the bindings; CI runs this.
TEST_F(CheckTest, TheAnnotationsNameEveryBindingAndNothingElse) {
    const HostApi api = DescribeLevelApi("content");
    std::string annotations = Engine::ReadTextFile("docs/quill-api.lua").value;
    EXPECT_EQ(AnnotationProblems(api, annotations), std::vector<std::string>{});

    // Renaming one annotation in this in-memory copy must give two problems: the new name has no
    // binding and the old one has lost its annotation. The text searched for must occur in the
    // file as written here, since replace throws when find returns npos.
    const std::string bound = "function stage:GetActor(";
    annotations.replace(annotations.find(bound), bound.size(), "function stage:GetActr(");
    std::vector<std::string> problems = AnnotationProblems(api, annotations);
    EXPECT_NE(std::find(problems.begin(), problems.end(), "GetActr is annotated but not bound"), problems.end());
    EXPECT_NE(std::find(problems.begin(), problems.end(), "Stage:GetActor is bound but not annotated"), problems.end());
}

}  // namespace
