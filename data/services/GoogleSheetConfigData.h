#pragma once
// One row of the remote-configuration sheet: a setting's key and its text.
#include "data/sheet/RSDObject.h"

#include <string>

namespace Kestra::RemoteConfig {

class GoogleSheetConfigData : public Sheet::RSDObject {
public:
    std::string Id;
    std::string Value;

    // Registers the row class as "Kestra.RemoteConfig.GoogleSheetConfigData"; before the asset that
    // holds the sheet is initialized.
    static void Register();
};

}  // namespace Kestra::RemoteConfig
