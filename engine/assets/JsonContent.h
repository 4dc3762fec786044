#pragma once
// JSON reading shared by the content readers of this folder (only their .cpp files include it).
// Bad content is thrown as ContentError inside a read and becomes a ReadResult at its boundary.
#include "engine/assets/FieldSet.h"

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class ContentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Parses a whole document (comments allowed); a syntax error names its line.
nlohmann::json ParseJson(std::string_view text);

// "expected a number, found a string"
[[noreturn]] void ThrowWrongKind(const std::string& where, std::string_view expected, const nlohmann::json& found);

// A reference read from a file, bound once the whole file exists.
struct PendingReference {
    std::string path;
    std::string target;
    std::function<bool(GameObject&)> bind;
    std::string where;
};
using PendingReferences = std::vector<PendingReference>;

// Runs `read` on a reader over one JSON value (for values outside a field set).
void ReadJsonValue(const nlohmann::json& value, const std::string& where,
                   const std::function<void(FieldReader&)>& read);

// Reads each member of a JSON object into the registered field of the same key. `where` names the
// object in errors ("object 'Root/Panel', component 'Mover'"). References go to `references`;
// without a list they are refused.
void ReadFields(const nlohmann::json& object, const FieldSet& fields, Trackable& target, const std::string& where,
                PendingReferences* references);

}  // namespace Engine
