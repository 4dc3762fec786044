#include "runtime/lua/StageAssetLoader.h"

#include "engine/core/GameObject.h"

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
    _tasks.emplace_back(id, _assetLoader->LoadAsync<Engine::GameObject>(id));
}

Engine::Task<> StageAssetLoader::ProcessRequests() {
    // Taken first: a request made while waiting belongs to the next call.
    auto pending = std::move(_tasks);
    _tasks.clear();
    for (auto& [id, load] : pending) {
        Engine::Weak<Engine::GameObject> loaded = co_await load;
        if (!loaded) throw std::runtime_error("The template '" + id + "' failed to load");
        const std::string& name = loaded->Name();
        if (!_templates.emplace(name, loaded).second)
            throw std::invalid_argument("An item with the same key has already been added. Key: " + name);
    }
}

const Engine::GameObject& StageAssetLoader::GetTemplate(const std::string& id) const {
    auto it = _templates.find(id);
    if (it == _templates.end() || !it->second)
        throw std::out_of_range("The given key '" + id + "' was not present in the dictionary.");
    return *it->second;
}

void StageAssetLoader::Dispose() {
    if (_assetLoader) _assetLoader->Dispose();
    _requestIdLookup.clear();
    _templates.clear();
    _tasks.clear();
}

}  // namespace Quill::Lua::Stages
