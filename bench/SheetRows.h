#pragma once
// The row class and the rows of the sheet benchmarks: localization-like texts, about 110 bytes
// of JSON a row.
#include "data/sheet/RSDRegistry.h"

#include <fmt/core.h>

#include <string>

namespace Bench {

struct TextRow : Kestra::Sheet::RSDObject {
    std::string Id, English, Vietnamese, Spanish;
    int Priority = 0;
};

inline void RegisterTextRow() {
    Kestra::Sheet::RSDRegistry::Register<TextRow>("Bench.TextRow")
        .Field("Id", &TextRow::Id)
        .Field("English", &TextRow::English)
        .Field("Vietnamese", &TextRow::Vietnamese)
        .Field("Spanish", &TextRow::Spanish)
        .Field("Priority", &TextRow::Priority);
}

// A JSON array of `rows` rows.
inline std::string TextRows(int rows) {
    std::string text = "[";
    for (int i = 0; i < rows; ++i)
        text += fmt::format(R"({}{{"Id": "text_{}", "English": "Hello number {}", "Vietnamese": "Xin chào {}", )"
                            R"("Spanish": "Hola {}", "Priority": {}}})",
                            i ? "," : "", i, i, i, i, i % 7);
    return text + "]";
}

}  // namespace Bench
