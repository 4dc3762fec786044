#pragma once
// States: components on the machine's object (State, TypedState<M>), and the shared do-nothing
// state every machine holds.
#include "engine/core/Component.h"
#include "framework/states/MachineBehaviour.h"

namespace Kestra::StateMachine {

class State : public Engine::Component, public StateInterface {
public:
    bool IsActive() const override { return IsCurrentIn(Machine(), *this); }
    MachineInterface* Machine() const override { return _machine.Get(); }
    void SetMachine(MachineInterface* machine) override { _machine = machine; }

    void Execute() override {}
    void InitializeStateMachine() override {}
    void Enter() override {}
    void Exit() override {}
    void Reset() override {}
    const Engine::Trackable* Lifetime() const override { return this; }

protected:
    State() = default;
    // A copy belongs to no machine until one adds it.
    State(const State& other) : Engine::Component(other) {}

private:
    LiveRef<MachineInterface> _machine;
};

// A state whose machine is an M.
template <class M>
class TypedState : public State {
public:
    M* TypedMachine() const { return GetMachine<M>(); }
};

// The do-nothing state: never active, every operation empty. One instance serves every machine.
class EmptyState final : public StateInterface {
public:
    static EmptyState& NullState();

    bool IsActive() const override { return false; }
    MachineInterface* Machine() const override { return nullptr; }
    void SetMachine(MachineInterface*) override {}
    void InitializeStateMachine() override {}
    void Enter() override {}
    void Execute() override {}
    void Exit() override {}
    void Reset() override {}
    const Engine::Trackable* Lifetime() const override { return nullptr; }

private:
    EmptyState() = default;
};

}  // namespace Kestra::StateMachine
