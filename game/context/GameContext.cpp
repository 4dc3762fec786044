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
        .Field("LevelScripts", &GameContext::levelScripts_)
        .Field("localizeAsset", &GameContext::localizeAsset_)
        .Field("adCooldown", &GameContext::adCooldown);
}

GameContext::GameContext(const GameContext& other)
    : ComponentOf(other),
      adCooldown(other.adCooldown),
      levelScripts_(other.levelScripts_),
      localizeAsset_(other.localizeAsset_) {}

void GameContext::PreInitialize() {
    BaseContext::PreInitialize();
    NimbusCore::Setup();
    // Players see no log; authors and support turn it back on from the command line.
    Engine::Log::SetEnabled(LaunchOptions::Current().log);
    Engine::Time::SetTargetFrameRate(60);
    Engine::Screen::SetSleepTimeout(Engine::Screen::NeverSleep);
    RegisterServices();
    // The scripts load while the framework initializes; Initialize waits for them.
    for (const std::string& address : levelScripts_)
        levelScriptHandles_.push_back(Engine::AssetCatalog::Current().LoadAsync<Engine::TextAsset>(address));
}

void GameContext::RegisterServices() {
    using Kestra::Services::ServiceLocator;
    ServiceLocator::Register<Kestra::Pools::IPoolService>(std::make_unique<Kestra::Pools::InternalPoolService>());
    const Engine::CatalogFile catalog =
        Engine::ReadCatalogFile(Engine::AssetCatalog::Current().Settings().root, "catalog.json");
    if (auto localization = LoadLocalization(catalog, localizeAsset_, LaunchOptions::Current().language))
        ServiceLocator::Register<Kestra::Localization::ILocalizationService>(std::move(localization));
}

Engine::Routine GameContext::Initialize() {
    auto& routines = Engine::Host::Current().Routines();
    co_await routines.Run(BaseContext::Initialize(), this);
    Engine::WaitForCondition scriptsLoaded([this] {
        return std::ranges::all_of(levelScriptHandles_, [](const auto& handle) { return handle.IsDone(); });
    });
    co_await scriptsLoaded;
    levelScriptTexts_.clear();
    for (size_t i = 0; i < levelScriptHandles_.size(); ++i) {
        const Engine::TextAsset* text = levelScriptHandles_[i].Result();
        if (!text) Engine::Log::Error("Level script " + levelScripts_[i] + " did not load: " + levelScriptHandles_[i].Error());
        levelScriptTexts_.push_back(text ? text->Text() : std::string());
    }
    if (levelScriptTexts_.empty()) {
        Engine::Log::Error("The game context has no level scripts");
        levelScriptTexts_.emplace_back();
    }
    const LaunchOptions& options = LaunchOptions::Current();
    saves_ = options.saves ? options.saves : std::make_shared<MemoryGameSaves>();
    currencyRepo_ = std::make_unique<Kestra::Currencies::CurrencyRepository>();
    currencyRepo_->AddCurrency(
        std::make_unique<Currency>("coin", CurrencyType::Gold, std::numeric_limits<float>::max()));
    LoadPlayer();
    ++playerData_.SessionCount;
    SetInitialized(true);
    CurrentChoiceLevel = playerData_.CurrentLevelId;
}

void GameContext::LoadPlayer() {
    std::optional<Game::PlayerData> saved = saves_->Load();
    playerData_ = saved ? *saved : Game::PlayerData();
}

void GameContext::OnQuit() {
    BaseContext::OnQuit();
    SaveGame();
}

void GameContext::SaveGame() {
    if (!saves_) return;  // quit before the context was initialized: nothing was loaded to save
    const bool written = saves_->Save(playerData_);
    Quill::Timeline::TimelineTrace::Emit(written ? "saveWritten" : "saveFailed",
                                         {{"levelId", int64_t{playerData_.CurrentLevelId}},
                                          {"sessionCount", int64_t{playerData_.SessionCount}}});
}

void GameContext::IncreaseCurrentLevelId() {
    if (CurrentChoiceLevel < playerData_.CurrentLevelId) return;
    playerData_.CurrentLevelId = std::clamp(playerData_.CurrentLevelId + 1, 0, LevelCount() - 1);
    SaveGame();
}

}  // namespace Game
