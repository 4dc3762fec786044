#pragma once
// Reading sheet JSON text, shared by the serializers and the id generator. Includes the JSON
// library: for .cpp files of this folder only.
#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace Kestra::Sheet {

// Document order matters: the first row's member order gives the column names.
using SheetJson = nlohmann::ordered_json;

// A cell's text form: strings as they are, numbers and flags as written, null as empty.
std::string CellText(const SheetJson& cell);
// The id column's name is "id" in any letter case.
bool IsIdColumn(std::string_view name);

}  // namespace Kestra::Sheet
