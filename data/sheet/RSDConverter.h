#pragma once
// Cell text to field value. Two rule sets: RSDConverterDefault gives the type's default value for
// an empty or unreadable cell; RSDConverterAOT gives none for an empty cell and for an unknown
// enumeration member, 0 or false for unreadable numbers and flags.
#include "data/sheet/RSDType.h"

#include <optional>
#include <string>
#include <string_view>

namespace Kestra::Sheet {

struct RSDConversion {
    std::optional<RSDValue> value;  // none stores the field's empty value
    std::string error;              // why the text did not convert; value then holds the fallback
};

class IRSDConverter {
public:
    virtual ~IRSDConverter() = default;
    virtual RSDConversion Convert(std::string_view value, const RSDType& type) const = 0;
};

class RSDConverterDefault final : public IRSDConverter {
public:
    RSDConversion Convert(std::string_view value, const RSDType& type) const override;
};

class RSDConverterAOT final : public IRSDConverter {
public:
    RSDConversion Convert(std::string_view value, const RSDType& type) const override;
};

}  // namespace Kestra::Sheet
