/*
 * Parses keyword configurations from JSON and caches them by resource path. Load looks in a store
 * shared by the whole process and, on a miss, asks the resolver for the text, parses it and keeps
 * the result. SetResolver has to come first, as without a resolver a path that is not cached reads
 * as missing.
 */
#include "data/services/KeywordsConfig.h"

#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

#include <map>

namespace Kestra::Inspector {
namespace {

struct Store {
    ResourceResolver resolver;
    // Map nodes stay put when others are added, so references given out by Load survive later
    // loads. std::less<> allows the search by string_view without building a string.
    std::map<std::string, KeywordsConfig, std::less<>> kept;
};

Store& GetStore() {
    static Store store;
    return store;
}

// Missing fields take defaults; one of the wrong type throws, and Parse then discards the whole
// configuration.
KeywordCategory ReadCategory(const nlohmann::json& category) {
    return {category.value("name", std::string()), category.value("expanded", false),
            category.value("keywords", std::vector<std::string>())};
}

}  // namespace

std::optional<KeywordsConfig> KeywordsConfig::Parse(std::string_view json, std::string_view path) {
    try {
        const nlohmann::json root = nlohmann::json::parse(json);
        KeywordsConfig config;
        for (const nlohmann::json& category : root.value("keyWordCategories", nlohmann::json::array()))
            config.keyWordCategories.push_back(ReadCategory(category));
        return config;
    } catch (const nlohmann::json::exception& e) {
        Engine::Log::Error("[KeywordsConfig] {0}: not a keyword configuration: {1}", path, e.what());
        return std::nullopt;
    }
}

const KeywordsConfig& KeywordsConfig::Load(std::string_view path) {
    static const KeywordsConfig empty;
    Store& store = GetStore();
    if (auto kept = store.kept.find(path); kept != store.kept.end()) return kept->second;
    std::optional<std::string> text = store.resolver ? store.resolver(path) : std::nullopt;
    if (!text) {
        Engine::Log::Error("[KeywordsConfig] {0}: no such resource", path);
        return empty;
    }
    std::optional<KeywordsConfig> config = Parse(*text, path);
    if (!config) return empty;
    return store.kept.emplace(std::string(path), std::move(*config)).first->second;
}

void KeywordsConfig::SetResolver(ResourceResolver resolver) {
    Store& store = GetStore();
    store.resolver = std::move(resolver);
    // This ends the life of configs that Load returned by reference, so callers must not hold such
    // references across this call.
    store.kept.clear();
}

}  // namespace Kestra::Inspector
