#pragma once
// The screen shown while the next scene loads. The context creates it from the template named by
// the scene being left, calls StartLoading once, LoadingProgress every frame of the change, and
// EndLoading once, one frame after the new scene's controller has been entered. It is created in
// the old scene and outlives the load; it must go away (back to the pool) in or after EndLoading.
#include "engine/core/Component.h"

namespace Kestra::SceneManagement {

class BaseContext;

class BaseLoadingScene : public Engine::Component {
public:
    virtual void StartLoading(BaseContext&) {}
    virtual void EndLoading() {}
    // `percentage`: 0..1.
    virtual void LoadingProgress(float percentage) = 0;

protected:
    // Marks the object to survive scene loads; a subclass that overrides Awake calls this first.
    void Awake() override;
};

// No screen: nothing shown, and gone at the end.
class NullLoadingScene : public Engine::ComponentOf<NullLoadingScene, BaseLoadingScene> {
public:
    static void Register();

    void LoadingProgress(float) override {}
    void EndLoading() override;
};

}  // namespace Kestra::SceneManagement
