/*
 * Turns JSON cells into plain text by their stored type, and recognises the id column by its name
 * without regard to case.
 */
#include "data/sheet/SheetJson.h"

#include <fmt/core.h>

#include <cctype>

namespace Kestra::Sheet {

std::string CellText(const SheetJson& cell) {
    switch (cell.type()) {
        case SheetJson::value_t::string: return cell.get<std::string>();
        case SheetJson::value_t::boolean: return cell.get<bool>() ? "true" : "false";
        case SheetJson::value_t::number_integer: return std::to_string(cell.get<int64_t>());
        case SheetJson::value_t::number_unsigned: return std::to_string(cell.get<uint64_t>());
        case SheetJson::value_t::number_float: return fmt::format("{}", cell.get<double>());
        case SheetJson::value_t::null: return {};
        // Arrays and objects become compact JSON text, so a cell [1, 2] reads "[1,2]".
        default: return cell.dump();
    }
}

bool IsIdColumn(std::string_view name) {
    // std::tolower is undefined for negative char values, hence the casts.
    return name.size() == 2 && std::tolower(static_cast<unsigned char>(name[0])) == 'i' &&
           std::tolower(static_cast<unsigned char>(name[1])) == 'd';
}

}  // namespace Kestra::Sheet
