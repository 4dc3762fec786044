#pragma once
// Collects the templates a level script asks for while it loads, loads them all at once through an
// asset loader, and hands them to the spawning actions by id (the template's object name).
#include "framework/assets/AssetLoader.h"
#include "engine/lua/ScriptPlace.h"
#include "runtime/actors/IStageAssetLoader.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace Quill::Lua::Stages {

// Shared: the level script holds it as the global "assetLoader", and the spawning actions keep it.
class StageAssetLoader final : public IStageAssetLoader {
public:
    explicit StageAssetLoader(std::unique_ptr<Games::AssetManagement::IAssetLoader> assetLoader);
    ~StageAssetLoader() override { Dispose(); }

    // Starts the load at once; an id requested before (in any run) is not requested again.
    void RequestTemplate(const std::string& id) override;
    // Waits for every pending load in request order and files the templates by their own names.
    // A failed load or two templates of one name fail it.
    Engine::Task<> ProcessRequests() override;
    const Engine::GameObject& GetTemplate(const std::string& id) const override;
    std::vector<std::string> TemplateIds() const override;
    // Releases everything the asset loader loaded and forgets every request.
    void Dispose() override;

private:
    std::unique_ptr<Games::AssetManagement::IAssetLoader> _assetLoader;
    struct Request {
        std::string id;
        Engine::Lua::ScriptPlace place;  // where the script asked for it
        Engine::Task<Engine::Weak<Engine::GameObject>> load;
    };
    std::vector<Request> _tasks;
    std::unordered_map<std::string, Engine::Weak<Engine::GameObject>> _templates;
    std::unordered_set<std::string> _requestIdLookup;
};

}  // namespace Quill::Lua::Stages
