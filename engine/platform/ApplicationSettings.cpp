/*
 * Registers the application settings as a data asset type, tying two asset keys to its private
 * string members.
 */
#include "engine/platform/ApplicationSettings.h"

#include "engine/assets/DataAssetRegistry.h"

namespace Engine {

void ApplicationSettings::Register() {
    DataAssetType<ApplicationSettings>("ApplicationSettings")
        .Field("productName", &ApplicationSettings::_productName)
        .Field("identifier", &ApplicationSettings::_identifier);
}

}  // namespace Engine
