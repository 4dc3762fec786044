#pragma once
// The two interfaces of the component state machine: a state, and a machine that holds states
// keyed by their class. A state change is a request; the machine carries it out on its next tick.
#include "engine/core/Weak.h"

#include <stdexcept>
#include <string>
#include <typeindex>
#include <typeinfo>

namespace Kestra::StateMachine {

class MachineInterface;

class StateInterface {
public:
    virtual ~StateInterface() = default;

    virtual bool IsActive() const = 0;
    // The machine that holds the state; null when none does (or it no longer exists).
    virtual MachineInterface* Machine() const = 0;
    virtual void SetMachine(MachineInterface* machine) = 0;
    // The machine as a T: null when there is none; an error naming the machine when it is not a T.
    template <class T>
    T* GetMachine() const;

    virtual void InitializeStateMachine() = 0;
    virtual void Enter() = 0;
    virtual void Execute() = 0;
    virtual void Exit() = 0;
    virtual void Reset() = 0;

    // The object whose lifetime the state shares, so a machine can tell a destroyed state from a
    // live one; null for states that live for the whole run.
    virtual const Engine::Trackable* Lifetime() const = 0;
};

class MachineInterface {
public:
    virtual ~MachineInterface() = default;

    virtual void SetInitialState(std::type_index type) = 0;
    template <class T>
    void SetInitialState() {
        SetInitialState(typeid(T));
    }
    virtual void ChangeState(std::type_index type) = 0;
    template <class T>
    void ChangeState() {
        ChangeState(typeid(T));
    }
    // The current state, or null before initialization.
    virtual StateInterface* CurrentState() const = 0;
    virtual bool IsCurrentState(std::type_index type) const = 0;
    // With `allowBaseType`, true while the current state is a T or of a class derived from T.
    template <class T>
    bool IsCurrentState(bool allowBaseType) const {
        if (!allowBaseType) return IsCurrentState(typeid(T));
        return dynamic_cast<const T*>(CurrentState()) != nullptr;
    }
    // The stored state of the class; std::out_of_range when there is none.
    virtual StateInterface& GetState(std::type_index type) const = 0;
    virtual bool AddState(StateInterface& state) = 0;
    virtual bool AddState(std::type_index type, StateInterface& state) = 0;
    template <class T>
    bool AddState(StateInterface& state) {
        return AddState(typeid(T), state);
    }
    // The state component of the class on the machine's object, added when there is none.
    virtual bool AddState(std::type_index type) = 0;
    virtual void RemoveState(std::type_index type) = 0;
    template <class T>
    void RemoveState() {
        RemoveState(typeid(T));
    }
    virtual bool HasState(std::type_index type) const = 0;
    template <class T>
    bool HasState() const {
        return HasState(typeid(T));
    }
    virtual void RemoveAllStates() = 0;
    virtual void Reset() = 0;

    // The name of the machine's object.
    virtual std::string Name() const = 0;
    virtual void SetName(std::string name) = 0;
    virtual const Engine::Trackable* Lifetime() const = 0;
};

// A reference to a state or a machine that reads as null once the object it lives on is gone.
// Objects without a lifetime (the shared do-nothing state) never expire.
template <class T>
class LiveRef {
public:
    LiveRef() = default;
    LiveRef(T* object) : _object(object), _life(object ? object->Lifetime() : nullptr) {}
    T* Get() const { return _life.Expired() ? nullptr : _object; }
    bool operator==(const LiveRef& other) const { return _object == other._object; }

private:
    T* _object = nullptr;
    Engine::Weak<const Engine::Trackable> _life;
};

// Whether the machine's current state is of the state's class.
inline bool IsCurrentIn(const MachineInterface* machine, const StateInterface& state) {
    return machine && machine->IsCurrentState(typeid(state));
}

// Raised by GetMachine when the machine is of another class than the one asked for.
std::string MachineMismatchMessage(const MachineInterface& machine, bool askedForMachineState,
                                   bool askedForMachineBehaviour);

}  // namespace Kestra::StateMachine
