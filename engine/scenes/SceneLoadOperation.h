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

    float Progress() const { return _progress; }  // 0..1
    bool IsDone() const { return _done; }

protected:
    friend class SceneManager;
    float _progress = 0;
    bool _done = false;
};

// A scene replacing the active one. Progress runs to 0.9 while the scene file is read and stays
// there while activation is held; it is 1 once the scene is active.
class SceneLoadOperation : public AsyncOperation {
public:
    // The progress at which a read scene waits for its activation.
    static constexpr float ReadyProgress = 0.9f;

    explicit SceneLoadOperation(std::string sceneName) : _sceneName(std::move(sceneName)) {}

    const std::string& SceneName() const { return _sceneName; }
    // While false, a read scene waits at ReadyProgress instead of becoming active.
    bool AllowSceneActivation() const { return _allowSceneActivation; }
    void SetAllowSceneActivation(bool allow) { _allowSceneActivation = allow; }
    // A failed load is done, has left the active scene as it was, and says why here.
    bool Failed() const { return !_error.empty(); }
    const std::string& Error() const { return _error; }

private:
    friend class SceneManager;
    std::string _sceneName;
    bool _allowSceneActivation = true;
    std::string _error;
    AssetHandle<TextAsset> _file;
    std::vector<std::unique_ptr<GameObject>> _roots;  // read, waiting for activation
    bool _read = false;
};

}  // namespace Engine
