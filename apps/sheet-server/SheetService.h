#pragma once
// The answers of a local sheet service: sheet JSON text made from the files of a folder, one
// folder per spreadsheet and one JSON array of rows per sheet (ROOT/<spreadsheetId>/<sheet>.json).
// A file is read again whenever it has changed, so an edited sheet shows at the next pull.
#include <filesystem>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <string_view>

namespace Tools {

struct SheetAnswer {
    int status = 200;
    std::string body;  // sheet JSON text, or a message saying what is wrong
};

class SheetService {
public:
    explicit SheetService(std::filesystem::path root);

    // `route` is "getSheets" (parameters spreadsheetId and requestData, "Name:Rows,Other:Columns")
    // or "getData" (spreadsheetId and sheetName); parameters arrive decoded.
    SheetAnswer Answer(std::string_view route, const std::multimap<std::string, std::string>& params) const;

private:
    SheetAnswer Sheets(const std::string& spreadsheetId, const std::string& requestData) const;
    SheetAnswer Sheet(const std::string& spreadsheetId, const std::string& sheetName) const;

    std::string ReadRows(const std::string& spreadsheetId, const std::string& sheetName) const;

    struct CachedSheet {
        std::filesystem::file_time_type modified;
        uintmax_t size;
        std::string rows;
    };

    std::filesystem::path _root;
    // Requests are answered on several threads.
    mutable std::mutex _cacheMutex;
    mutable std::map<std::filesystem::path, CachedSheet> _cache;
};

}  // namespace Tools
