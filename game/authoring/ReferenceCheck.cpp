/*
 * Checks the string literals of a level's source against the names in the content. Each literal's
 * call and argument place select a row of a lookup table, the row's kind selects a set of names,
 * and a literal missing from that set becomes a problem with its line and, where there is one, a
 * near match. A text that is known must also exist in every language. Literals that match no row
 * are passed over.
 */
#include "game/authoring/ReferenceCheck.h"

#include "engine/core/NearestName.h"
#include "game/authoring/LuaLiterals.h"

#include <fmt/format.h>

namespace Game::Authoring {
namespace {

enum class NameKind { Template, Text, Icon, Sound, Point, MapObject };

// Where the host looks a literal argument up: the operation, the argument's place, what it names.
struct Lookup {
    const char* call;
    int argument;
    NameKind kind;
};

// Places count the arguments as written between the parentheses, so an object before a colon is
// not one of them. SpawnActor with its template third is the row {"SpawnActor", 3}. Calls are
// matched by their last name alone, whatever stands before the dot or colon. A host operation that
// takes a name needs a row here to be checked.
constexpr Lookup kLookups[] = {
    {"RequestTemplate", 1, NameKind::Template},   {"GetTemplate", 1, NameKind::Template},
    {"SpawnStage", 1, NameKind::Template},        {"SpawnActor", 3, NameKind::Template},
    {"ShowDialog", 1, NameKind::Text},            {"AddChoice", 2, NameKind::Icon},
    {"PlaySound", 1, NameKind::Sound},            {"MoveTo", 4, NameKind::Point},
    {"MoveToNoWaitingTime", 4, NameKind::Point},  {"SetCameraPosition", 3, NameKind::Point},
    {"MovingToTarget", 3, NameKind::Point},       {"GetPosition", 1, NameKind::Point},
    {"SetActiveMapObject", 2, NameKind::MapObject}, {"SetActiveObject", 1, NameKind::MapObject},
};

struct KindNames {
    const char* what;
    // Points into the caller's sets and owns nothing, so both the content names and the text ids
    // must outlive it.
    const std::set<std::string>* names;
};

KindNames NamesOf(NameKind kind, const ContentNames& names, const std::set<std::string>& textIds) {
    switch (kind) {
        case NameKind::Template:
            return {"template", &names.templates};
        case NameKind::Text:
            return {"text", &textIds};
        case NameKind::Icon:
            return {"icon", &names.sprites};
        case NameKind::Sound:
            return {"sound", &names.sounds};
        case NameKind::Point:
            return {"stage point", &names.points};
        case NameKind::MapObject:
            return {"map object", &names.mapObjects};
    }
    return {"name", &names.templates};
}

std::string Unknown(const char* what, const std::string& name, const std::set<std::string>& names) {
    std::string nearest = Engine::NearestName(name, names);
    return nearest.empty() ? fmt::format("unknown {} \"{}\"", what, name)
                           : fmt::format("unknown {} \"{}\" (did you mean \"{}\"?)", what, name, nearest);
}

}  // namespace

std::vector<SourceProblem> CheckReferences(const std::string& file, const std::string& source,
                                           const ContentNames& names) {
    // The text ids are gathered once into a set, so that texts can be looked up and suggested just
    // like the other kinds.
    std::set<std::string> textIds;
    for (const auto& [id, texts] : names.texts.texts) textIds.insert(id);
    std::vector<SourceProblem> problems;
    for (const LuaLiteral& literal : ReadLuaLiterals(source))
        for (const Lookup& lookup : kLookups) {
            // A literal outside a call has an empty call name, which equals no row.
            if (literal.call != lookup.call || literal.argument != lookup.argument) continue;
            KindNames kind = NamesOf(lookup.kind, names, textIds);
            if (!kind.names->count(literal.text)) {
                problems.push_back({file, literal.line, Unknown(kind.what, literal.text, *kind.names)});
                // An unknown text is reported once, not again for each language.
                continue;
            }
            if (lookup.kind != NameKind::Text) continue;
            // One problem for each language without the text: known in one of three languages, it
            // gives two.
            for (const std::string& language : names.texts.languages)
                if (!names.texts.Has(literal.text, language))
                    problems.push_back({file, literal.line, fmt::format("text \"{}\" is missing in {}", literal.text, language)});
        }
    return problems;
}

}  // namespace Game::Authoring
