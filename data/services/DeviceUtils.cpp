/*
 * Derives a device identifier by hashing and a country code from the locale's name. Each getter
 * without arguments fetches a fact from the platform and passes it to a function that works on
 * what it is given, DeviceIdOf or RegionOf.
 */
#include "data/services/DeviceUtils.h"

#include "engine/core/DeviceFacts.h"
#include "engine/core/Log.h"

#include <sodium.h>

#include <array>
#include <cctype>

namespace Kestra::Utils {

std::string DeviceUtils::GetDeviceId() { return DeviceIdOf(Engine::DeviceFacts::MachineId(), ApplicationId); }

std::string DeviceUtils::DeviceIdOf(std::string_view machineId, std::string_view applicationId) {
    // sodium_init may be called repeatedly: it returns 1 when the library is ready already, so
    // only a negative result is a failure.
    if (machineId.empty() || sodium_init() < 0) return {};
    // The machine identifier is the key (first hashed to a key's size), the application's
    // identifier the message: a keyed BLAKE2b, like an HMAC, so the result reveals neither.
    std::array<unsigned char, crypto_generichash_KEYBYTES> key{};
    crypto_generichash(key.data(), key.size(), reinterpret_cast<const unsigned char*>(machineId.data()),
                       machineId.size(), nullptr, 0);
    std::array<unsigned char, 16> id{};
    crypto_generichash(id.data(), id.size(), reinterpret_cast<const unsigned char*>(applicationId.data()),
                       applicationId.size(), key.data(), key.size());
    // Unlike a plain memset of a buffer about to go, sodium_memzero is not optimized away.
    sodium_memzero(key.data(), key.size());
    // 16 bytes give 32 hex digits; the extra place holds the terminating zero at which the
    // conversion to std::string stops.
    std::array<char, 2 * 16 + 1> hex{};
    sodium_bin2hex(hex.data(), hex.size(), id.data(), id.size());
    return hex.data();
}

std::string DeviceUtils::RegionOf(std::string_view localeName) {
    // language[_TERRITORY][.codeset][@modifier]
    size_t end = localeName.find_first_of(".@");
    std::string_view name = localeName.substr(0, end);
    size_t separator = name.find_first_of("_-");
    if (separator == std::string_view::npos) return {};
    // Everything after the first separator must be the region: "en_GB.UTF-8" is cut to "en_GB" and
    // gives "GB", while "zh_Hant_TW" leaves "Hant_TW" and gives nothing.
    std::string_view region = name.substr(separator + 1);
    if (region.size() != 2 || !std::isalpha(static_cast<unsigned char>(region[0])) ||
        !std::isalpha(static_cast<unsigned char>(region[1])))
        return {};
    return {static_cast<char>(std::toupper(static_cast<unsigned char>(region[0]))),
            static_cast<char>(std::toupper(static_cast<unsigned char>(region[1])))};
}

std::string DeviceUtils::GetCurrentCountryCode() {
    std::string locale = Engine::DeviceFacts::LocaleName();
    std::string region = RegionOf(locale);
    if (!region.empty()) return region;
    Engine::Log::Error("The locale \"" + locale + "\" has no region");
    return "US";
}

}  // namespace Kestra::Utils
