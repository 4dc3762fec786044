/*
 * Answers a request by splicing file texts into one JSON object: Answer picks the route, names are
 * checked, ReadRows supplies each array and Member puts its key in front. A step refuses by
 * throwing a Failure, which Answer turns into the reply. The cache of file texts is shared between
 * requests, and its mutex is held for lookup and storing but not while a file is read.
 */
#include "apps/sheet-server/SheetService.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>
#include <vector>

namespace Tools {
namespace {

using Json = nlohmann::ordered_json;

// Not derived from std::exception, so a handler for that type would miss it.
struct Failure {
    SheetAnswer answer;
};

// An empty value counts as missing. When a parameter is repeated, one of its values is used and
// the others are ignored.
std::string Param(const std::multimap<std::string, std::string>& params, const std::string& name) {
    auto it = params.find(name);
    if (it == params.end() || it->second.empty()) throw Failure{{400, "missing parameter '" + name + "'"}};
    return it->second;
}

// Names come from the request: they must stay one plain file name inside the root.
void CheckName(const std::string& name) {
    // A NUL is refused because the system would end the path there and open another file than the
    // one named. "a.b" passes; "a/b" and ".." do not.
    bool plain = !name.empty() && name != "." && name != ".." && name.find_first_of("/\\") == std::string::npos &&
                 name.find('\0') == std::string::npos;
    if (!plain) throw Failure{{400, "not a sheet or spreadsheet name: '" + name + "'"}};
}

// dump() quotes and escapes the name, while value goes in untouched and must already be JSON:
// Items and [1] give "Items":[1].
std::string Member(const std::string& name, const std::string& value) { return Json(name).dump() + ":" + value; }

// "Name:Rows" entries; the dimension only says how a spreadsheet would be read, the rows are the same.
std::vector<std::string> SheetNames(const std::string& requestData) {
    std::vector<std::string> names;
    std::istringstream entries(requestData);
    for (std::string entry; std::getline(entries, entry, ',');) {
        // Splitting at the last colon lets a name hold colons itself: "Stage:1:Rows" gives the
        // name "Stage:1" and the dimension "Rows".
        size_t colon = entry.rfind(':');
        std::string dimension = colon == std::string::npos ? "" : entry.substr(colon + 1);
        if (dimension != "Rows" && dimension != "Columns")
            throw Failure{{400, "requestData entry '" + entry + "' is not Name:Rows or Name:Columns"}};
        names.push_back(entry.substr(0, colon));
    }
    return names;
}

}  // namespace

SheetService::SheetService(std::filesystem::path root) : _root(std::move(root)) {}

// The file's text as it is, once it is known to be a JSON array: the answer is spliced from the
// files, not parsed and written out again. A file is checked again only when it has changed.
std::string SheetService::ReadRows(const std::string& spreadsheetId, const std::string& sheetName) const {
    const std::filesystem::path file = _root / spreadsheetId / (sheetName + ".json");
    std::error_code error;
    auto modified = std::filesystem::last_write_time(file, error);
    // file_size is skipped after an error, since its success would clear the code and hide that
    // the first call failed.
    auto size = error ? 0 : std::filesystem::file_size(file, error);
    if (error) throw Failure{{404, "no sheet '" + sheetName + "' in spreadsheet '" + spreadsheetId + "'"}};
    {
        std::lock_guard lock(_cacheMutex);
        if (auto it = _cache.find(file); it != _cache.end() && it->second.modified == modified && it->second.size == size)
            return it->second.rows;
    }
    std::ifstream in(file, std::ios::binary);
    std::string rows(size, '\0');
    // Getting fewer bytes than size, as when the file shrank since it was measured, fails the read
    // too.
    if (!in.read(rows.data(), static_cast<std::streamsize>(size)))
        throw Failure{{500, "cannot read " + file.string()}};
    size_t first = rows.find_first_not_of(" \t\r\n");
    // Both tests are needed: accept alone would let an object such as {} through, and the bracket
    // alone says nothing of the rest.
    if (first == std::string::npos || rows[first] != '[' || !Json::accept(rows))
        throw Failure{{500, file.string() + " is not a JSON array of rows"}};
    std::lock_guard lock(_cacheMutex);
    // The time and size were taken before the read, so a file changed meanwhile no longer matches
    // them and is read again next time.
    _cache[file] = {modified, size, rows};
    return rows;
}

SheetAnswer SheetService::Answer(std::string_view route, const std::multimap<std::string, std::string>& params) const {
    try {
        if (route == "getSheets") return Sheets(Param(params, "spreadsheetId"), Param(params, "requestData"));
        if (route == "getData") return Sheet(Param(params, "spreadsheetId"), Param(params, "sheetName"));
        return {404, "unknown request '" + std::string(route) + "'; the service answers getSheets and getData"};
    } catch (const Failure& failure) {
        return failure.answer;
    }
}

SheetAnswer SheetService::Sheets(const std::string& spreadsheetId, const std::string& requestData) const {
    CheckName(spreadsheetId);
    std::string sheets;
    for (const std::string& name : SheetNames(requestData)) {
        CheckName(name);
        // The first sheet opens the object and later ones follow a comma, so A and B build up
        // {"A":[1],"B":[2] and the return adds the closing brace.
        sheets += (sheets.empty() ? "{" : ",") + Member(name, ReadRows(spreadsheetId, name));
    }
    return {200, sheets.empty() ? "{}" : sheets + "}"};
}

SheetAnswer SheetService::Sheet(const std::string& spreadsheetId, const std::string& sheetName) const {
    CheckName(spreadsheetId);
    CheckName(sheetName);
    return {200, "{" + Member(sheetName, ReadRows(spreadsheetId, sheetName)) + "}"};
}

}  // namespace Tools
