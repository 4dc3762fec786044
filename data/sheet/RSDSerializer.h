#pragma once
// Sheet JSON text to rows. The text is one object whose members are sheets (an array of row
// objects each); a row's members are its cells by column name. Two variants:
// - RSDSerializerDefaultLit records each sheet's column names and recovers from a bad row: a row
//   whose id cannot be read falls back to its position, a duplicated id drops the row.
// - RSDSerializerDefaultMini is all or nothing: a bad or duplicated id rejects the whole text.
// Both skip a sheet that is not an array of rows and a row that is not an object, keep a field's
// constructor value when a row lacks a column the sheet has, and store the converter's fallback
// for a cell that does not convert, each with one log line naming the sheet, the row and the field.
#include "data/sheet/RSDConverter.h"
#include "data/sheet/RSDSheetDesc.h"
#include "data/sheet/RSDSheetRows.h"

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace Kestra::Sheet {

class IRSDSerializer {
public:
    virtual ~IRSDSerializer() = default;
    // The rows of every described sheet in szData (sheets of unknown row classes are left out), or
    // none when the text is rejected; `source` names the text in log lines. Lit also refills the
    // descriptions' field names.
    virtual std::optional<RSDSheetMap> Deserialize(std::vector<RSDSheetDesc>& sheetDesc, std::string_view szData,
                                                   std::string_view source) = 0;
};

class RSDSerializer : public IRSDSerializer {
public:
    std::optional<RSDSheetMap> Deserialize(std::vector<RSDSheetDesc>& sheetDesc, std::string_view szData,
                                           std::string_view source) override;

protected:
    enum class Mode { Lit, Mini };
    RSDSerializer(Mode mode, std::unique_ptr<IRSDConverter> converter);

private:
    Mode _mode;
    std::unique_ptr<IRSDConverter> _converter;
};

class RSDSerializerDefaultLit final : public RSDSerializer {
public:
    // Without a converter, an RSDConverterDefault is made.
    explicit RSDSerializerDefaultLit(std::unique_ptr<IRSDConverter> converter = nullptr);
};

class RSDSerializerDefaultMini final : public RSDSerializer {
public:
    explicit RSDSerializerDefaultMini(std::unique_ptr<IRSDConverter> converter = nullptr);
};

}  // namespace Kestra::Sheet
