/*
 * Turns a content mistake into readable text and hands it to the timeline trace. The message is a
 * sentence chosen by the kind, with the script place in front and a suggestion behind when these
 * are known.
 */
#include "runtime/timeline/ContentProblem.h"

#include "engine/core/Abbreviate.h"
#include "runtime/timeline/TimelineTrace.h"

#include <fmt/format.h>

namespace Quill::Timeline {

std::string_view ToString(ProblemKind kind) {
    switch (kind) {
    case ProblemKind::Actor: return "actor";
    case ProblemKind::Point: return "stage point";
    case ProblemKind::MapObject: return "map object";
    case ProblemKind::Animation: return "animation";
    case ProblemKind::Skin: return "skin";
    case ProblemKind::Sound: return "sound";
    case ProblemKind::Icon: return "icon";
    case ProblemKind::Text: return "text";
    case ProblemKind::Template: return "template";
    case ProblemKind::Address: return "address";
    }
    // Reached only by a value outside the listed enumerators. The switch has no default, so
    // compilers that check enum switches can warn when a new kind lacks its case.
    return "name";
}

std::string ContentProblem::Message() const {
    std::string where = place.Known() ? place.ToString() + ": " : std::string();
    std::string message =
        kind == ProblemKind::Template
            ? fmt::format("{}template \"{}\" was not requested in load(); request it there", where, Engine::Abbreviated(name))
            : fmt::format("{}unknown {} \"{}\"", where, ToString(kind), Engine::Abbreviated(name));
    if (!suggestion.empty()) message += fmt::format(" (did you mean \"{}\"?)", Engine::Abbreviated(suggestion));
    return message;
}

void ReportProblem(const ContentProblem& problem) { TimelineTrace::Problem(problem); }

}  // namespace Quill::Timeline
