/*
 * Brings the game up in two stages, then keeps the player's progress and its saves in step.
 * PreInitialize sets up the engine and the services and starts the script loads; Initialize waits
 * for them, builds the save manager and the currencies, and loads the save, which reaches this
 * object through the ISaveContextVer0 overrides. Afterwards IncreaseCurrentLevelId and OnQuit hand
 * the state back to the manager, and each outcome is traced with the fields as they stood when
 * saving began. A null _saveManager means start-up has not come that far.
 */
#include "game/context/GameContext.h"

#include "data/saving/GameSaveLoadVer0.h"
#include "data/saving/SaveSettingsVer0.h"
#include "data/texts/LocalizationService.h"
#include "data/texts/PseudoLocalization.h"
#include "engine/assets/AssetCatalog.h"
#include "engine/core/Log.h"
#include "engine/loop/Host.h"
#include "engine/time/Time.h"
#include "engine/render/Screen.h"
#include "engine/tasks/RoutineScheduler.h"
#include "framework/services/InternalPoolService.h"
#include "framework/services/ServiceLocator.h"
#include "game/context/CatalogText.h"
#include "game/context/LaunchOptions.h"
#include "runtime/timeline/TimelineTrace.h"

#include <algorithm>
#include <limits>

namespace Game {
namespace {

using Kestra::Currencies::Currency;
using Kestra::Currencies::CurrencyType;

}  // namespace

void GameContext::Register() {
    ContextType<GameContext>("GameContext")
        .Field("LevelScripts", &GameContext::_levelScripts)
        .Field("localizeAsset", &GameContext::_localizeAsset)
        .Ref("dialogManager", &GameContext::_dialogManager)
        .Field("adCooldown", &GameContext::adCooldown);
}

// Members not listed here take their default initializers, so a copy starts without services,
// currencies or a save manager and with a fresh player record. A new authored field has to be
// added both here and in Register.
GameContext::GameContext(const GameContext& other)
    : ComponentOf(other),
      adCooldown(other.adCooldown),
      _levelScripts(other._levelScripts),
      _localizeAsset(other._localizeAsset),
      _dialogManager(other._dialogManager) {}

void GameContext::PreInitialize() {
    BaseContext::PreInitialize();
    NimbusCore::Setup();
    // Players see no log; authors and support turn it back on from the command line.
    Engine::Log::SetEnabled(LaunchOptions::Current().log);
    Engine::Time::SetTargetFrameRate(60);
    Engine::Screen::SetSleepTimeout(Engine::Screen::NeverSleep);
    RegisterServices();
    // The scripts load while the framework initializes; Initialize waits for them.
    for (const std::string& address : _levelScripts)
        _levelScriptHandles.push_back(Engine::AssetCatalog::Current().LoadAsync<Engine::TextAsset>(address));
}

// Held by the context, so the services go with it (a later run of the game in the process starts
// without them).
void GameContext::RegisterServices() {
    using Kestra::Services::ServiceLocator;
    // The pool is registered first, so it is available even when the missing texts end this
    // function early.
    _services.push_back(
        ServiceLocator::Scoped<Kestra::Pools::IPoolService>(std::make_unique<Kestra::Pools::InternalPoolService>()));
    const Engine::CatalogFile catalog =
        Engine::ReadCatalogFile(Engine::AssetCatalog::Current().Settings().root, "catalog.json");
    const std::string& language = LaunchOptions::Current().language;
    const bool pseudo = language == Kestra::Localization::kPseudoLanguage;
    // The pseudo-language is not passed on as a language to parse. The loader gets an empty string
    // and returns the English service, which the wrapper below then takes over.
    std::unique_ptr<Kestra::Localization::ILocalizationService> localization =
        LoadLocalization(catalog, _localizeAsset, pseudo ? "" : language);
    if (!localization) return;  // a content root without texts: dialogs show placeholders
    if (pseudo)
        localization = std::make_unique<Kestra::Localization::PseudoLocalizationService>(std::move(localization));
    _services.push_back(ServiceLocator::Scoped<Kestra::Localization::ILocalizationService>(std::move(localization)));
}

Engine::Routine GameContext::Initialize() {
    auto& routines = Engine::Host::Current().Routines();
    co_await routines.Run(BaseContext::Initialize(), this);
    co_await routines.Run(LoadLevelScripts(), this);
    co_await routines.Run(LoadDialogData(), this);
    // The save manager and the gold currency must both exist before Load further down:
    // SetCurrencyAmount returns false for a currency the repository does not hold, so a saved
    // amount would find no place.
    CreateSaveManager();
    _currencyRepo = std::make_unique<Kestra::Currencies::CurrencyRepository>();
    _currencyRepo->AddCurrency(
        std::make_unique<Currency>("coin", CurrencyType::Gold, std::numeric_limits<float>::max()));
    if (Kestra::UI::DialogManager* dialogs = DialogManager()) dialogs->Initialize();
    _saveManager->Load();
    // Counted after Load, because ReplacePlayerData overwrites the whole record. A saved count of
    // 4 becomes 5; a new player goes from 0 to 1, for which FirstSession() is true. The new count
    // reaches the disk with the next save.
    ++_playerData.SessionCount;
    SetInitialized(true);
    CurrentChoiceLevel = _playerData.CurrentLevelId;
}

Engine::Routine GameContext::LoadLevelScripts() {
    Engine::WaitForCondition scriptsLoaded([this] {
        // With no handles all_of is true at once, so a context without scripts does not wait and
        // reaches the fallback at the end.
        return std::ranges::all_of(_levelScriptHandles, [](const auto& handle) { return handle.IsDone(); });
    });
    co_await scriptsLoaded;
    _levelScriptTexts.clear();
    for (size_t i = 0; i < _levelScriptHandles.size(); ++i) {
        const Engine::TextAsset* text = _levelScriptHandles[i].Result();
        if (!text)
            Engine::Log::Error("Level script " + _levelScripts[i] + " did not load: " + _levelScriptHandles[i].Error());
        // A failed script still takes its place, so indices keep matching _levelScripts: if the
        // second of three fails, LevelCount() is 3 and index 2 is still the third level.
        _levelScriptTexts.push_back(text ? text->Text() : std::string());
    }
    if (_levelScriptTexts.empty()) {
        Engine::Log::Error("The game context has no level scripts");
        // One empty text keeps LevelCount() at 1 or more from here on. IncreaseCurrentLevelId
        // clamps to LevelCount() - 1, and std::clamp is undefined when its upper bound is below
        // the lower one.
        _levelScriptTexts.emplace_back();
    }
}

// The dialogs' data assets load before the manager builds its lookup from them.
Engine::Routine GameContext::LoadDialogData() {
    Kestra::UI::DialogManager* dialogs = DialogManager();
    if (!dialogs) co_return;
    // Shared with the condition's lambda, so the task stays alive for as long as the condition may
    // still ask about it.
    auto loading = std::make_shared<Engine::Task<>>(dialogs->LoadModalDialogData());
    Engine::WaitForCondition loaded([loading] { return loading->IsCompleted(); });
    co_await loaded;
}

void GameContext::CreateSaveManager() {
    const std::filesystem::path& contentRoot = Engine::AssetCatalog::Current().Settings().root;
    SaveLoad::SaveSettingsVer0::UseContent(contentRoot);
    // The manager and both strategies are handed this store by reference. _saveStore is declared
    // ahead of _saveManager in the class, so the manager is destroyed first; keep that order.
    _saveStore = std::make_unique<Engine::SaveFileStore>(Engine::SaveFileStoreDef{.folder = LaunchOptions::Current().dataDir});
    _saveManager = std::make_unique<Kestra::SaveLoad::ConvertibleSaveManager>(Engine::Weak<Engine::Component>(this), *_saveStore);
    _saveManager->AddSaveLoadStrategy(std::make_unique<SaveLoad::GameSaverVer0>(*this, *_saveStore),
                                      std::make_unique<SaveLoad::GameLoaderVer0>(*this, *_saveStore));
}

// The last save of the run is written before the game goes, after those still in the background.
void GameContext::OnQuit() {
    BaseContext::OnQuit();
    if (!_saveManager) return;  // quit before the context was initialized: nothing was loaded to save
    // The manager reports through the log; its success line is how a watching tool learns of it.
    Engine::LogCapture log;
    const SavedFields saved = SavedFieldsNow();
    _saveManager->Save();
    // The search text has to match the manager's success line, since anything else is traced as
    // "saveFailed".
    EmitSaved(log.Contains("Succeed in saving game successfully"), saved);
}

void GameContext::SaveGame() {
    if (!_saveManager) return;
    // The fields are copied now, because play may move on before the callback runs: a save made at
    // level 3 is reported as level 3 even if the player has reached 4 by then. The lambda does not
    // capture the context.
    _saveManager->SaveInBackground(
        [saved = SavedFieldsNow()](bool written) { EmitSaved(written, saved); });
}

void GameContext::FinishSaves() {
    if (_saveManager) _saveManager->FinishBackgroundSaves();
}

GameContext::SavedFields GameContext::SavedFieldsNow() const {
    return {_playerData.CurrentLevelId, _playerData.SessionCount};
}

void GameContext::EmitSaved(bool written, SavedFields saved) {
    Quill::Timeline::TimelineTrace::Emit(written ? "saveWritten" : "saveFailed",
                                         {{"levelId", int64_t{saved.levelId}}, {"sessionCount", int64_t{saved.sessionCount}}});
}

SaveLoad::PlayerSave GameContext::SavedPlayer() const {
    SaveLoad::PlayerSave save;
    save.NoAds = _playerData.NoAds;
    save.SessionCount = _playerData.SessionCount;
    save.Sound = _playerData.Sound;
    save.Vibration = _playerData.Vibration;
    save.PlaySecs = _playerData.PlaySecs;
    save.Rated = _playerData.Rated;
    save.CurrentStageId = _playerData.CurrentLevelId;
    return save;
}

void GameContext::ReplacePlayerData(const SaveLoad::PlayerSave* save) {
    // Starting from a fresh record means a null save resets the player, and members not copied
    // below, such as CanShowForceAd, return to their defaults instead of keeping values from
    // earlier play.
    _playerData = Game::PlayerData();
    if (!save) return;
    _playerData.CurrentLevelId = save->CurrentStageId;
    _playerData.SessionCount = save->SessionCount;
    _playerData.NoAds = save->NoAds;
    _playerData.Sound = save->Sound;
    _playerData.Vibration = save->Vibration;
    _playerData.PlaySecs = save->PlaySecs;
    _playerData.Rated = save->Rated;
    _playerData.ShopItems = save->ShopItems;
}

std::vector<SaveLoad::CurrencySave> GameContext::CurrencyAmounts() const {
    std::vector<SaveLoad::CurrencySave> amounts;
    if (!_currencyRepo) return amounts;
    for (const Currency* currency : _currencyRepo->Currencies())
        amounts.push_back({currency->Type(), currency->TotalAmount()});
    return amounts;
}

bool GameContext::SetCurrencyAmount(CurrencyType type, int32_t amount) {
    // A currency the repository lacks is refused, not created. Amounts are held as float, which
    // represents whole numbers exactly up to 16,777,216.
    if (!_currencyRepo || !_currencyRepo->GetCurrency(type)) return false;
    _currencyRepo->SetAmount(type, static_cast<float>(amount));
    return true;
}

void GameContext::IncreaseCurrentLevelId() {
    // With three levels and index 1 the furthest unlocked, winning level 0 returns here and
    // winning level 1 unlocks 2. Winning level 2 after that clamps 3 back to 2, and the save is
    // still made. A win beyond the furthest level also moves it by one step only.
    if (CurrentChoiceLevel < _playerData.CurrentLevelId) return;
    _playerData.CurrentLevelId = std::clamp(_playerData.CurrentLevelId + 1, 0, LevelCount() - 1);
    SaveGame();
}

}  // namespace Game
