/*
 * Checks how a brain combines decisions and how it is built from JSON. A group folds its entries
 * from left to right, starting from false, and the truth table covers the operators with and
 * without negation. Read resolves class names through the state and decision registries, so the
 * classes must be registered before it is called. Decisions are defined once by name and referred
 * to from transitions and groups. Bad content comes back as an error text that begins with the
 * file name.
 */
#include "framework/states/MachineBrain.h"
#include "framework/states/State.h"
#include "framework/states/StateTypes.h"

#include <gtest/gtest.h>

namespace Kestra::AIs {
namespace {

using StateMachine::MachineBehaviour;

// A decision with a fixed answer that counts how often it was asked.
struct Fixed : BrainDecision {
    explicit Fixed(bool fixedAnswer = true) : answer(fixedAnswer) {}
    bool Decide(MachineInterface&) override {
        ++asked;
        return answer;
    }
    bool answer;
    // Lets a test prove that a group does not stop early once its result is settled.
    int asked = 0;
};
struct Machine : Engine::ComponentOf<Machine, MachineBehaviour> {};
struct Idle : Engine::ComponentOf<Idle, StateMachine::State> {};
struct Walk : Engine::ComponentOf<Walk, StateMachine::State> {};

struct Entry {
    bool value;
    BooleanOperator op;
    // Negates this entry's answer before the operator combines it with the running result.
    bool isNot = false;
};
struct FoldCase {
    const char* name;
    std::vector<Entry> entries;
    bool expected;
};

// GoogleTest finds this function by argument-dependent lookup and uses it to show the case by name
// when a test fails.
void PrintTo(const FoldCase& c, std::ostream* out) { *out << c.name; }

class BrainDecisionGroupTest : public ::testing::TestWithParam<FoldCase> {};

TEST_P(BrainDecisionGroupTest, FoldsLeftToRightFromFalse) {
    using enum BooleanOperator;
    std::vector<DecisionOperator> operators;
    std::vector<std::shared_ptr<Fixed>> decisions;
    for (const Entry& entry : GetParam().entries) {
        decisions.push_back(std::make_shared<Fixed>(entry.value));
        // The group's entry and the local list share the decision, so its count can still be read
        // after the fold.
        operators.emplace_back(decisions.back(), entry.op, entry.isNot);
    }
    // Built without a world: Decide requires a machine argument, but the fixed decisions ignore
    // it.
    Engine::GameObject object("Brainless");
    auto& machine = object.AddComponent<Machine>();
    EXPECT_EQ(BrainDecisionGroup(operators).Decide(machine), GetParam().expected);
    // In "LaterNoneDiscardsTheRest", true is settled before the OR entry is reached, yet that
    // entry must still be asked.
    for (auto& decision : decisions) EXPECT_EQ(decision->asked, 1) << "every decision is asked once, in order";
}

using enum BooleanOperator;
// NONE replaces the running result, so true, OR true, NONE false ends as false. A leading AND
// meets the initial false: false AND true is false, and the next AND keeps it so. A leading OR
// gives false OR true, which is true. In "NegatedAnd", the false answer is turned into true first,
// so true AND true holds. The last argument builds the test names, which must be unique and free
// of spaces.
INSTANTIATE_TEST_SUITE_P(
    TruthTable, BrainDecisionGroupTest,
    ::testing::Values(FoldCase{"Empty", {}, false}, FoldCase{"TrueNone", {{true, NONE}}, true},
                      FoldCase{"NegatedTrueNone", {{true, NONE, true}}, false},
                      FoldCase{"NegatedFalseNone", {{false, NONE, true}}, true},
                      FoldCase{"TrueNoneFalseAnd", {{true, NONE}, {false, AND}}, false},
                      FoldCase{"TrueNoneTrueAnd", {{true, NONE}, {true, AND}}, true},
                      FoldCase{"FalseNoneTrueOr", {{false, NONE}, {true, OR}}, true},
                      FoldCase{"FalseNoneFalseOr", {{false, NONE}, {false, OR}}, false},
                      FoldCase{"FirstAndStaysFalse", {{true, AND}, {true, AND}}, false},
                      FoldCase{"FirstOrTakesItsValue", {{true, OR}, {true, AND}}, true},
                      FoldCase{"LaterNoneDiscardsTheRest", {{true, NONE}, {true, OR}, {false, NONE}}, false},
                      FoldCase{"NegatedAnd", {{true, NONE}, {false, AND, true}}, true}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

class MachineBrainReadTest : public ::testing::Test {
protected:
    // Runs once before the first test of the suite; the names given here are the ones the JSON
    // below uses.
    static void SetUpTestSuite() {
        StateMachine::StateTypes::Register<Idle>("Idle");
        StateMachine::StateTypes::Register<Walk>("Walk");
        BrainDecisionTypes::Register<Fixed>("Fixed");
    }
};

TEST_F(MachineBrainReadTest, ReadsTransitionsNeuronsAndSharedDecisions) {
    // "tired" is used by the group inside "rested", by the global transition and by the local one,
    // which sets up the identity check below. One falseBranch is an explicit null, and the global
    // transition leaves its own out.
    auto brain = MachineBrain::Read(R"({
        "decisions": { "tired": { "type": "Fixed" },
                       "rested": { "type": "BrainDecisionGroup",
                                   "decisionOperators": [ { "decision": "tired", "operator": "NONE", "not": true } ] } },
        "coreTransitions": [ { "decision": "rested", "trueBranch": "Walk", "falseBranch": null } ],
        "globalTransitions": [ { "decision": "tired", "trueBranch": "Idle" } ],
        "localTransitions": [ { "state": "Walk", "transitions": [ { "decision": "tired", "falseBranch": "Walk" } ] } ]
    })",
                                   "brains/hero.json");
    ASSERT_TRUE(brain.Ok()) << brain.error;
    const MachineBrain& b = *brain.value;
    ASSERT_EQ(b.CoreTransitions().size(), 1u);
    EXPECT_EQ(b.CoreTransitions()[0].TrueBranchState(), std::type_index(typeid(Walk)));
    // A null branch reads as no state at all, not as an error.
    EXPECT_FALSE(b.CoreTransitions()[0].FalseBranchState());
    EXPECT_EQ(b.GlobalTransitions()[0].TrueBranchState(), std::type_index(typeid(Idle)));
    ASSERT_EQ(b.LocalTransitions().size(), 1u);
    EXPECT_EQ(b.LocalTransitions()[0].StateType(), std::type_index(typeid(Walk)));
    // Casting to a reference throws std::bad_cast if the decision was built as another class, so
    // the test fails here instead of using a wrong object.
    auto& group = dynamic_cast<BrainDecisionGroup&>(b.CoreTransitions()[0].Decision());
    // Equal addresses show that the name "tired" leads to one shared object, not to a copy for
    // each use.
    EXPECT_EQ(&group.DecisionOperators()[0].Decision(), &b.GlobalTransitions()[0].Decision());

    Engine::GameObject object("Hero");
    // Fixed answers true by default, the entry negates it to false, and NONE takes that over as
    // the result.
    EXPECT_FALSE(group.Decide(object.AddComponent<Machine>()));
}

TEST_F(MachineBrainReadTest, BadContentIsRefusedWithFileAndKey) {
    struct BadCase {
        const char* json;
        const char* message;
    };
    // The keys in the messages include the list index, as in coreTransitions[0].decision, to lead
    // to the faulty entry. In the cyclic case, "a" is a group whose only operand is "a" again.
    for (const BadCase& bad : std::vector<BadCase>{
             {"[1]", "brain.json: not a JSON object"},
             {R"({"coreTransitions": [ { "decision": "x" } ]})", "coreTransitions[0].decision: unknown decision \"x\""},
             {R"({"decisions": {"a": {"type": "Nope"}}, "coreTransitions": [ { "decision": "a" } ]})",
              "decisions.a.type: unknown decision class \"Nope\""},
             {R"({"decisions": {"a": {"type": "Fixed"}}, "globalTransitions": [ { "decision": "a", "trueBranch": "Fly" } ]})",
              "globalTransitions[0].trueBranch: unknown state class \"Fly\""},
             {R"({"decisions": {"a": {"type": "BrainDecisionGroup", "decisionOperators": [ {"decision": "a", "operator": "OR"} ]}},
                  "coreTransitions": [ { "decision": "a" } ]})",
              "the decision \"a\" contains itself"},
             {R"({"decisions": {"a": {"type": "Fixed"}, "g": {"type": "BrainDecisionGroup", "decisionOperators": [ {"decision": "a", "operator": "XOR"} ]}},
                  "coreTransitions": [ { "decision": "g" } ]})",
              "decisions.g.decisionOperators[0].operator: expected AND, OR or NONE"},
         }) {
        auto brain = MachineBrain::Read(bad.json, "brain.json");
        EXPECT_FALSE(brain.Ok());
        EXPECT_NE(brain.error.find(bad.message), std::string::npos) << brain.error;
        // rfind with position 0 can match at the very start only, so this is a prefix test.
        EXPECT_EQ(brain.error.rfind("brain.json: ", 0), 0u) << brain.error;
    }
}

}  // namespace
}  // namespace Kestra::AIs
