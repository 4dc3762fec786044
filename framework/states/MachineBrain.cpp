/*
 * Builds decision objects and transitions from brain JSON, and evaluates groups of decisions. Read
 * parses the text and hands the root to a BrainReader, which walks the transition lists and makes
 * each decision when a transition or group first names it. Decision classes resolve through one
 * process-wide factory list and state names through StateTypes, so both must be registered before
 * a brain is read. Content errors travel as ContentError and leave Read as a failure result.
 */
#include "framework/states/MachineBrain.h"

#include "framework/states/StateTypes.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>
#include <stdexcept>

namespace Kestra::AIs {

using nlohmann::json;

DecisionOperator::DecisionOperator(std::shared_ptr<BrainDecision> decision, BooleanOperator op, bool isNot)
    : _decision(std::move(decision)), _operator(op), _not(isNot) {
    // Tests the member because the parameter has been moved from. Decision() dereferences the
    // pointer without a check, so null must be stopped here.
    if (!_decision) throw std::invalid_argument("A decision operator needs a decision");
}

bool BrainDecisionGroup::Decide(MachineInterface& machine) {
    bool result = false;
    // There is no operator precedence. Entries NONE true, AND false, OR true give true, then
    // false, then true. An AND in first place meets the initial false, so it yields false whatever
    // its decision says.
    for (const DecisionOperator& entry : _decisionOperators) {
        // Comparing with != flips the value when IsNot is set. The call stands before the switch
        // so that && and || cannot skip a decision.
        bool value = entry.Decision().Decide(machine) != entry.IsNot();
        switch (entry.Operator()) {
            case BooleanOperator::AND: result = result && value; break;
            case BooleanOperator::OR: result = result || value; break;
            case BooleanOperator::NONE: result = value; break;
        }
    }
    return result;
}

namespace {

std::vector<std::pair<std::string, std::function<std::shared_ptr<BrainDecision>()>>>& DecisionFactories() {
    // Being local to the function, the list is constructed on first use, so registrations made by
    // static initializers in other source files find it ready.
    static std::vector<std::pair<std::string, std::function<std::shared_ptr<BrainDecision>()>>> factories;
    return factories;
}

// Bad content: the message names the key; Read adds the file.
struct ContentError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

const json& Member(const json& object, const std::string& key, const std::string& where) {
    // Read catches ContentError alone, so a missing key has to become one here, before at() could
    // throw the JSON library's own exception.
    if (!object.is_object() || !object.contains(key)) throw ContentError(where + ": missing \"" + key + "\"");
    return object.at(key);
}

class BrainReader {
public:
    explicit BrainReader(const json& root) : _root(root) {}

    MachineBrain Brain() {
        MachineBrain brain;
        brain.coreTransitions = Transitions("coreTransitions");
        brain.globalTransitions = Transitions("globalTransitions");
        if (_root.contains("localTransitions")) {
            const json& neurons = _root.at("localTransitions");
            if (!neurons.is_array()) throw ContentError("\"localTransitions\" is not a list");
            for (size_t i = 0; i < neurons.size(); ++i) {
                // The path grows as the reader descends, so an error can point at, say,
                // localTransitions[0].transitions[2].decision.
                std::string where = "localTransitions[" + std::to_string(i) + "]";
                brain.localTransitions.push_back(
                    {StateClass(Member(neurons[i], "state", where), where + ".state"),
                     TransitionList(Member(neurons[i], "transitions", where), where + ".transitions")});
            }
        }
        return brain;
    }

private:
    std::vector<BrainTransition> Transitions(const std::string& key) {
        if (!_root.contains(key)) return {};
        return TransitionList(_root.at(key), key);
    }

    std::vector<BrainTransition> TransitionList(const json& list, const std::string& where) {
        if (!list.is_array()) throw ContentError("\"" + where + "\" is not a list");
        std::vector<BrainTransition> transitions;
        for (size_t i = 0; i < list.size(); ++i) {
            std::string at = where + "[" + std::to_string(i) + "]";
            const json& entry = list[i];
            // Braced initializers run left to right, so Member rejects an entry that is not an
            // object before the branches are read.
            transitions.push_back({DecisionNamed(Member(entry, "decision", at), at + ".decision"),
                                   OptionalState(entry, "trueBranch", at), OptionalState(entry, "falseBranch", at)});
        }
        return transitions;
    }

    std::optional<std::type_index> OptionalState(const json& entry, const std::string& key, const std::string& where) {
        // A missing branch and an explicit null mean the same: no state is chosen for that
        // outcome.
        if (!entry.contains(key) || entry.at(key).is_null()) return std::nullopt;
        return StateClass(entry.at(key), where + "." + key);
    }

    static std::type_index StateClass(const json& name, const std::string& where) {
        if (!name.is_string()) throw ContentError(where + ": a state class name is expected");
        auto type = StateMachine::StateTypes::Find(name.get<std::string>());
        if (!type) throw ContentError(where + ": unknown state class \"" + name.get<std::string>() + "\"");
        return *type;
    }

    // Makes a decision on first mention and returns the same object afterwards, so any state it
    // holds is common to its users. Entries under "decisions" that nothing refers to are not made,
    // and so not checked either.
    std::shared_ptr<BrainDecision> DecisionNamed(const json& name, const std::string& where) {
        if (!name.is_string()) throw ContentError(where + ": a decision name is expected");
        const std::string& key = name.get_ref<const std::string&>();
        if (auto made = _made.find(key); made != _made.end()) return made->second;
        // If group a lists b and b lists a, _making holds a, b when a is asked for again, and the
        // read fails instead of recursing without end.
        if (std::find(_making.begin(), _making.end(), key) != _making.end())
            throw ContentError(where + ": the decision \"" + key + "\" contains itself");
        // The conditional yields a temporary, whose lifetime this reference extends to the end of
        // the function. The description passed to MakeDecision therefore stays valid through the
        // recursion.
        const json& decisions = _root.contains("decisions") ? _root.at("decisions") : json::object();
        if (!decisions.is_object() || !decisions.contains(key))
            throw ContentError(where + ": unknown decision \"" + key + "\"");
        // A throw from MakeDecision leaves the key on the stack, but the same error ends the read
        // and the reader with it.
        _making.push_back(key);
        auto decision = MakeDecision(decisions.at(key), "decisions." + key);
        _making.pop_back();
        return _made[key] = decision;
    }

    std::shared_ptr<BrainDecision> MakeDecision(const json& description, const std::string& where) {
        const json& type = Member(description, "type", where);
        if (!type.is_string()) throw ContentError(where + ".type: a decision class name is expected");
        // Groups are built here because they need their members from the file. Other classes come
        // from a factory that takes no arguments, so further keys in their description have no
        // effect.
        if (type == "BrainDecisionGroup") return Group(Member(description, "decisionOperators", where), where);
        auto decision = BrainDecisionTypes::Create(type.get<std::string>());
        if (!decision) throw ContentError(where + ".type: unknown decision class \"" + type.get<std::string>() + "\"");
        return decision;
    }

    std::shared_ptr<BrainDecision> Group(const json& entries, const std::string& where) {
        if (!entries.is_array()) throw ContentError(where + ".decisionOperators is not a list");
        std::vector<DecisionOperator> operators;
        for (size_t i = 0; i < entries.size(); ++i) {
            std::string at = where + ".decisionOperators[" + std::to_string(i) + "]";
            const json& entry = entries[i];
            // Only a JSON true negates: a missing key, null or 1 all count as false.
            bool isNot = entry.contains("not") && entry.at("not").is_boolean() && entry.at("not").get<bool>();
            operators.emplace_back(DecisionNamed(Member(entry, "decision", at), at + ".decision"),
                                   Operator(entry, at), isNot);
        }
        return std::make_shared<BrainDecisionGroup>(std::move(operators));
    }

    // Each entry needs an operator, the first one included. A value that is not a string equals
    // none of the names and ends in the error.
    static BooleanOperator Operator(const json& entry, const std::string& where) {
        const json& name = Member(entry, "operator", where);
        if (name == "AND") return BooleanOperator::AND;
        if (name == "OR") return BooleanOperator::OR;
        if (name == "NONE") return BooleanOperator::NONE;
        throw ContentError(where + ".operator: expected AND, OR or NONE");
    }

    // Held by reference, so the parsed document must outlive the reader.
    const json& _root;
    std::map<std::string, std::shared_ptr<BrainDecision>> _made;
    std::vector<std::string> _making;  // the decisions being made, innermost last: cycles fail
};

}  // namespace

Engine::ReadResult<std::shared_ptr<MachineBrain>> MachineBrain::Read(std::string_view text, std::string_view file) {
    using Result = Engine::ReadResult<std::shared_ptr<MachineBrain>>;
    // With exceptions turned off, malformed text comes back as a discarded value. Other roots,
    // such as an array, are refused as well, since the reader looks up keys on the root directly.
    json root = json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) return Result::Failure(std::string(file) + ": not a JSON object");
    try {
        return Result::Success(std::make_shared<MachineBrain>(BrainReader(root).Brain()));
    } catch (const ContentError& error) {
        return Result::Failure(std::string(file) + ": " + error.what());
    }
}

// Each call runs the factory again; sharing one object per decision name is the work of
// BrainReader's _made.
std::shared_ptr<BrainDecision> BrainDecisionTypes::Create(std::string_view name) {
    for (const auto& [registered, create] : DecisionFactories())
        if (registered == name) return create();
    return nullptr;
}

void BrainDecisionTypes::Add(std::string name, std::function<std::shared_ptr<BrainDecision>()> create) {
    for (auto& [registered, factory] : DecisionFactories())
        if (registered == name) {
            // The latest registration of a name wins. Decisions made earlier are unaffected.
            factory = std::move(create);
            return;
        }
    DecisionFactories().emplace_back(std::move(name), std::move(create));
}

}  // namespace Kestra::AIs
