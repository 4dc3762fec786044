#pragma once
// Requests for one asset by catalogue address. The asset's C++ type travels as an Engine::AssetType
// value (member templates cannot be virtual); typed access sits on the loader. A request holds
// what it loaded until it is disposed.
#include "engine/assets/AssetCatalog.h"
#include "engine/tasks/Cancellation.h"
#include "engine/tasks/Task.h"
#include "framework/assets/LoadResult.h"

#include <memory>
#include <string>

namespace Quill::Games::AssetManagement {

class IAssetRequest {
public:
    virtual ~IAssetRequest() = default;

    virtual const std::string& Address() const = 0;
    virtual Engine::Weak<Engine::Trackable> Result() const = 0;
    // None until a load has ended.
    virtual LoadingStatus Status() const = 0;
    virtual Engine::Task<LoadResult> LoadAsync(Engine::CancellationToken cancellationToken) = 0;
    virtual void Dispose() = 0;
};

class IAssetRequestFactory {
public:
    virtual ~IAssetRequestFactory() = default;

    virtual std::unique_ptr<IAssetRequest> CreateRequest(const std::string& address, const Engine::AssetType& type) = 0;
    template <class TAsset>
    std::unique_ptr<IAssetRequest> CreateRequest(const std::string& address) {
        return CreateRequest(address, Engine::AssetType::Of<TAsset>());
    }
};

// A load from the engine's asset catalogue.
class CatalogAssetRequest final : public IAssetRequest {
public:
    ~CatalogAssetRequest() override { Dispose(); }
    CatalogAssetRequest(const CatalogAssetRequest&) = delete;
    CatalogAssetRequest& operator=(const CatalogAssetRequest&) = delete;

    const std::string& Address() const override { return _address; }
    Engine::Weak<Engine::Trackable> Result() const override { return _result; }
    LoadingStatus Status() const override { return status; }
    float Progress() const { return progress; }  // 0..1

    // Starts a new catalogue load on every call.
    Engine::Task<LoadResult> LoadAsync(Engine::CancellationToken cancellationToken) override;
    // Releases the catalogue handle (a load still in flight ends cancelled) and clears Result.
    void Dispose() override;
    void Report(float value) { progress = value; }

private:
    friend class CatalogRequestFactory;
    CatalogAssetRequest(std::string address, Engine::AssetType type, Engine::AssetCatalog& catalog)
        : _address(std::move(address)), _type(std::move(type)), _catalog(catalog) {}

    std::string _address;
    Engine::Weak<Engine::Trackable> _result;
    float progress = 0;
    LoadingStatus status = LoadingStatus::None;
    Engine::AssetHandle<Engine::Trackable> handle;
    Engine::AssetType _type;
    Engine::AssetCatalog& _catalog;
    // Ends the wait of the load in flight when the request is disposed first.
    std::shared_ptr<Engine::CancellationSource> inFlight;
};

class CatalogRequestFactory final : public IAssetRequestFactory {
public:
    explicit CatalogRequestFactory(Engine::AssetCatalog& catalog = Engine::AssetCatalog::Current())
        : _catalog(catalog) {}

    using IAssetRequestFactory::CreateRequest;
    std::unique_ptr<IAssetRequest> CreateRequest(const std::string& address, const Engine::AssetType& type) override;

private:
    Engine::AssetCatalog& _catalog;
};

// Answers a repeated load from the request that a loader stored for the address. While that one
// is still loading it waits for it (tested once per frame); it answers Failed when that one failed.
class CachedAssetRequest final : public IAssetRequest {
public:
    explicit CachedAssetRequest(std::shared_ptr<IAssetRequest> cachedRequest);

    const std::string& Address() const override { return _address; }
    Engine::Weak<Engine::Trackable> Result() const override { return _result; }
    LoadingStatus Status() const override { return status; }

    Engine::Task<LoadResult> LoadAsync(Engine::CancellationToken cancellationToken) override;
    // Clears Result and lets go of the stored request, which stays with (and is released by) its cache.
    void Dispose() override;

private:
    std::string _address;
    Engine::Weak<Engine::Trackable> _result;
    LoadingStatus status = LoadingStatus::None;
    std::shared_ptr<IAssetRequest> _cachedRequest;
};

}  // namespace Quill::Games::AssetManagement
