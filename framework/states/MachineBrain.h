#pragma once
// Data that steers a state machine by decisions: transitions that evaluate a decision against a
// machine and name the state class to change to on true and on false, and decision groups that
// fold several decisions into one, left to right. A brain is read from a JSON file:
//   { "decisions": { "tired": { "type": "Tired" },
//                    "restless": { "type": "BrainDecisionGroup", "decisionOperators": [
//                        { "decision": "tired", "operator": "NONE", "not": true } ] } },
//     "coreTransitions": [ { "decision": "restless", "trueBranch": "Walk", "falseBranch": null } ],
//     "globalTransitions": [],
//     "localTransitions": [ { "state": "Walk", "transitions": [ ... ] } ] }
// Decisions are named once and shared by every entry that names them; "type" is a class
// registered with BrainDecisionTypes, state names are classes registered with StateTypes.
#include "engine/assets/ReadResult.h"
#include "framework/states/StateInterface.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace Kestra::AIs {

using StateMachine::MachineInterface;

enum class BooleanOperator : int32_t { AND = 0, OR = 1, NONE = 2 };

class BrainDecision {
public:
    virtual ~BrainDecision() = default;
    virtual bool Decide(MachineInterface& machine) = 0;
};

class DecisionOperator {
public:
    DecisionOperator(std::shared_ptr<BrainDecision> decision, BooleanOperator op, bool isNot);
    BrainDecision& Decision() const { return *_decision; }
    BooleanOperator Operator() const { return _operator; }
    bool IsNot() const { return _not; }

private:
    std::shared_ptr<BrainDecision> _decision;
    BooleanOperator _operator;
    bool _not;
};

// Folds from false: AND and OR combine with the value so far, NONE replaces it. Every entry is
// evaluated, in order; an empty group decides false.
class BrainDecisionGroup final : public BrainDecision {
public:
    explicit BrainDecisionGroup(std::vector<DecisionOperator> decisionOperators = {})
        : _decisionOperators(std::move(decisionOperators)) {}
    bool Decide(MachineInterface& machine) override;
    const std::vector<DecisionOperator>& DecisionOperators() const { return _decisionOperators; }

private:
    std::vector<DecisionOperator> _decisionOperators;
};

struct BrainTransition {
    std::shared_ptr<BrainDecision> _decision;
    std::optional<std::type_index> _trueBranch;   // none when no state is chosen
    std::optional<std::type_index> _falseBranch;

    BrainDecision& Decision() const { return *_decision; }
    std::optional<std::type_index> TrueBranchState() const { return _trueBranch; }
    std::optional<std::type_index> FalseBranchState() const { return _falseBranch; }
};

// Transitions that apply while the machine is in the neuron's state.
struct MachineNeuron {
    std::optional<std::type_index> _state;
    std::vector<BrainTransition> _transitions;

    std::optional<std::type_index> StateType() const { return _state; }
    const std::vector<BrainTransition>& Transitions() const { return _transitions; }
};

struct MachineBrain {
    std::vector<BrainTransition> coreTransitions;
    std::vector<BrainTransition> globalTransitions;
    std::vector<MachineNeuron> localTransitions;

    const std::vector<BrainTransition>& CoreTransitions() const { return coreTransitions; }
    const std::vector<BrainTransition>& GlobalTransitions() const { return globalTransitions; }
    const std::vector<MachineNeuron>& LocalTransitions() const { return localTransitions; }

    // The brain of a JSON file; `file` names it in errors, which also name the key.
    static Engine::ReadResult<std::shared_ptr<MachineBrain>> Read(std::string_view json, std::string_view file);
};

// Concrete decision classes by the "type" names brain files give them.
class BrainDecisionTypes {
public:
    template <class T>
    static void Register(std::string name) {
        Add(std::move(name), [] { return std::make_shared<T>(); });
    }
    static std::shared_ptr<BrainDecision> Create(std::string_view name);

private:
    static void Add(std::string name, std::function<std::shared_ptr<BrainDecision>()> create);
};

}  // namespace Kestra::AIs
