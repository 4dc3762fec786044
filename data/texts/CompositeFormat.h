#pragma once
// Composite format strings, the form localized texts are written in: "{index[,alignment][:format]}"
// with "{{" and "}}" for literal braces. A positive alignment right-aligns the item in that many
// characters, a negative one left-aligns it. The standard numeric formats D, N, F and X (x for
// lower-case hex), each with an optional precision, apply to numbers; text ignores a format.
//   CompositeFormat("{0,-6}|{1:D3}|{2:N1}|{3:X4}", {"ab", 7LL, 1234.56, 255LL})
//     == "ab    |007|1,234.6|00FF"
#include "framework/localization/ILocalizationService.h"

#include <stdexcept>
#include <string>
#include <string_view>

namespace Kestra::Localization {

// A format string that cannot be read, or an item its parameters cannot fill.
class CompositeFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

std::string CompositeFormat(std::string_view format, const FormatParameters& parameters);

}  // namespace Kestra::Localization
