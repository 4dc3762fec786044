/*
 * Loads the templates a level asks for in two stages. RequestTemplate starts a load and queues it;
 * ProcessRequests waits for the queue and files the results, after which GetTemplate can hand them
 * out. Requests are known by the id asked for but templates by their object's name, so GetTemplate
 * needs the name where the two differ.
 */
#include "runtime/lua/StageAssetLoader.h"

#include "engine/assets/AssetCatalog.h"
#include "engine/core/GameObject.h"
#include "runtime/timeline/ContentProblem.h"

#include <algorithm>
#include <stdexcept>

namespace Quill::Lua::Stages {

StageAssetLoader::StageAssetLoader(std::unique_ptr<Games::AssetManagement::IAssetLoader> assetLoader)
    : _assetLoader(std::move(assetLoader)) {
    _tasks.reserve(5);
    _templates.reserve(5);
}

void StageAssetLoader::RequestTemplate(const std::string& id) {
    if (!_assetLoader) throw std::logic_error("The stage asset loader has been disposed");
    if (!_requestIdLookup.insert(id).second) return;
    // Taken while the script's call is still running; when ProcessRequests finds a failed load,
    // the caller can no longer be asked for.
    Engine::Lua::ScriptPlace place = Engine::Lua::CallerPlace();
    if (Engine::AssetCatalog::Exists() && !Engine::AssetCatalog::Current().Contains(id))
        Timeline::ReportProblem(place, Timeline::ProblemKind::Address, id, Engine::AssetCatalog::Current().Addresses());
    _tasks.push_back({id, std::move(place), _assetLoader->LoadAsync<Engine::GameObject>(id)});
}

Engine::Task<> StageAssetLoader::ProcessRequests() {
    // Taken first: a request made while waiting belongs to the next call.
    auto pending = std::move(_tasks);
    // A moved-from vector is only sure to be valid, not empty, so it is cleared explicitly.
    _tasks.clear();
    // An error ends the loop: templates filed before it stay filed, and the requests after it are
    // dropped with the local list.
    for (Request& request : pending) {
        Engine::Weak<Engine::GameObject> loaded = co_await request.load;
        if (!loaded) {
            const std::string where = request.place.Known() ? request.place.ToString() + ": " : "";
            throw std::runtime_error(where + "the template \"" + request.id + "\" failed to load");
        }
        const std::string& name = loaded->Name();
        if (!_templates.emplace(name, loaded).second)
            throw std::invalid_argument("An item with the same key has already been added. Key: " + name);
    }
}

const Engine::GameObject& StageAssetLoader::GetTemplate(const std::string& id) const {
    auto it = _templates.find(id);
    if (it == _templates.end() || !it->second)
        throw std::out_of_range("template \"" + id + "\" was not requested in load(); request it there");
    return *it->second;
}

std::vector<std::string> StageAssetLoader::TemplateIds() const {
    std::vector<std::string> ids;
    for (const auto& [id, loaded] : _templates)
        if (loaded) ids.push_back(id);
    // The map has no order of its own; sorting gives the same list each time.
    std::ranges::sort(ids);
    return ids;
}

void StageAssetLoader::Dispose() {
    if (_assetLoader) _assetLoader->Dispose();
    _requestIdLookup.clear();
    _templates.clear();
    _tasks.clear();
}

}  // namespace Quill::Lua::Stages
