/*
 * Maps each authored actor list onto an ActorRuntimeData and registers the database field that
 * holds them.
 */
#include "runtime/actors/ActorDatabase.h"

#include "engine/assets/DataAssetRegistry.h"

namespace Quill::Lua::Actors {

void ReadField(Engine::FieldReader& reader, ActorRuntimeData& actor) {
    static const Engine::EnumNames<ActorType> types{{"Sprite", ActorType::Sprite}, {"Skeletal", ActorType::Skeletal}};
    reader.ReadList(
        [&reader](size_t count) {
            if (count != 3) reader.Fail("an actor is [id, type, templateKey]");
        },
        [&actor](size_t index, Engine::FieldReader& element) {
            // Position alone selects the field: ["Crate", "Sprite", "CrateTemplate"] gives id
            // Crate, type ActorType::Sprite and templateKey CrateTemplate; a list of another
            // length fails above.
            if (index == 0) element.Read(actor.id);
            if (index == 1) Engine::ReadEnumField(element, actor.type, types);
            if (index == 2) element.Read(actor.templateKey);
        });
}

void ActorDatabase::Register() {
    Engine::DataAssetType<ActorDatabase>("ActorDatabase").Field("actors", &ActorDatabase::actors);
}

}  // namespace Quill::Lua::Actors
