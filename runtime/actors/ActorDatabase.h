#pragma once
// Authored data for tools and scripts: which actors a game has, their kind and the catalogue key of
// their template. In its file each actor is a list of those three values:
//   { "actors": [ ["Hero", "Skeletal", "HeroTemplate"], ["Crate", "Sprite", "CrateTemplate"] ] }
#include "engine/assets/Asset.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace Engine {
class FieldReader;
}

namespace Quill::Lua::Actors {

enum class ActorType : int32_t { Sprite = 0, Skeletal = 1 };

struct ActorRuntimeData {
    std::string id;
    ActorType type = ActorType::Sprite;
    std::string templateKey;

    const std::string& Id() const { return id; }
    ActorType Type() const { return type; }
    const std::string& TemplateKey() const { return templateKey; }
};

// Reads one actor of an ActorDatabase file (found by the field reader through the argument type).
void ReadField(Engine::FieldReader& reader, ActorRuntimeData& actor);

class ActorDatabase : public Engine::DataAsset {
public:
    // Registers the data asset class as "ActorDatabase".
    static void Register();

    std::span<const ActorRuntimeData> Actors() const { return actors; }

private:
    std::vector<ActorRuntimeData> actors;
};

}  // namespace Quill::Lua::Actors
