#pragma once
// Device facts a game reports or keys on: a stable device identifier and the user's country.
#include <string>
#include <string_view>

namespace Kestra::Utils {

class DeviceUtils {
public:
    // The application's identifier that device identifiers are scoped to.
    static constexpr std::string_view ApplicationId = "quill";

    // The machine identifier hashed with the application's identifier: stable across runs, the
    // same for every run of this application on the machine, and unlinkable to what other
    // programs see. Empty when the machine has no identifier.
    static std::string GetDeviceId();
    // The two-letter region of the user's locale; "US" (with an error line) when it has none.
    static std::string GetCurrentCountryCode();

    static std::string DeviceIdOf(std::string_view machineId, std::string_view applicationId);
    // The region of a locale name such as "en_GB.UTF-8" or "pt_BR@euro"; "" when there is none.
    static std::string RegionOf(std::string_view localeName);
};

}  // namespace Kestra::Utils
