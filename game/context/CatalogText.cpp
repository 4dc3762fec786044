/*
 * Turns catalogue files into ready objects before returning to the caller. The localization path
 * is a chain in which each step needs the one before: entry, text, sheet, service, then language.
 * A failure before the service exists ends in null, while a bad language still leaves a usable
 * service. Sound group files are handled independently of one another.
 */
#include "game/context/CatalogText.h"

#include "data/sheet/RSDAsset.h"
#include "data/texts/LocalizationService.h"
#include "framework/localization/SystemLanguage.h"
#include "engine/assets/Asset.h"
#include "engine/assets/ContentPath.h"
#include "engine/audio/AudioKit.h"
#include "engine/core/Log.h"
#include "game/player/LevelSource.h"


namespace Game {

std::unique_ptr<Kestra::Localization::LocalizationService> LoadLocalization(const Engine::CatalogFile& catalog,
                                                                            const std::string& address,
                                                                            const std::string& language) {
    const Engine::CatalogEntry* entry = Player::FindEntry(address, catalog);
    if (!entry) return nullptr;  // a content root without texts: dialogs show placeholders
    auto text = Player::ReadCatalogText(*entry);
    if (!text.Ok()) {
        Engine::Log::Error(text.error);
        return nullptr;
    }
    std::unique_ptr<Kestra::Sheet::RSDAsset> sheet = Kestra::Sheet::RSDAsset::Read(text.value, address);
    // Both log what is wrong with the sheet.
    if (!sheet || !sheet->Init(nullptr, nullptr)) return nullptr;
    std::unique_ptr<Kestra::Localization::LocalizationService> service;
    try {
        // The constructor reports an unusable sheet by throwing, and the catch turns that into the
        // same null the earlier failures give. Other exception types pass through to the caller.
        service = std::make_unique<Kestra::Localization::LocalizationService>(*sheet);
    } catch (const Kestra::Localization::LocalizationSheetError& error) {
        Engine::Log::Error(error.what());
        return nullptr;
    }
    if (!language.empty()) {
        auto parsed = Kestra::Localization::ParseSystemLanguage(language);
        if (parsed)
            service->SetLanguage(*parsed);
        else
            Engine::Log::Error("Unknown language \"" + language + "\"; the texts stay in English");
    }
    return service;
}

void RegisterSoundGroups(Engine::AudioKit& audio, const Engine::CatalogFile& catalog) {
    for (const Engine::CatalogEntry& entry : catalog.entries) {
        // An unreadable file is logged and the loop goes on, so the remaining groups still reach
        // the kit.
        if (entry.kind != Engine::AssetKind::SoundGroup) continue;
        auto text = Engine::ReadTextFile(entry.file);
        if (text.Ok())
            audio.RegisterGroupsFromJson(text.value, entry.file.parent_path(), entry.shownFile);
        else
            Engine::Log::Error(text.error);
    }
}

}  // namespace Game
