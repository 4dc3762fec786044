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
    explicit LoadOperation(AssetType type) : type_(std::move(type)) {}
    LoadOperation(const LoadOperation&) = delete;
    LoadOperation& operator=(const LoadOperation&) = delete;

    LoadStatus Status() const { return status_; }
    bool IsDone() const { return status_ == LoadStatus::Succeeded || status_ == LoadStatus::Failed; }
    float Progress() const { return progress_; }  // 0..1
    const std::string& Error() const { return error_; }
    // The loaded assets as the requested type (a template's root object), in catalogue order.
    const std::vector<Trackable*>& Objects() const { return objects_; }

    // Calls `changed` after every step of the load (progress and the end) while it lives.
    class Watch {
    public:
        Watch(LoadOperation& operation, std::function<void()> changed);
        ~Watch();
        Watch(const Watch&) = delete;
        Watch& operator=(const Watch&) = delete;

    private:
        friend class LoadOperation;
        LoadOperation& operation_;
        std::function<void()> changed_;
    };

private:
    friend class AssetCatalog;
    void Notify();

    AssetType type_;
    std::vector<size_t> entries_;  // catalogue entries still to load come from next_ on
    size_t next_ = 0;
    int64_t startFrame_ = 0;
    LoadStatus status_ = LoadStatus::Running;
    float progress_ = 0;
    std::string error_;
    std::vector<std::shared_ptr<Asset>> assets_;
    std::vector<Trackable*> objects_;
    std::vector<Watch*> watches_;  // null slots while notifying
    int notifying_ = 0;
};

// Completes when the load is done; ends with TaskCanceledError when `token` is cancelled first.
Task<> WaitForLoad(std::shared_ptr<LoadOperation> operation, CancellationToken token,
                   std::function<void(float)> onProgress);

template <class T>
class AssetHandle {
public:
    AssetHandle() = default;
    explicit AssetHandle(std::shared_ptr<LoadOperation> operation) : operation_(std::move(operation)) {}

    bool IsValid() const { return operation_ != nullptr; }
    LoadStatus Status() const { return operation_ ? operation_->Status() : LoadStatus::None; }
    bool IsDone() const { return operation_ && operation_->IsDone(); }
    float Progress() const { return operation_ ? operation_->Progress() : 0.0f; }
    std::string Error() const { return operation_ ? operation_->Error() : std::string(); }

    // The asset of an address load (the first of a label load); null unless it succeeded.
    T* Result() const {
        return Status() == LoadStatus::Succeeded && !operation_->Objects().empty()
                   ? dynamic_cast<T*>(operation_->Objects().front())
                   : nullptr;
    }
    // Every asset of a label load, in catalogue order; empty unless it succeeded.
    std::vector<T*> Results() const {
        std::vector<T*> results;
        if (Status() == LoadStatus::Succeeded)
            for (Trackable* object : operation_->Objects()) results.push_back(dynamic_cast<T*>(object));
        return results;
    }

    // Completes (on the frame that ends the load) when it is done, whatever the outcome; progress
    // goes to `onProgress` as it changes.
    Task<> Wait(CancellationToken token = {}, std::function<void(float)> onProgress = {}) const {
        if (!operation_) throw std::logic_error("Wait on an empty asset handle");
        return WaitForLoad(operation_, std::move(token), std::move(onProgress));
    }

    // Drops this handle's hold on the load.
    void Release() { operation_.reset(); }

private:
    std::shared_ptr<LoadOperation> operation_;
};

}  // namespace Engine
