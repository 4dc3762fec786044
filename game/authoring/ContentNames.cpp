/*
 * Collects the names a level can use in one walk over the catalogue. Sprites and templates give
 * their addresses and sound groups the keys of their files, while each template's JSON is also
 * searched for stage points and map objects. Entry files that cannot be read or parsed add no
 * names from their contents and raise no error.
 */
#include "game/authoring/ContentNames.h"

#include "engine/assets/CatalogEntry.h"
#include "engine/assets/ContentPath.h"

#include <nlohmann/json.hpp>

#include <vector>

namespace Game::Authoring {
namespace {

using Json = nlohmann::json;

std::optional<Json> ReadJson(const std::filesystem::path& file) {
    auto text = Engine::ReadTextFile(file);
    if (!text.Ok()) return std::nullopt;
    // The false makes parse return a discarded value on bad JSON instead of throwing.
    Json json = Json::parse(text.value, nullptr, false);
    return json.is_discarded() ? std::nullopt : std::optional(std::move(json));
}

// A stage view lists its points and map objects as paths of objects; scripts name the last part.
void AddObjectNames(const Json& list, std::set<std::string>& names) {
    for (const Json& path : list)
        if (path.is_string()) {
            const std::string text = path.get<std::string>();
            // With no slash, rfind gives npos and adding 1 wraps to 0, so "Stage/Door" and "Door"
            // both give "Door".
            names.insert(text.substr(text.rfind('/') + 1));
        }
}

void AddStageNames(const Json& node, ContentNames& names) {
    if (node.is_object()) {
        for (const auto& [key, value] : node.items()) {
            if (key == "points" && value.is_array()) AddObjectNames(value, names.points);
            if (key == "mapObjects" && value.is_array()) AddObjectNames(value, names.mapObjects);
            // Goes into every value, so stage views nested at any depth are found.
            AddStageNames(value, names);
        }
    } else if (node.is_array()) {
        for (const Json& item : node) AddStageNames(item, names);
    }
}

}  // namespace

ContentNames ReadContentNames(const std::filesystem::path& contentRoot) {
    ContentNames names;
    names.texts = ReadTextTable(contentRoot);
    for (const Engine::CatalogEntry& entry : Engine::ReadCatalogFile(contentRoot, "catalog.json").entries) {
        if (entry.kind == Engine::AssetKind::Sprite) names.sprites.insert(entry.address);
        if (entry.kind == Engine::AssetKind::Template) {
            names.templates.insert(entry.address);
            if (auto json = ReadJson(entry.file)) AddStageNames(*json, names);
        }
        if (entry.kind == Engine::AssetKind::SoundGroup)
            if (auto json = ReadJson(entry.file); json && json->is_object())
                for (const auto& [name, group] : json->items()) names.sounds.insert(name);
    }
    return names;
}

}  // namespace Game::Authoring
