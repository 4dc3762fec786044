#pragma once
// The lookup behind the scene singleton components: per class T, the instance, the class searched
// for, an optional template to create one from, a count of woken instances, and whether the
// "AwakeSingleton" hook was sent.
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Weak.h"
#include "engine/core/World.h"
#include "framework/services/TypeName.h"

#include <concepts>
#include <cstdint>
#include <string>

namespace Kestra::Util {

// Implemented by the singleton components: a component may opt out of being the instance.
class ISingletonComponent {
public:
    virtual ~ISingletonComponent() = default;
    virtual bool isSingletonObject() const = 0;
};

// Once the application is quitting nothing new is created on demand: an object made during the
// teardown would outlive it.
bool ApplicationIsQuitting();

template <class T>
class SceneSingleton {
public:
    static T* GetSingleton(bool throwErrorIfNotFound, bool autoCreate) {
        State& state = GetState();
        if (T* instance = state.instance.Get()) return instance;
        if (T* found = state.find(true)) {
            state.instance = found;
            SendAwakeHook();
            return found;
        }
        if (autoCreate && state.autoCreate && !ApplicationIsQuitting()) return AutoCreate();
        if (throwErrorIfNotFound)
            Engine::Log::Error("No singleton component " + state.typeName + " found in the scene.");
        return nullptr;
    }

    static void SetAutoCreate(Engine::GameObject& prefab) { GetState().autoCreate = &prefab; }

    template <std::derived_from<T> U>
    static void SetSearchType() {
        GetState().find = &FindFirst<U>;
        GetState().typeName = ClassName(typeid(U));
    }

    // A singleton component woke: the first one counted becomes the instance.
    static void Woken(T& component) {
        State& state = GetState();
        if (++state.wokenCount < 2)
            state.instance = &component;
        else
            Engine::Log::Line("More than one instance of SingletonComponent " + ClassName(typeid(T)));
        SendAwakeHook();
    }

    static void Destroyed() {
        State& state = GetState();
        if (state.wokenCount <= 0 || --state.wokenCount > 0) return;
        state.instance.Reset();
        state.awakeHookSent = false;
    }

private:
    struct State {
        Engine::Weak<T> instance;
        T* (*find)(bool singletonsOnly) = &FindFirst<T>;
        std::string typeName = ClassName(typeid(T));
        Engine::Weak<Engine::GameObject> autoCreate;
        int32_t wokenCount = 0;
        bool awakeHookSent = false;
    };

    static State& GetState() {
        static State state;
        return state;
    }

    template <class U>
    static T* FindFirst(bool singletonsOnly) {
        for (U* candidate : Engine::World::Current().FindAll<U>())
            if (!singletonsOnly || static_cast<const ISingletonComponent&>(*candidate).isSingletonObject())
                return candidate;
        return nullptr;
    }

    static T* AutoCreate() {
        State& state = GetState();
        Engine::World::Current().Instantiate(*state.autoCreate);
        T* found = state.find(false);
        if (!found) {
            Engine::Log::Error("Auto created object does not have component " + state.typeName);
            return nullptr;
        }
        state.instance = found;
        return found;
    }

    static void SendAwakeHook() {
        State& state = GetState();
        T* instance = state.instance.Get();
        if (state.awakeHookSent || !instance) return;
        state.awakeHookSent = true;
        instance->Owner().SendMessage("AwakeSingleton");
    }
};

}  // namespace Kestra::Util
