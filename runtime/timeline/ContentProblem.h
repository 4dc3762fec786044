#pragma once
// A mistake in a level's content that the runtime finds while the level plays: a name that is not
// there (an actor, a stage point, a text, ...). The game goes on as it always did; a watching tool
// is also told, with the place in the script that built the action and the nearest valid name.
//   ReportProblem(action.Place(), ProblemKind::Actor, actorId, stage->ActorIds());
#include "engine/core/NearestName.h"
#include "engine/lua/ScriptPlace.h"

#include <string>
#include <string_view>

namespace Quill::Timeline {

enum class ProblemKind { Actor, Point, MapObject, Animation, Skin, Sound, Icon, Text, Template, Address };

// "actor", "stage point", "map object", ... as the messages and the trace name them.
std::string_view ToString(ProblemKind kind);

struct ContentProblem {
    ProblemKind kind = ProblemKind::Actor;
    std::string name;
    std::string suggestion;  // the nearest valid name, or empty
    Engine::Lua::ScriptPlace place;

    // `Stage:12: unknown actor "Pmi" (did you mean "Pim"?)`; a template the script did not ask for
    // says how to put it right.
    std::string Message() const;
};

// Hands the problem to the watching tool, if any (TimelineTrace).
void ReportProblem(const ContentProblem& problem);

template <class Names>
void ReportProblem(const Engine::Lua::ScriptPlace& place, ProblemKind kind, std::string_view name,
                   const Names& known) {
    ReportProblem(ContentProblem{kind, std::string(name), Engine::NearestName(name, known), place});
}

}  // namespace Quill::Timeline
