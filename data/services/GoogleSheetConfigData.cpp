/*
 * Ties the row type's registered name and its two field names to the C++ members that hold them.
 */
#include "data/services/GoogleSheetConfigData.h"

#include "data/sheet/RSDRegistry.h"

namespace Kestra::RemoteConfig {

void GoogleSheetConfigData::Register() {
    Sheet::RSDRegistry::Register<GoogleSheetConfigData>("Kestra.RemoteConfig.GoogleSheetConfigData")
        .Field("Id", &GoogleSheetConfigData::Id)
        .Field("Value", &GoogleSheetConfigData::Value);
}

}  // namespace Kestra::RemoteConfig
