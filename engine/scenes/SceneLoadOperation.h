#pragma once
// What the scene manager hands back for work that ends on a later frame: loading a scene and
// unloading unused assets. Callers poll Progress and IsDone once per frame.
#include "engine/assets/Asset.h"
#include "engine/assets/AssetHandle.h"
#include "engine/core/GameObject.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine {

class AsyncOperation {
public:
    virtual ~AsyncOperation() = default;

    float Progress() const { return progress_; }  // 0..1
    bool IsDone() const { return done_; }

protected:
    friend class SceneManager;
    float progress_ = 0;
    bool done_ = false;
};

// A scene replacing the active one. Progress runs to 0.9 while the scene file is read and stays
// there while activation is held; it is 1 once the scene is active.
class SceneLoadOperation : public AsyncOperation {
public:
    // The progress at which a read scene waits for its activation.
    static constexpr float ReadyProgress = 0.9f;

    explicit SceneLoadOperation(std::string sceneName) : sceneName_(std::move(sceneName)) {}

    const std::string& SceneName() const { return sceneName_; }
    // While false, a read scene waits at ReadyProgress instead of becoming active.
    bool AllowSceneActivation() const { return allowSceneActivation_; }
    void SetAllowSceneActivation(bool allow) { allowSceneActivation_ = allow; }
    // A failed load is done, has left the active scene as it was, and says why here.
    bool Failed() const { return !error_.empty(); }
    const std::string& Error() const { return error_; }

private:
    friend class SceneManager;
    std::string sceneName_;
    bool allowSceneActivation_ = true;
    std::string error_;
    AssetHandle<TextAsset> file_;
    std::vector<std::unique_ptr<GameObject>> roots_;  // read, waiting for activation
    bool read_ = false;
};

}  // namespace Engine
