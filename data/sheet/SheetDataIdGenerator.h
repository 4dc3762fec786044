#pragma once
// Editor-time code generation: a C++ header of id constants for the rows of a sheet data asset,
// so code names rows by constant instead of by text. Not used at run time.
#include "data/sheet/RSDSheetDesc.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Kestra::Sheet {

struct SheetIds {
    std::string sheetName;
    std::vector<std::string> ids;  // in sheet order; an empty one is a row without id
};

enum class SheetIdStyle {
    Enumeration,  // enum class members valued sheet position * 10000 + id position
    Constants,    // a struct of string constants holding the ids
};

struct GeneratedIds {
    std::string source;
    size_t rejected = 0;  // ids left out (empty, not a C++ name once spaces are removed, repeated)
};

class SheetDataIdGenerator {
public:
    // An empty class name is an argument error.
    SheetDataIdGenerator(std::string generatedClassName, std::vector<SheetIds> ids);

    GeneratedIds Generate(SheetIdStyle style, std::string_view namespaceName = {}) const;

    // The ids of each described sheet of a sheet JSON text, in description order; none, with a
    // log line naming `source`, when the text is no sheet data.
    static std::optional<std::vector<SheetIds>> ReadIds(std::string_view sheetJson,
                                                        const std::vector<RSDSheetDesc>& sheets,
                                                        std::string_view source);

private:
    struct Entry {
        std::string name, id;
        int value;
    };
    std::vector<Entry> Entries(size_t& rejected) const;

    std::string _className;
    std::vector<SheetIds> _ids;
};

}  // namespace Kestra::Sheet
