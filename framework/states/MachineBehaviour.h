#pragma once
// The machine component: its states keyed by class, one current state, and state changes carried
// out on the next per-frame tick in the order exit, enter, execute. A change requested while a
// state enters or exits waits for the following tick, so the machine never re-enters itself.
//
//   class Walk : public Engine::ComponentOf<Walk, State> { void Execute() override { ... } };
//   class Hero : public Engine::ComponentOf<Hero, MachineBehaviour> { ... };
#include "engine/core/Component.h"
#include "framework/services/SingletonComponent.h"
#include "framework/states/StateInterface.h"

#include <optional>
#include <utility>
#include <vector>

namespace Kestra::StateMachine {

using StateRef = LiveRef<StateInterface>;

class MachineBehaviour : public Engine::Component, public MachineInterface {
public:
    // The default state's class, chosen where the machine is set up.
    void SetStartingState(std::optional<std::type_index> type) { _startingState = type; }
    std::optional<std::type_index> StartingStateType() const { return _startingState; }
    bool IsInDefaultState() const;
    bool IsInitialized() const { return _isInitialized; }

    // Collects the states (the shared do-nothing one, the state components of the machine's
    // object, then AddStatesManually) and picks the initial state. Called once by the owner.
    virtual void InitializeStateMachine();
    // Back to the initial state, entered again at the next tick; the current state is not exited.
    void Reset() override;
    // One step: a pending change (exit, enter), a first enter, then execute.
    virtual void Tick();

    void ChangeState(std::type_index type) override;
    using MachineInterface::ChangeState;
    void ChangeToEmptyState();
    void BackToDefaultState();
    void BackToPreviousState();

    StateInterface* CurrentState() const override { return _currentState.Get(); }
    template <class T>
    T& CurrentState() const {
        return As<T>(CurrentState());
    }
    StateInterface* PreviousState() const { return _previousState.Get(); }
    StateInterface* NextState() const { return _nextState.Get(); }
    StateInterface* InitialState() const { return _initialState.Get(); }
    bool IsInEmptyState() const;
    bool IsCurrentState(std::type_index type) const override;
    using MachineInterface::IsCurrentState;
    // With `allowBaseType`, the previous state is a T or of a class derived from T.
    template <class T>
    bool IsPreviousState(bool allowBaseType) const {
        StateInterface* previous = PreviousState();
        if (!previous) return false;
        return allowBaseType ? dynamic_cast<T*>(previous) != nullptr : typeid(*previous) == typeid(T);
    }

    void SetInitialState(std::type_index type) override;
    using MachineInterface::SetInitialState;
    StateInterface& GetState(std::type_index type) const override;
    // The stored state as a T; logs "Missing State: " and gives null when there is none.
    template <class T>
    T* GetState() const {
        const StateRef* found = Find(typeid(T));
        if (!found) {
            LogMissingState(typeid(T));
            return nullptr;
        }
        return &As<T>(found->Get());
    }
    bool AddState(StateInterface& state) override;
    bool AddState(std::type_index type, StateInterface& state) override;
    bool AddState(std::type_index type) override;
    using MachineInterface::AddState;
    void RemoveState(std::type_index type) override;
    using MachineInterface::RemoveState;
    bool HasState(std::type_index type) const override { return Find(type) != nullptr; }
    using MachineInterface::HasState;
    void RemoveAllStates() override { _states.clear(); }

    std::string Name() const override;
    void SetName(std::string name) override;
    const Engine::Trackable* Lifetime() const override { return this; }

protected:
    MachineBehaviour() = default;
    MachineBehaviour(const MachineBehaviour& other) : Engine::Component(other), _startingState(other._startingState) {}

    // Where a subclass adds states that are not components of the machine's object.
    virtual void AddStatesManually() {}
    void Update() override { Tick(); }

private:
    template <class T>
    static T& As(StateInterface* state) {
        if (auto* typed = dynamic_cast<T*>(state)) return *typed;
        throw std::bad_cast();
    }
    const StateRef* Find(std::type_index type) const;
    void LogMissingState(std::type_index type) const;
    [[noreturn]] void ThrowNoCurrentState() const;

    std::optional<std::type_index> _startingState;
    StateRef _previousState;
    StateRef _currentState;
    StateRef _nextState;
    StateRef _initialState;
    bool _onEnter = false;
    bool _onExit = false;
    // In the order the states were added: initialization and reset visit them so.
    std::vector<std::pair<std::type_index, StateRef>> _states;
    bool _isInitialized = false;
};

// A state that is itself a machine: its parent's tick does not drive it (enter, execute and exit
// do nothing); it runs its own states on its own tick.
class MachineState : public MachineBehaviour, public StateInterface {
public:
    bool IsActive() const override { return IsCurrentIn(Machine(), *this); }
    MachineInterface* Machine() const override { return _machine.Get(); }
    void SetMachine(MachineInterface* machine) override { _machine = machine; }

    void InitializeStateMachine() override { MachineBehaviour::InitializeStateMachine(); }
    void Reset() override { MachineBehaviour::Reset(); }
    void Enter() override {}
    void Execute() override {}
    void Exit() override {}
    const Engine::Trackable* Lifetime() const override { return this; }

protected:
    MachineState() = default;
    MachineState(const MachineState& other) : MachineBehaviour(other) {}

private:
    LiveRef<MachineInterface> _machine;
};

// A nested machine whose parent is an M.
template <class M>
class TypedMachineState : public MachineState {
public:
    M* TypedMachine() const { return GetMachine<M>(); }
};

// A machine class with one globally reachable instance in the scene.
template <class T>
using SingletonMachineBehaviour = Util::SingletonMachineBehaviour<T, Engine::ComponentOf<T, MachineBehaviour>>;

template <class T>
T* StateInterface::GetMachine() const {
    MachineInterface* machine = Machine();
    if (!machine) return nullptr;
    if (auto* typed = dynamic_cast<T*>(machine)) return typed;
    throw std::logic_error(MachineMismatchMessage(*machine, std::is_base_of_v<MachineState, T>,
                                                  std::is_base_of_v<MachineBehaviour, T>));
}

}  // namespace Kestra::StateMachine
