#include "runtime/actors/DumbActor.h"

#include "engine/core/World.h"

namespace Quill::Actors {

NullGraphic& NullGraphic::Instance() {
    static NullGraphic instance;
    return instance;
}

NullAnimator& NullAnimator::Instance() {
    static NullAnimator instance;
    return instance;
}

DumbActor& DumbActor::Instance() {
    static Engine::Weak<DumbActor> instance;
    // The weak reference is empty on first use and after the object is destroyed; both cases build
    // a new one.
    if (!instance) {
        Engine::GameObject& object = Engine::World::Current().CreateObject("DumbActor");
        object.SetSurvivesSceneLoads(true);
        instance = &object.AddComponent<DumbActor>();
    }
    return *instance;
}

const std::string& DumbActor::Id() const {
    static const std::string empty;
    return empty;
}

}  // namespace Quill::Actors
