/*
 * Checks that the classes and globals bound into a live environment can be listed with their
 * members. The one test registers a base and a derived class, stores an object and a plain table
 * as globals, and compares the two summaries with what was registered.
 */
#include "engine/lua/BindingCatalog.h"
#include "engine/lua/Class.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

using namespace Engine::Lua;

struct Animal {
    virtual ~Animal() = default;
    int Legs() const { return 4; }
    void Eat() {}
};
struct Cat : Animal {
    void Purr() {}
};

TEST(BindingCatalogTest, ClassesListTheirOwnAndInheritedMembersAndGlobalsTheirClassOrFields) {
    Environment env;
    Class<Animal>(env, "Animal").Method("Eat", &Animal::Eat).Property("Legs", &Animal::Legs);
    Class<Cat>(env, "Cat").Base<Animal>().Method("Purr", &Cat::Purr);
    env.SetGlobal("cat", std::make_shared<Cat>());
    Table maker = env.NewTable();
    maker.Set("New", MakeFunction(env, "New", [] { return 1; }));
    env.SetGlobal("Maker", maker);

    std::vector<ClassSummary> classes = DescribeClasses(env);
    // Guards the classes[1] lookups below, which have no bounds check.
    ASSERT_EQ(classes.size(), 2u);
    EXPECT_EQ(classes[1].name, "Cat");
    // Cat registers only Purr itself; Eat comes from Animal through Base, and the comparison fixes
    // the order too.
    EXPECT_EQ(classes[1].methods, (std::vector<std::string>{"Eat", "Purr"}));
    EXPECT_EQ(classes[1].properties, std::vector<std::string>{"Legs"});

    std::vector<GlobalSummary> globals = DescribeGlobals(env);
    auto find = [&](const std::string& name) {
        return *std::find_if(globals.begin(), globals.end(), [&](const GlobalSummary& g) { return g.name == name; });
    };
    EXPECT_EQ(find("cat").className, "Cat");
    EXPECT_EQ(find("Maker").fields, std::vector<std::string>{"New"});
    EXPECT_EQ(find("string").className, "");
}

}  // namespace
