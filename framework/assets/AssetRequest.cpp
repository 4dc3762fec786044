/*
 * Carries out the catalogue load behind a first request and the shared answer behind a repeated
 * one. A catalogue request waits on its handle, then settles its status, which cached requests for
 * the same address poll to learn that the load has ended. Each outcome comes back as a LoadResult
 * instead of an exception, except for calling a cached request after its Dispose.
 */
#include "framework/assets/AssetRequest.h"

#include "engine/tasks/Waits.h"

#include <stdexcept>

namespace Quill::Games::AssetManagement {
using Engine::CancellationToken;
using Engine::Task;
using Engine::TaskCanceledError;

Task<LoadResult> CatalogAssetRequest::LoadAsync(CancellationToken cancellationToken) {
    // A token that is already cancelled ends the load before the catalogue is asked.
    if (cancellationToken.IsCancellationRequested()) {
        status = LoadingStatus::Cancel;
        co_return LoadResult{_result, status, TaskCanceledError().what()};
    }
    handle = _catalog.LoadAsync(_address, _type);
    // Two parties can end this wait: the caller's token, linked below, and Dispose through
    // inFlight. The link's callback shares ownership, so the source outlives whichever side lets
    // go first.
    auto cancel = std::make_shared<Engine::CancellationSource>();
    inFlight = cancel;
    Engine::CancellationRegistration link = cancellationToken.Register([cancel] { cancel->Cancel(); });
    bool canceled = false;
    try {
        co_await handle.Wait(cancel->Token(), [this](float value) { Report(value); });
    } catch (const TaskCanceledError&) {
        canceled = true;
    }
    inFlight.reset();
    if (canceled) {
        // Waiters see the end of the load through status, so every exit has to move it away from
        // None.
        status = LoadingStatus::Cancel;
        co_return LoadResult{_result, status, TaskCanceledError().what()};
    }
    if (handle.Status() == Engine::LoadStatus::Succeeded) {
        status = LoadingStatus::Succeeded;
        _result = handle.Result();
        co_return LoadResult{_result, status, ""};
    }
    status = LoadingStatus::Failed;
    co_return LoadResult{_result, status, handle.Error()};
}

void CatalogAssetRequest::Dispose() {
    // A copy: the woken load drops inFlight while Cancel is still running.
    if (auto cancel = inFlight) cancel->Cancel();
    handle.Release();
    _result.Reset();
}

std::unique_ptr<IAssetRequest> CatalogRequestFactory::CreateRequest(const std::string& address,
                                                                    const Engine::AssetType& type) {
    // Plain new, because the constructor is private and only this factory is a friend; make_unique
    // could not reach it.
    return std::unique_ptr<IAssetRequest>(new CatalogAssetRequest(address, type, _catalog));
}

CachedAssetRequest::CachedAssetRequest(std::shared_ptr<IAssetRequest> cachedRequest)
    : _address(cachedRequest->Address()), _result(cachedRequest->Result()), _cachedRequest(std::move(cachedRequest)) {}

Task<LoadResult> CachedAssetRequest::LoadAsync(CancellationToken cancellationToken) {
    // A local owner keeps the stored request alive through the wait, even if Dispose resets the
    // member meanwhile.
    std::shared_ptr<IAssetRequest> stored = _cachedRequest;
    if (!stored) throw std::logic_error("LoadAsync of a disposed request");
    bool canceled = false;
    try {
        // A stored request that has ended answers at once; one still loading is waited for.
        auto done = [&stored] { return stored->Status() != LoadingStatus::None; };
        if (!done()) co_await Engine::WaitUntil(done, cancellationToken);
    } catch (const TaskCanceledError&) {
        canceled = true;
    }
    if (canceled) {
        status = LoadingStatus::Cancel;
        co_return LoadResult{{}, status, TaskCanceledError().what()};
    }
    // A stored request that was cancelled also ends as Failed here; Cancel is kept for this call's
    // own token.
    if (stored->Status() != LoadingStatus::Succeeded) {
        status = LoadingStatus::Failed;
        co_return LoadResult{{}, status, "The load of '" + _address + "' that this one waited for did not succeed"};
    }
    _result = stored->Result();
    status = LoadingStatus::Succeeded;
    co_return LoadResult{_result, status, ""};
}

void CachedAssetRequest::Dispose() {
    _result.Reset();
    _cachedRequest.reset();
}

}  // namespace Quill::Games::AssetManagement
