#include "game/context/GameContext.h"

#include "engine/assets/AssetCatalog.h"
#include "engine/core/Log.h"
#include "engine/loop/Host.h"
#include "engine/loop/Time.h"
#include "engine/render/Screen.h"
#include "engine/tasks/RoutineScheduler.h"
#include "framework/services/InternalPoolService.h"
#include "framework/services/ServiceLocator.h"
#include "game/context/CatalogText.h"
#include "game/context/LaunchOptions.h"
#include "runtime/timeline/TimelineTrace.h"
#include "data/texts/LocalizationService.h"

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
        .Field("adCooldown", &GameContext::adCooldown);
}

GameContext::GameContext(const GameContext& other)
    : ComponentOf(other),
      adCooldown(other.adCooldown),
      _levelScripts(other._levelScripts),
      _localizeAsset(other._localizeAsset) {}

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

void GameContext::RegisterServices() {
    using Kestra::Services::ServiceLocator;
    ServiceLocator::Register<Kestra::Pools::IPoolService>(std::make_unique<Kestra::Pools::InternalPoolService>());
    const Engine::CatalogFile catalog =
        Engine::ReadCatalogFile(Engine::AssetCatalog::Current().Settings().root, "catalog.json");
    if (auto localization = LoadLocalization(catalog, _localizeAsset, LaunchOptions::Current().language))
        ServiceLocator::Register<Kestra::Localization::ILocalizationService>(std::move(localization));
}

Engine::Routine GameContext::Initialize() {
    auto& routines = Engine::Host::Current().Routines();
    co_await routines.Run(BaseContext::Initialize(), this);
    Engine::WaitForCondition scriptsLoaded([this] {
        return std::ranges::all_of(_levelScriptHandles, [](const auto& handle) { return handle.IsDone(); });
    });
    co_await scriptsLoaded;
    _levelScriptTexts.clear();
    for (size_t i = 0; i < _levelScriptHandles.size(); ++i) {
        const Engine::TextAsset* text = _levelScriptHandles[i].Result();
        if (!text) Engine::Log::Error("Level script " + _levelScripts[i] + " did not load: " + _levelScriptHandles[i].Error());
        _levelScriptTexts.push_back(text ? text->Text() : std::string());
    }
    if (_levelScriptTexts.empty()) {
        Engine::Log::Error("The game context has no level scripts");
        _levelScriptTexts.emplace_back();
    }
    const LaunchOptions& options = LaunchOptions::Current();
    _saves = options.saves ? options.saves : std::make_shared<MemoryGameSaves>();
    _currencyRepo = std::make_unique<Kestra::Currencies::CurrencyRepository>();
    _currencyRepo->AddCurrency(
        std::make_unique<Currency>("coin", CurrencyType::Gold, std::numeric_limits<float>::max()));
    LoadPlayer();
    ++_playerData.SessionCount;
    SetInitialized(true);
    CurrentChoiceLevel = _playerData.CurrentLevelId;
}

void GameContext::LoadPlayer() {
    std::optional<Game::PlayerData> saved = _saves->Load();
    _playerData = saved ? *saved : Game::PlayerData();
}

void GameContext::OnQuit() {
    BaseContext::OnQuit();
    SaveGame();
}

void GameContext::SaveGame() {
    if (!_saves) return;  // quit before the context was initialized: nothing was loaded to save
    const bool written = _saves->Save(_playerData);
    Quill::Timeline::TimelineTrace::Emit(written ? "saveWritten" : "saveFailed",
                                         {{"levelId", int64_t{_playerData.CurrentLevelId}},
                                          {"sessionCount", int64_t{_playerData.SessionCount}}});
}

void GameContext::IncreaseCurrentLevelId() {
    if (CurrentChoiceLevel < _playerData.CurrentLevelId) return;
    _playerData.CurrentLevelId = std::clamp(_playerData.CurrentLevelId + 1, 0, LevelCount() - 1);
    SaveGame();
}

}  // namespace Game
