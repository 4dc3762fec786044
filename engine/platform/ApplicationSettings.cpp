#include "engine/platform/ApplicationSettings.h"

#include "engine/assets/DataAssetRegistry.h"

namespace Engine {

void ApplicationSettings::Register() {
    DataAssetType<ApplicationSettings>("ApplicationSettings")
        .Field("productName", &ApplicationSettings::productName_)
        .Field("identifier", &ApplicationSettings::identifier_);
}

}  // namespace Engine
