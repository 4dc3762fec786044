#pragma once
// Loads assets by catalogue address and keeps one request per (asset type, address) for its own
// lifetime, so a repeated load is answered without the catalogue. Disposing it releases every
// asset it loaded; a load still in flight then ends with an empty asset.
//   Engine::Weak<Engine::GameObject> hero = co_await loader.LoadAsync<Engine::GameObject>("Hero");
#include "engine/tasks/Task.h"
#include "framework/assets/RequestCache.h"

#include <functional>
#include <memory>
#include <string>

namespace Quill::Games::AssetManagement {

class IAssetLoader {
public:
    virtual ~IAssetLoader() = default;

    // The asset, or empty when the load failed or was cancelled. TAsset is GameObject for a
    // template (its root object) or an asset class.
    template <class TAsset>
    Engine::Task<Engine::Weak<TAsset>> LoadAsync(std::string address) {
        return AsType<TAsset>(LoadAsync(std::move(address), Engine::AssetType::Of<TAsset>()));
    }
    virtual Engine::Task<Engine::Weak<Engine::Trackable>> LoadAsync(std::string address, Engine::AssetType type) = 0;
    virtual void Dispose() = 0;

private:
    template <class TAsset>
    static Engine::Task<Engine::Weak<TAsset>> AsType(Engine::Task<Engine::Weak<Engine::Trackable>> load) {
        Engine::Weak<Engine::Trackable> asset = co_await load;
        co_return Engine::Weak<TAsset>(dynamic_cast<TAsset*>(asset.Get()));
    }
};

class AssetLoader final : public IAssetLoader {
public:
    // `onLoadFailed` hears of every failed load (not of cancelled ones).
    explicit AssetLoader(std::unique_ptr<IAssetRequestFactory> requestFactory,
                         std::function<void(const LoadError&)> onLoadFailed = {});
    ~AssetLoader() override { Dispose(); }
    AssetLoader(const AssetLoader&) = delete;
    AssetLoader& operator=(const AssetLoader&) = delete;

    using IAssetLoader::LoadAsync;
    Engine::Task<Engine::Weak<Engine::Trackable>> LoadAsync(std::string address, Engine::AssetType type) override;
    // Cancels the loads in flight, then disposes every stored request.
    void Dispose() override;

private:
    std::shared_ptr<IAssetRequest> FindRequest(const std::string& address, const Engine::AssetType& type);

    std::function<void(const LoadError&)> OnLoadFailed;
    std::unique_ptr<IAssetRequestFactory> _requestFactory;
    RequestCache requestCache;
    Engine::CancellationSource cancelTokenSource;
};

}  // namespace Quill::Games::AssetManagement
