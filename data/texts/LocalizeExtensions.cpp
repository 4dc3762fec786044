/*
 * Looks the service up anew on each call, so one registered later is used from the next Localize
 * on.
 */
#include "data/texts/LocalizeExtensions.h"

#include "framework/localization/NullLocalizationService.h"
#include "engine/core/Log.h"

namespace Kestra::Localization {

ILocalizationService& RegisteredLocalizationService() {
    if (auto* service = Services::ServiceLocator::GetService<ILocalizationService>()) return *service;
    Engine::Log::Error("No ILocalizationService is registered in the ServiceLocator: texts stay empty");
    // Static, because the returned reference must outlive the call; later calls without a service
    // share this object.
    static NullLocalizationService none;
    return none;
}

namespace LocalizeExtensions {

std::string Localize(std::string_view id) { return RegisteredLocalizationService().GetLocalizedString(id); }

std::string Localize(std::string_view id, const FormatParameters& param) {
    return RegisteredLocalizationService().GetLocalizedString(id, param);
}

}  // namespace LocalizeExtensions
}  // namespace Kestra::Localization
