#pragma once
// Localization keys: keywords whose name is the text id ("Menu/Play" looks up "Play"), with the
// configuration that feeds the editor's key pickers.
#include "data/services/Keyword.h"
#include "data/services/KeywordsConfig.h"

namespace Kestra::Localization {

class LocalizationKey : public Inspector::Keyword {
public:
    using Keyword::Keyword;
};

class LocalizationKeys {
public:
    static constexpr std::string_view ConfigPath = "Config/LocalizationKeysConfig";
    static const Inspector::KeywordsConfig& Config() { return Inspector::KeywordsConfig::Load(ConfigPath); }
};

}  // namespace Kestra::Localization
