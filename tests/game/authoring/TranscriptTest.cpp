/*
 * Compares a recorded transcript with variations of itself and checks which difference is
 * reported, where and in what words. The tests start from kGolden, and With swaps one of its lines
 * for another. CompareTranscripts returns an empty result for a match, otherwise the first
 * difference with its line and message.
 */
#include "game/authoring/Transcript.h"

#include <gtest/gtest.h>

namespace {

using Game::Authoring::CompareTranscripts;

const std::vector<std::string> kGolden = {
    R"({"event":"play","t":0.0,"frame":0,"level":"L"})",
    R"({"event":"move","t":0.5,"frame":30,"actor":"Mira","x":11.800000190734863,"options":["a","b"]})",
    R"({"event":"end","t":1.0,"frame":60,"status":0})",
};

std::vector<std::string> With(size_t line, std::string text) {
    std::vector<std::string> lines = kGolden;
    lines[line] = std::move(text);
    return lines;
}

TEST(TranscriptTest, ATraceMatchesItsTranscriptWithinTheTolerance) {
    EXPECT_FALSE(CompareTranscripts(kGolden, kGolden));
    // The two x values differ by about 0.00000018, which must pass as equal.
    EXPECT_FALSE(CompareTranscripts(
        kGolden, With(1, R"({"event":"move","t":0.5,"frame":30,"actor":"Mira","x":11.80000001,"options":["a","b"]})")));
}

TEST(TranscriptTest, TheFirstDifferenceIsReportedWithBothValues) {
    struct Case {
        std::vector<std::string> actual;
        size_t line;
        const char* message;
    };
    // Where x is 11.8 it lies within the tolerance, so the options case gets past it to
    // options[1]. When one side is shorter, the reported line is the first that the other side has
    // alone: 3 for a run of two lines, 4 for a run of four.
    const Case cases[] = {
        {With(1, R"({"event":"move","t":0.5,"frame":30,"actor":"Pim","x":11.8,"options":["a","b"]})"), 2,
         R"("actor" is "Pim", the transcript has "Mira")"},
        {With(1, R"({"event":"move","t":0.5,"frame":30,"actor":"Mira","x":12.5,"options":["a","b"]})"), 2,
         R"("x" is 12.5, the transcript has 11.800000190734863)"},
        {With(1, R"({"event":"move","t":0.5,"frame":30,"actor":"Mira","x":11.8,"options":["a","c"]})"), 2,
         R"("options[1]" is "c", the transcript has "b")"},
        {With(1, R"({"event":"move","t":0.5,"frame":30,"actor":"Mira","options":["a","b"]})"), 2,
         R"("x" is nothing, the transcript has 11.800000190734863)"},
        {With(2, R"({"event":"end","t":1.0,"frame":60,"status":0,"extra":true})"), 3,
         R"("extra" is true, the transcript has nothing)"},
        {{kGolden[0], kGolden[1]}, 3, "the run ended, the transcript goes on with"},
        {{kGolden[0], kGolden[1], kGolden[2], kGolden[2]}, 4, "the transcript ended, the run goes on with"},
        {With(0, "not json"), 1, "the run's line is not a JSON object"},
    };
    for (const Case& c : cases) {
        auto difference = CompareTranscripts(kGolden, c.actual);
        ASSERT_TRUE(difference) << c.message;
        EXPECT_EQ(difference->line, c.line) << difference->message;
        // The message is searched for a fragment because it holds more than the difference, such
        // as the event before it.
        EXPECT_NE(difference->message.find(c.message), std::string::npos) << difference->message;
    }
}

TEST(TranscriptTest, TheDifferenceShowsTheEventBeforeIt) {
    auto difference =
        CompareTranscripts(kGolden, With(2, R"({"event":"end","t":1.0,"frame":60,"status":1})"));
    // Stops here on an empty result, which must not be dereferenced below.
    ASSERT_TRUE(difference);
    EXPECT_NE(difference->message.find("after: " + kGolden[1]), std::string::npos) << difference->message;
}

}  // namespace
