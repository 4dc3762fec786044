#include "game/authoring/ContentNames.h"

#include "engine/assets/CatalogEntry.h"
#include "engine/assets/ContentPath.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <numeric>
#include <vector>

namespace Game::Authoring {
namespace {

using Json = nlohmann::json;

std::optional<Json> ReadJson(const std::filesystem::path& file) {
    auto text = Engine::ReadTextFile(file);
    if (!text.Ok()) return std::nullopt;
    Json json = Json::parse(text.value, nullptr, false);
    return json.is_discarded() ? std::nullopt : std::optional(std::move(json));
}

// A stage view lists its points and map objects as paths of objects; scripts name the last part.
void AddObjectNames(const Json& list, std::set<std::string>& names) {
    for (const Json& path : list)
        if (path.is_string()) {
            const std::string text = path.get<std::string>();
            names.insert(text.substr(text.rfind('/') + 1));
        }
}

void AddStageNames(const Json& node, ContentNames& names) {
    if (node.is_object()) {
        for (const auto& [key, value] : node.items()) {
            if (key == "points" && value.is_array()) AddObjectNames(value, names.points);
            if (key == "mapObjects" && value.is_array()) AddObjectNames(value, names.mapObjects);
            AddStageNames(value, names);
        }
    } else if (node.is_array()) {
        for (const Json& item : node) AddStageNames(item, names);
    }
}

size_t EditDistance(const std::string& a, const std::string& b) {
    std::vector<size_t> row(b.size() + 1);
    std::iota(row.begin(), row.end(), size_t{0});
    for (size_t i = 1; i <= a.size(); ++i) {
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            const size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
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

std::string NearestName(const std::string& name, const std::set<std::string>& names) {
    std::string best;
    size_t bestDistance = name.size() / 3 + 1;
    for (const std::string& candidate : names)
        if (size_t distance = EditDistance(name, candidate); distance < bestDistance) {
            best = candidate;
            bestDistance = distance;
        }
    return best;
}

}  // namespace Game::Authoring
