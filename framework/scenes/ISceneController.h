#pragma once
// The contract between the context and the controller of each scene. The context calls, in
// order: Initialize → RequestAssets → (assets preloaded) → Enter → Execute every frame while
// IsEnter → Focus/Unfocus on focus changes → Exit(reload) when another scene is loaded.
#include "engine/tasks/Routine.h"

namespace Kestra::SceneManagement {

class BaseContext;

class ISceneController {
public:
    virtual ~ISceneController() = default;

    virtual bool IsInitialized() const = 0;
    virtual bool IsEnter() const = 0;
    virtual void Initialize(BaseContext& context) = 0;
    virtual void RequestAssets() = 0;
    virtual void Enter() = 0;
    // `reload`: the scene being loaded is this one again.
    virtual void Exit(bool reload) = 0;
    virtual void Execute() = 0;
    virtual void Focus() = 0;
    virtual void Unfocus() = 0;
};

// A controller that is never initialized or entered and does nothing.
class NullSceneController final : public ISceneController {
public:
    bool IsInitialized() const override { return false; }
    bool IsEnter() const override { return false; }
    void Initialize(BaseContext&) override {}
    void RequestAssets() override {}
    void Enter() override {}
    void Exit(bool) override {}
    void Execute() override {}
    void Focus() override {}
    void Unfocus() override {}
    void InitializeUI() {}
    // An asset preload that has nothing to load.
    Engine::Routine PreloadAssets() const { co_return; }
};

}  // namespace Kestra::SceneManagement
