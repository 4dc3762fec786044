/*
 * Runs strings through chains of modifier components and compares the results. A processor refers
 * to modifiers that live on a game object, so the tests also cover entries that are null or
 * destroyed, and references that must move to the copy when the object is instantiated.
 */
#include "data/texts/StringProcessor.h"

#include "engine/core/CloneMap.h"
#include "tests/common/EngineFixture.h"

namespace {

using namespace Kestra::Strings;
using Engine::GameObject;

class StringProcessorTest : public Testing::EngineFixture {
protected:
    template <class M>
    M& Add() {
        return holder.AddComponent<M>();
    }
    GameObject& holder = world().CreateObject("label");
};

TEST_F(StringProcessorTest, ModifiersApplyInTheirListedOrder) {
    auto& prefix = Add<PrefixModifier>();
    prefix._prefix = "lvl ";
    auto& upper = Add<UpperCaseModifier>();
    // The same two components in both orders: upper-casing last also changes the prefix,
    // upper-casing first leaves it as "lvl ".
    StringProcessor prefixFirst{{&prefix, &upper}};
    StringProcessor upperFirst{{&upper, &prefix}};
    EXPECT_EQ(prefixFirst.Process("one"), "LVL ONE");
    EXPECT_EQ(upperFirst.Process("one"), "lvl ONE");
}

TEST_F(StringProcessorTest, EachModifierChangesTheTextAsNamed) {
    auto& append = Add<AppendModifier>();
    append._text = "!";
    auto& invariantUpper = Add<UpperCaseModifier>();
    invariantUpper._invariant = true;
    struct Case {
        BaseStringModifier* modifier;
        const char* text;
        const char* expected;
    };
    // The empty text checks that there need not be a first character, and "éCOLE" that the first
    // character may be longer than one byte.
    const Case cases[] = {
        {&append, "go", "go!"},
        {&invariantUpper, "ça va", "ÇA VA"},
        {&Add<TitleCaseModifier>(), "hELLO wORLD", "Hello World"},
        {&Add<FirstCharUpperModifier>(), "hELLO wORLD", "Hello world"},
        {&Add<FirstCharUpperModifier>(), "", ""},
        {&Add<FirstCharUpperModifier>(), "éCOLE", "École"},
    };
    for (const Case& c : cases) EXPECT_EQ(StringProcessor{{c.modifier}}.Process(c.text), c.expected) << c.text;
}

TEST_F(StringProcessorTest, EmptyEntriesAndDestroyedModifiersAreSkipped) {
    auto& append = Add<AppendModifier>();
    append._text = "?";
    auto& gone = Add<PrefixModifier>();
    gone._prefix = ">";
    StringProcessor processor{{nullptr, &gone, &append}};
    Engine::Destroy(gone);
    // The frame step lets the destruction take effect before the processor runs. The dead prefix
    // and the null entry then add nothing, and the modifier after them still applies.
    Step();
    EXPECT_EQ(processor.Process("why"), "why?");
    EXPECT_EQ(StringProcessor{}.Process("same"), "same");
}

// A text holder keeps its processor across copies of its object.
class Holder : public Engine::ComponentOf<Holder> {
public:
    StringProcessor processor;
    // Called for the copy with the map from originals to their clones. Without it the copied
    // processor would still point at the original's modifier.
    void RemapReferences(const Engine::CloneMap& map) override { processor.RemapReferences(map); }
};

TEST_F(StringProcessorTest, ACopiedHolderUsesTheCopiedModifiers) {
    auto& append = Add<AppendModifier>();
    append._text = "1";
    Add<Holder>().processor._modifiers = {&append};
    GameObject& copy = world().Instantiate(holder);
    // Changing the copy's text alone shows which modifier each processor uses: "v2" from the copy,
    // "v1" from the original.
    copy.GetComponent<AppendModifier>()->_text = "2";
    EXPECT_EQ(copy.GetComponent<Holder>()->processor.Process("v"), "v2");
    EXPECT_EQ(holder.GetComponent<Holder>()->processor.Process("v"), "v1");
}

}  // namespace
