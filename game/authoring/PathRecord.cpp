/*
 * Folds the JSON lines of one run into a PathRecord. Each line is parsed on its own and handed on
 * by its event name, adding to lists and counters or, for the end event, setting the outcome, the
 * reason and the time. Lines are taken in trace order, which gives the lists their order and lets
 * the end event take account of the errors before it.
 */
#include "game/authoring/PathRecord.h"

#include "game/player/LevelPlayer.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace Game::Authoring {
namespace {

using Json = nlohmann::json;

// A missing key or a value that is not a string gives an empty string instead of an exception.
std::string Text(const Json& line, const char* key) {
    auto found = line.find(key);
    return found != line.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// How the player ended the run, from its "end" event.
PathOutcome OutcomeOf(int64_t status, const std::string& reason) {
    // The exit status settles completed and failed runs; the rest are told apart by the wording of
    // the reason, so these phrases must stay in step with the text the player writes.
    if (status == Player::ExitCompleted) return PathOutcome::Completed;
    if (status == Player::ExitFailed) return PathOutcome::Failed;
    if (reason.starts_with("no outcome within")) return PathOutcome::TimeOut;
    if (reason.find("ended without") != std::string::npos) return PathOutcome::NoOutcome;
    return PathOutcome::ScriptError;
}

void Read(const Json& line, PathRecord& record) {
    const std::string event = Text(line, "event");
    if (event == "play") {
        record.checkpoint = line.value("checkpoint", 1);
    } else if (event == "choicePicked") {
        record.choices.push_back(
            {Text(line, "choice"), line.value("options", std::vector<std::string>{}), Text(line, "picked")});
    } else if (event == "LevelCurrentPointChange") {
        int32_t point = line.value("point", 0);
        // Keeps only the first arrival at each point: 2, 3, 2 is recorded as 2, 3.
        if (std::find(record.checkpointsReached.begin(), record.checkpointsReached.end(), point) ==
            record.checkpointsReached.end())
            record.checkpointsReached.push_back(point);
    } else if (event == "dialog") {
        record.dialogs.push_back(Text(line, "id"));
    } else if (event == "layoutProblem") {
        ++record.layoutProblems;
        ++record.layoutProblemKinds[Text(line, "kind")];
    } else if (event == "error") {
        record.errors.push_back(Text(line, "message"));
    } else if (event == "end") {
        record.reason = Text(line, "reason");
        record.seconds = line.value("t", 0.0);
        // With an earlier error event, a reason containing "ended without" first gives NoOutcome
        // and then becomes ScriptError here. An explicit Completed or Failed is left as it is,
        // errors or not.
        record.outcome = OutcomeOf(line.value("status", int64_t{Player::ExitError}), record.reason);
        // A level that stops after an error stopped because of it.
        if (record.outcome == PathOutcome::NoOutcome && !record.errors.empty()) record.outcome = PathOutcome::ScriptError;
    }
}

}  // namespace

const char* OutcomeName(PathOutcome outcome) {
    switch (outcome) {
        case PathOutcome::Completed:
            return "completed";
        case PathOutcome::Failed:
            return "failed";
        case PathOutcome::ScriptError:
            return "script error";
        case PathOutcome::TimeOut:
            return "time-out";
        case PathOutcome::NoOutcome:
            return "no outcome";
    }
    // Reached only by a value outside the enumeration.
    return "?";
}

// Finds each picked option by its text: "b" among "a", "b", "c" gives 2. Of equal options the
// first position counts, and a pick that is not among the options gives one past the last.
std::vector<int> PathRecord::AnswerIndices() const {
    std::vector<int> indices;
    for (const OfferedChoice& offer : choices) {
        auto at = std::find(offer.options.begin(), offer.options.end(), offer.picked);
        indices.push_back(static_cast<int>(at - offer.options.begin()) + 1);
    }
    return indices;
}

std::vector<std::string> PathRecord::AnswerNames() const {
    std::vector<std::string> names;
    for (const OfferedChoice& offer : choices) names.push_back(offer.picked);
    return names;
}

PathRecord ReadPathRecord(std::vector<std::string> trace) {
    PathRecord record;
    // Stands unless an end event replaces it, along with the default outcome ScriptError, so a run
    // that was cut short does not pass for a finished one.
    record.reason = "the run wrote no \"end\" event";
    for (const std::string& text : trace) {
        // Parsing without exceptions yields a discarded value for bad text, which is not an object
        // and is skipped; the line still stays in the stored trace.
        Json line = Json::parse(text, nullptr, false);
        if (line.is_object()) Read(line, record);
    }
    // Moved only after the loop, which reads the lines from it.
    record.trace = std::move(trace);
    return record;
}

}  // namespace Game::Authoring
