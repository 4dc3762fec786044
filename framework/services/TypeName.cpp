/*
 * Demangles type names through the C++ ABI and can strip the namespaces.
 */
#include "framework/services/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace Kestra::Util {

std::string TypeName(std::type_index type) {
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                          &std::free);
    // A name that fails to demangle is returned as it was.
    return status == 0 ? std::string(demangled.get()) : std::string(type.name());
}

std::string ClassName(std::type_index type) {
    std::string name = TypeName(type);
    // Only qualifiers of the class itself go, not those inside its template arguments.
    size_t end = name.find('<');
    // In A::B<C::D> the search runs backward from the '<', finds the first :: and yields B<C::D>;
    // without a '<' it covers the whole name.
    size_t cut = name.rfind("::", end == std::string::npos ? std::string::npos : end);
    return cut == std::string::npos ? name : name.substr(cut + 2);
}

}  // namespace Kestra::Util
