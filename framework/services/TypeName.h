#pragma once
// Readable class names for log lines and error messages (the compiler's names are mangled).
#include <string>
#include <typeindex>

namespace Kestra::Util {

// The qualified name, such as "Kestra::EventSystem::Callback<int>".
std::string TypeName(std::type_index type);
// The name without its namespaces, such as "PoolManager".
std::string ClassName(std::type_index type);

}  // namespace Kestra::Util
