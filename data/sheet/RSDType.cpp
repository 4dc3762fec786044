/*
 * Produces the text forms of cell values, value kinds and C++ types that ids and messages use.
 * RSDText follows a value and its RSDType side by side, so the two must describe the same cell.
 */
#include "data/sheet/RSDType.h"

#include <cxxabi.h>
#include <fmt/core.h>

#include <cstdlib>
#include <memory>

namespace Kestra::Sheet {
namespace {

template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};
// The guide lets RSDText build the visitor from lambdas, whose types cannot be written out.
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

}  // namespace

const char* Detail::KindName(RSDKind kind) {
    switch (kind) {
        case RSDKind::String: return "String";
        case RSDKind::Bool: return "Bool";
        case RSDKind::Int16: return "Int16";
        case RSDKind::Int32: return "Int32";
        case RSDKind::Int64: return "Int64";
        case RSDKind::UInt16: return "UInt16";
        case RSDKind::UInt32: return "UInt32";
        case RSDKind::UInt64: return "UInt64";
        case RSDKind::Float: return "Float";
        case RSDKind::Double: return "Double";
        case RSDKind::Enum: return "Enum";
        case RSDKind::List: return "List";
    }
    // Reached only by a value outside the enumerators, since every kind returns above.
    return "?";
}

std::string RSDText(const RSDValue& value, const RSDType& type) {
    return std::visit(Overloaded{
                          [](const std::string& s) { return s; },
                          [](bool b) { return std::string(b ? "true" : "false"); },
                          [&](int64_t i) {
                              // Plain integers have no members and fall through to digits. With
                              // Red = 0 and Green = 1, the value 1 gives "Green" and 5 gives "5";
                              // the first member wins if two share a value.
                              for (const RSDEnumMember& member : type.members)
                                  if (member.value == i) return std::string(member.name);
                              return std::to_string(i);
                          },
                          [](uint64_t u) { return std::to_string(u); },
                          [](double d) { return fmt::format("{}", d); },
                          [&](const std::vector<RSDValue>& list) {
                              std::string text;
                              for (size_t i = 0; i < list.size(); ++i)
                                  text += (i ? "," : "") + RSDText(list[i], *type.element);
                              return text;
                          },
                      },
                      value.data);
}

std::string RSDTypeName(std::type_index type) {
    int status = 0;
    // __cxa_demangle allocates its result with malloc, hence the free deleter. The returned string
    // is copied before the buffer is released.
    std::unique_ptr<char, decltype(&std::free)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                          &std::free);
    return status == 0 && demangled ? demangled.get() : type.name();
}

}  // namespace Kestra::Sheet
