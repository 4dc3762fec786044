#pragma once
// Golden transcripts: a level's trace kept as the record of what it does, and compared event by
// event with the trace of a later run.
#include <istream>
#include <optional>
#include <string>
#include <vector>

namespace Game::Authoring {

// Two numbers match when they differ by no more than this (absolutely, or relatively for large
// ones): a float field printed on another machine may differ in its last digits.
inline constexpr double kTranscriptTolerance = 1e-4;

struct TranscriptDifference {
    size_t line = 0;      // 1-based line of the transcript where the runs part
    std::string message;  // what differs, with both values and the event before it
};

// The trace's lines, skipping blank ones.
std::vector<std::string> ReadTraceLines(std::istream& in);

// The first difference between the expected and the actual trace, none when they match.
std::optional<TranscriptDifference> CompareTranscripts(const std::vector<std::string>& expected,
                                                       const std::vector<std::string>& actual,
                                                       double tolerance = kTranscriptTolerance);

}  // namespace Game::Authoring
