#pragma once
// A catalogue load in progress or done, and the handles that hold it. Handles are reference
// counted: copies share one load, and the assets it loaded stay in memory while any handle to it
// (or to another load of the same assets) lives. Release, or dropping the last copy, lets them go.
#include "engine/assets/AssetType.h"
#include "engine/tasks/Cancellation.h"
#include "engine/tasks/Task.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace Engine {

class Asset;

enum class LoadStatus { None, Running, Succeeded, Failed };

class LoadOperation {
public:
    explicit LoadOperation(AssetType type) : _type(std::move(type)) {}
    LoadOperation(const LoadOperation&) = delete;
    LoadOperation& operator=(const LoadOperation&) = delete;

    LoadStatus Status() const { return _status; }
    bool IsDone() const { return _status == LoadStatus::Succeeded || _status == LoadStatus::Failed; }
    float Progress() const { return _progress; }  // 0..1
    const std::string& Error() const { return _error; }
    // The loaded assets as the requested type (a template's root object), in catalogue order.
    const std::vector<Trackable*>& Objects() const { return _objects; }

    // Calls `changed` after every step of the load (progress and the end) while it lives.
    class Watch {
    public:
        Watch(LoadOperation& operation, std::function<void()> changed);
        ~Watch();
        Watch(const Watch&) = delete;
        Watch& operator=(const Watch&) = delete;

    private:
        friend class LoadOperation;
        LoadOperation& _operation;
        std::function<void()> _changed;
    };

private:
    friend class AssetCatalog;
    void Notify();

    AssetType _type;
    std::vector<size_t> _entries;  // catalogue entries still to load come from _next on
    size_t _next = 0;
    int64_t _startFrame = 0;
    LoadStatus _status = LoadStatus::Running;
    float _progress = 0;
    std::string _error;
    std::vector<std::shared_ptr<Asset>> _assets;
    std::vector<Trackable*> _objects;
    std::vector<Watch*> _watches;  // null slots while notifying
    int _notifying = 0;
};

// Completes when the load is done; ends with TaskCanceledError when `token` is cancelled first.
Task<> WaitForLoad(std::shared_ptr<LoadOperation> operation, CancellationToken token,
                   std::function<void(float)> onProgress);

template <class T>
class AssetHandle {
public:
    AssetHandle() = default;
    explicit AssetHandle(std::shared_ptr<LoadOperation> operation) : _operation(std::move(operation)) {}

    bool IsValid() const { return _operation != nullptr; }
    LoadStatus Status() const { return _operation ? _operation->Status() : LoadStatus::None; }
    bool IsDone() const { return _operation && _operation->IsDone(); }
    float Progress() const { return _operation ? _operation->Progress() : 0.0f; }
    std::string Error() const { return _operation ? _operation->Error() : std::string(); }

    // The asset of an address load (the first of a label load); null unless it succeeded.
    T* Result() const {
        return Status() == LoadStatus::Succeeded && !_operation->Objects().empty()
                   ? dynamic_cast<T*>(_operation->Objects().front())
                   : nullptr;
    }
    // Every asset of a label load, in catalogue order; empty unless it succeeded.
    std::vector<T*> Results() const {
        std::vector<T*> results;
        if (Status() == LoadStatus::Succeeded)
            for (Trackable* object : _operation->Objects()) results.push_back(dynamic_cast<T*>(object));
        return results;
    }

    // Completes (on the frame that ends the load) when it is done, whatever the outcome; progress
    // goes to `onProgress` as it changes.
    Task<> Wait(CancellationToken token = {}, std::function<void(float)> onProgress = {}) const {
        if (!_operation) throw std::logic_error("Wait on an empty asset handle");
        return WaitForLoad(_operation, std::move(token), std::move(onProgress));
    }

    // Drops this handle's hold on the load.
    void Release() { _operation.reset(); }

private:
    std::shared_ptr<LoadOperation> _operation;
};

}  // namespace Engine
