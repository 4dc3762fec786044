#pragma once
// What an environment's scripts can reach: the registered classes with their methods and
// properties, and the globals. The authoring tools generate their API definitions from it, so
// those can never drift from the bindings.
#include "engine/lua/Environment.h"

#include <string>
#include <vector>

namespace Engine::Lua {

struct ClassSummary {
    std::string name;
    std::vector<std::string> methods;     // inherited ones included; sorted
    std::vector<std::string> properties;  // inherited ones included; sorted
};

struct GlobalSummary {
    std::string name;
    std::string className;            // the class of a host object; empty for anything else
    std::vector<std::string> fields;  // the string keys of a table; sorted
};

// Sorted by name.
std::vector<ClassSummary> DescribeClasses(const Environment& env);
std::vector<GlobalSummary> DescribeGlobals(const Environment& env);

}  // namespace Engine::Lua
