#pragma once
// Texts by id through the service registered in the service locator.
#include "framework/localization/ILocalizationService.h"

#include <string>
#include <string_view>

namespace Kestra::Localization {

// The registered ILocalizationService. Before one is registered this is a start-up fault: it is
// logged, and the null service answers so that nothing crashes.
ILocalizationService& RegisteredLocalizationService();

namespace LocalizeExtensions {

std::string Localize(std::string_view id);
std::string Localize(std::string_view id, const FormatParameters& param);

}  // namespace LocalizeExtensions
}  // namespace Kestra::Localization
