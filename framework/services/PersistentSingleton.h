#pragma once
// Singleton components kept across scene loads. The first one woken becomes the instance and
// moves to the surviving scene; a later one removes its own object.
//
// A subclass that overrides Awake calls the base's too.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "framework/services/SceneSingleton.h"
#include "framework/services/TypeName.h"

namespace Kestra::Util {

template <class T>
class PersistentSingleton : public Engine::ComponentOf<T> {
public:
    static T* Instance() {
        Engine::Weak<T>& instance = Stored();
        if (!instance) instance = Engine::World::Current().FindFirst<T>();
        return instance.Get();
    }

protected:
    void Awake() override {
        Engine::GameObject& owner = this->Owner();
        T* current = Stored().Get();
        if (current && &current->Owner() != &owner) {
            // Deleting the object now would free it under the engine's activation pass; inactive,
            // it takes no further part in the frame and goes at the end of it.
            Engine::World::Current().Destroy(owner);
            owner.SetActive(false);
            return;
        }
        Stored() = static_cast<T*>(this);
        owner.SetSurvivesSceneLoads(true);
    }

    static Engine::Weak<T>& Stored() {
        static Engine::Weak<T> instance;
        return instance;
    }
};

// As PersistentSingleton, and an instance is created when there is none: a new object named after
// the class, holding a T.
template <class T>
class AutoPersistentSingleton : public PersistentSingleton<T> {
public:
    static T* Instance() {
        if (T* instance = PersistentSingleton<T>::Stored().Get()) return instance;
        if (ApplicationIsQuitting()) return nullptr;
        Engine::World::Current().CreateObject(ClassName(typeid(T))).template AddComponent<T>();
        return PersistentSingleton<T>::Stored().Get();
    }
};

}  // namespace Kestra::Util
