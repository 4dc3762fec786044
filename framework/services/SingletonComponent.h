#pragma once
// Scene singleton components: one globally reachable instance of a component class T, found in
// the scene (or created from a template) and not kept across scene loads. A duplicate is counted
// and logged; the first stays the instance.
//
//   class PoolManager : public Kestra::Util::SingletonComponent<PoolManager> { ... };
//
// A subclass that overrides Awake or OnDestroy calls the base's too.
#include "engine/core/Component.h"
#include "framework/services/SceneSingleton.h"

#include <concepts>

namespace Kestra::Util {

// `Base` is the component class to derive from; `LogWhenMissing` makes Instance log an error
// when there is none.
template <class T, class Base, bool LogWhenMissing>
class SceneSingletonBase : public Base, public ISingletonComponent {
public:
    static T* Instance() { return SceneSingleton<T>::GetSingleton(LogWhenMissing, true); }
    static bool DoesInstanceExist() { return SceneSingleton<T>::GetSingleton(false, false) != nullptr; }
    static T* ActivateSingletonInstance() { return SceneSingleton<T>::GetSingleton(true, true); }
    static void SetSingletonAutoCreate(Engine::GameObject& prefab) { SceneSingleton<T>::SetAutoCreate(prefab); }
    template <std::derived_from<T> U>
    static void SetSingletonType() {
        SceneSingleton<T>::template SetSearchType<U>();
    }

    bool isSingletonObject() const override { return true; }

protected:
    void Awake() override {
        if (isSingletonObject()) SceneSingleton<T>::Woken(static_cast<T&>(*this));
    }
    void OnDestroy() override {
        if (isSingletonObject()) SceneSingleton<T>::Destroyed();
    }
};

template <class T>
using SingletonComponent = SceneSingletonBase<T, Engine::ComponentOf<T>, false>;

// The state-machine component base lives above this folder, so it is named by the user:
// SingletonMachineBehaviour<MyMachine, MachineBehaviourBase>.
template <class T, class MachineBase>
using SingletonMachineBehaviour = SceneSingletonBase<T, MachineBase, true>;

}  // namespace Kestra::Util
