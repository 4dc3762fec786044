#include "framework/assets/AssetLoader.h"

namespace Quill::Games::AssetManagement {

AssetLoader::AssetLoader(std::unique_ptr<IAssetRequestFactory> requestFactory,
                         std::function<void(const LoadError&)> onLoadFailed)
    : OnLoadFailed(std::move(onLoadFailed)), _requestFactory(std::move(requestFactory)) {}

Engine::Task<Engine::Weak<Engine::Trackable>> AssetLoader::LoadAsync(std::string address, Engine::AssetType type) {
    std::shared_ptr<IAssetRequest> request = FindRequest(address, type);
    // Nothing of the loader is touched after the wait: its owner may have disposed and dropped it.
    std::function<void(const LoadError&)> onLoadFailed = OnLoadFailed;
    LoadResult result = co_await request->LoadAsync(cancelTokenSource.Token());
    if (result.Status == LoadingStatus::Failed && onLoadFailed) onLoadFailed(LoadError{address, result.ErrorMessage});
    co_return result.Status == LoadingStatus::Succeeded ? result.Asset : Engine::Weak<Engine::Trackable>();
}

std::shared_ptr<IAssetRequest> AssetLoader::FindRequest(const std::string& address, const Engine::AssetType& type) {
    // A stored request that is loading or loaded answers; one that failed or was cancelled is
    // replaced, so the address is asked for again.
    if (std::shared_ptr<IAssetRequest> stored = requestCache.Get(type, address))
        if (stored->Status() == LoadingStatus::None || stored->Status() == LoadingStatus::Succeeded)
            return std::make_shared<CachedAssetRequest>(stored);
    std::shared_ptr<IAssetRequest> request = _requestFactory->CreateRequest(address, type);
    requestCache.Cache(type, request);
    return request;
}

void AssetLoader::Dispose() {
    cancelTokenSource.Cancel();
    requestCache.Dispose();
}

}  // namespace Quill::Games::AssetManagement
