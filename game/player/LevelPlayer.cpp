#include "game/player/LevelPlayer.h"

#include "data/texts/LocalizationService.h"
#include "data/texts/PseudoLocalization.h"
#include "data/texts/TextTypes.h"
#include "engine/tasks/UnobservedTaskErrors.h"
#include "engine/assets/Asset.h"
#include "engine/assets/AssetCatalog.h"
#include "engine/assets/CatalogEntry.h"
#include "engine/assets/ContentPath.h"
#include "engine/app/EngineComponents.h"
#include "engine/audio/AudioKit.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/loop/Host.h"
#include "engine/time/Time.h"
#include "engine/app/Display.h"
#include "data/extensions/EventKey.h"
#include "framework/services/InternalPoolService.h"
#include "framework/services/Messenger.h"
#include "framework/services/ServiceLocator.h"
#include "game/context/CatalogText.h"
#include "game/fitting/FittingTypes.h"
#include "game/fitting/UIEffects.h"
#include "game/gameplay/LevelRuntime.h"
#include "game/player/LayoutProblems.h"
#include "game/player/LevelSource.h"
#include "game/player/LevelTrace.h"
#include "game/player/PlayerScene.h"
#include "game/player/TracingAudioBackend.h"
#include "runtime/actors/ActorTypes.h"
#include "runtime/actors/Cameraman2D.h"
#include "runtime/lua/StageDirector.h"
#include "runtime/timeline/ChoiceView.h"
#include "runtime/timeline/ContentProblem.h"
#include "runtime/timeline/DialogView.h"
#include "runtime/timeline/TimelineFactory.h"

#include <fmt/format.h>

#include <algorithm>
#include <iostream>

namespace Game::Player {
namespace {

using Kestra::EventSystem::Callback;
using Kestra::EventSystem::Messenger;
namespace EventKey = Kestra::EventSystem::EventKey;
using Quill::Timeline::TraceField;

// The fade the gameplay scene starts every level with.
constexpr float kStartFadeSeconds = 2;
std::string FirstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

std::string Join(const std::vector<std::string>& names) {
    std::string joined;
    for (const std::string& name : names) joined += (joined.empty() ? "" : ", ") + name;
    return joined;
}

std::optional<std::string> PickByName(const std::string& name, const std::vector<std::string>& options) {
    if (std::find(options.begin(), options.end(), name) == options.end()) return std::nullopt;
    return name;
}

// `position` counts from 1.
std::optional<std::string> PickByPosition(int position, const std::vector<std::string>& options) {
    if (position < 1 || position > static_cast<int>(options.size())) return std::nullopt;
    return options[static_cast<size_t>(position - 1)];
}

// Where the level stands among the catalogue's levels (label "levels"), 0 when it is not one.
int LevelIndex(const std::string& level, const Engine::CatalogFile& catalog) {
    int index = 0;
    for (const Engine::CatalogEntry& entry : catalog.entries) {
        if (std::find(entry.labels.begin(), entry.labels.end(), "levels") == entry.labels.end()) continue;
        if (entry.address == level) return index;
        ++index;
    }
    return 0;
}

}  // namespace

struct LevelPlayer::Run {
    Run(LevelPlayerSettings settings, Engine::Display* display, std::shared_ptr<Engine::IAudioBackend> speakers);
    ~Run();

    PlayResult Play(const std::function<void()>& step);

    // Set-up, in the order the gameplay scene does it.
    void RegisterServices();
    void RegisterSounds();
    void RegisterLocalization();
    void InitLuaEnv();
    void AddListeners();

    // Each frame.
    void QueueTaps();
    void TraceInput(const Engine::ObservedInput& input);
    void TraceSounds();
    void ReadLog();
    void TakeScreenshots();
    void TraceLayoutProblems();
    std::optional<PlayResult> Ended();

    std::optional<std::string> Choose(std::string_view choice, const std::vector<std::string>& options);
    void TraceTimeline(std::string_view event, std::span<const TraceField> fields);
    void OnProblem(const Quill::Timeline::ContentProblem& problem);
    void Fault(std::string message);
    PlayResult Result(int status, std::string reason) const;

    // Level events.
    void OnLevelCompleted();
    void OnLevelFail();
    void OnStopPlaying() { trace.Write("stopplaying", {}); }
    void OnCurrentPointChange(int32_t point);
    void OnProgress(float progress);

    LevelPlayerSettings settings;
    Engine::Display* display;
    std::ostream& errors;
    Engine::LogCapture log;
    size_t logRead = 0;
    struct Offer {
        std::string choice;
        std::vector<std::string> options;
    } lastOffer;  // the choice waiting for a tap
    LevelTrace trace;
    Engine::CatalogFile catalogFile;
    Engine::AssetCatalog catalog;
    TracingAudioBackend* sounds;
    Engine::AudioKit audio;
    size_t playsRead = 0;
    size_t stopsRead = 0;
    // The run's services go after everything that may reach them.
    std::vector<Kestra::Services::ServiceRegistration> services;
    std::optional<PlayerScene> scene;

    std::unique_ptr<LevelRuntime> runtime;  // the level's environment, stage and director, as the game hosts them
    std::optional<Quill::Timeline::TimelineTrace::Scope> traceScope;
    std::vector<Kestra::EventSystem::ListenerScope> listeners;
    // Unobserved task errors are how a script's errors arrive: in its chunk, in `load`, in
    // `PlayById` and in the timelines it started. Each one ends the run.
    Engine::UnobservedTaskErrorHandler scriptErrors{[this](const std::string& error) { Fault("script error: " + error); }};

    // The names of the problems reported: the game's own log lines about the same mistakes are
    // traced but not printed a second time.
    std::vector<std::string> problemNames;
    std::optional<int> outcome;  // ExitCompleted or ExitFailed, from the level's events
    std::optional<std::string> fault;
    size_t answersUsed = 0;
    int32_t checkpoint = settings.checkpoint;
    size_t answersBeforeCheckpoint = 0;
    bool stopped = false;
    size_t tapsQueued = 0;
    double nextScreenshot = 0;
    LayoutInspector layout;
};

LevelPlayer::Run::Run(LevelPlayerSettings settingsIn, Engine::Display* displayIn,
                      std::shared_ptr<Engine::IAudioBackend> speakers)
    : settings(std::move(settingsIn)),
      display(displayIn),
      errors(settings.errors ? *settings.errors : std::cerr),
      trace(settings.trace),
      catalogFile(Engine::ReadCatalogFile(settings.contentRoot, "catalog.json")),
      catalog(Engine::CatalogSettings{.root = settings.contentRoot}),
      sounds(nullptr),
      audio([this, &speakers] {
          auto backend = std::make_unique<TracingAudioBackend>(std::move(speakers));
          sounds = backend.get();
          return backend;
      }()) {}

LevelPlayer::Run::~Run() {
    if (display) display->SetInputObserver({});
    listeners.clear();
    // The director ends the level's tasks before the objects they act on go.
    runtime.reset();
    traceScope.reset();
}

void LevelPlayer::Run::RegisterServices() {
    Engine::RegisterEngineComponents();
    Quill::Actors::RegisterActorTypes();
    Quill::Timeline::Views::ChoiceView::Register();
    Quill::Timeline::Views::ShowDialogView::Register();
    RegisterFittingTypes();
    Kestra::Localization::RegisterTextTypes();
    services.push_back(Kestra::Services::ServiceLocator::Scoped<Kestra::Pools::IPoolService>(
        std::make_unique<Kestra::Pools::InternalPoolService>()));
    RegisterSounds();
    RegisterLocalization();
}

void LevelPlayer::Run::RegisterSounds() { RegisterSoundGroups(audio, catalogFile); }

void LevelPlayer::Run::RegisterLocalization() {
    const bool pseudo = settings.language == Kestra::Localization::kPseudoLanguage;
    std::unique_ptr<Kestra::Localization::ILocalizationService> service =
        LoadLocalization(catalogFile, "Localization", pseudo ? "" : settings.language);
    if (!service) return;  // a content root without texts: dialogs show placeholders
    if (pseudo) service = std::make_unique<Kestra::Localization::PseudoLocalizationService>(std::move(service));
    services.push_back(
        Kestra::Services::ServiceLocator::Scoped<Kestra::Localization::ILocalizationService>(std::move(service)));
}

void LevelPlayer::Run::InitLuaEnv() { runtime = std::make_unique<LevelRuntime>(catalog); }

void LevelPlayer::Run::AddListeners() {
    listeners.emplace_back(EventKey::LevelComplete, Callback<>(*this, &Run::OnLevelCompleted));
    listeners.emplace_back(EventKey::LevelFail, Callback<>(*this, &Run::OnLevelFail));
    listeners.emplace_back(EventKey::StopPlaying, Callback<>(*this, &Run::OnStopPlaying));
    listeners.emplace_back(EventKey::LevelCurrentPointChange, Callback<int32_t>(*this, &Run::OnCurrentPointChange));
    listeners.emplace_back(EventKey::LevelProgressChange, Callback<float>(*this, &Run::OnProgress));
}

void LevelPlayer::Run::OnLevelCompleted() {
    trace.Write("lvcom", {});
    if (!outcome) outcome = ExitCompleted;
}

void LevelPlayer::Run::OnLevelFail() {
    trace.Write("levelfail", {});
    if (!outcome) outcome = ExitFailed;
}

void LevelPlayer::Run::OnCurrentPointChange(int32_t point) {
    trace.Write("LevelCurrentPointChange", {{"point", int64_t{point}}});
    checkpoint = point;
    answersBeforeCheckpoint = answersUsed;
}

void LevelPlayer::Run::OnProgress(float progress) {
    trace.Write("LevelNextProgress", {{"progress", progress}});
    if (scene) scene->ShowProgress(progress);
}

void LevelPlayer::Run::TraceTimeline(std::string_view event, std::span<const TraceField> fields) {
    // A tapped option: written like an answered one, with the options it was picked from.
    if (event == "choicePicked")
        for (const TraceField& field : fields)
            if (const auto* picked = std::get_if<std::string_view>(&field.value); picked && field.key == "picked") {
                trace.WriteChoice(lastOffer.choice, lastOffer.options, *picked);
                return;
            }
    trace.Write(event, fields);
}

void LevelPlayer::Run::OnProblem(const Quill::Timeline::ContentProblem& problem) {
    const std::string message = problem.Message();
    trace.Write("problem", {{"kind", Quill::Timeline::ToString(problem.kind)},
                            {"name", std::string_view(problem.name)},
                            {"suggestion", std::string_view(problem.suggestion)},
                            {"chunk", std::string_view(problem.place.chunk)},
                            {"line", int64_t{problem.place.line}},
                            {"message", std::string_view(message)}});
    if (!problem.name.empty()) problemNames.push_back(problem.name);
    if (settings.strict)
        Fault("content problem (--strict): " + message);
    else
        errors << "quill-play: " << message << "\n";
}

std::optional<std::string> LevelPlayer::Run::Choose(std::string_view choice, const std::vector<std::string>& options) {
    trace.WriteChoice(choice, options, {});
    lastOffer = {std::string(choice), options};
    const bool byName = !settings.chooseNames.empty();
    const size_t answers = byName ? settings.chooseNames.size() : settings.chooseIndices.size();
    if (answersUsed >= answers) {
        if (!settings.realTaps)
            Fault(fmt::format("choice \"{}\" offers {} and no answer is left; add --choose or --choose-index", choice,
                              Join(options)));
        return std::nullopt;
    }
    const size_t answer = answersUsed++;
    std::optional<std::string> picked = byName ? PickByName(settings.chooseNames[answer], options)
                                               : PickByPosition(settings.chooseIndices[answer], options);
    if (!picked) {
        std::string asked =
            byName ? "\"" + settings.chooseNames[answer] + "\"" : std::to_string(settings.chooseIndices[answer]);
        Fault(fmt::format("choice \"{}\" has no option {}; it offers {}", choice, asked, Join(options)));
        return std::nullopt;
    }
    trace.WriteChoice(choice, options, *picked);
    return picked;
}

void LevelPlayer::Run::Fault(std::string message) {
    trace.Write("error", {{"message", std::string_view(message)}});
    errors << "quill-play: " << message << "\n";
    if (!fault) fault = std::move(message);
}

void LevelPlayer::Run::QueueTaps() {
    for (; tapsQueued < settings.taps.size() && settings.taps[tapsQueued].seconds <= trace.Seconds(); ++tapsQueued) {
        const ScriptedTap& tap = settings.taps[tapsQueued];
        trace.Write("tap", {{"x", tap.screen.x}, {"y", tap.screen.y}});
        if (display) display->QueueTap(tap.screen);
    }
}

// What a person clicked and pressed, so that a session played by hand can be replayed with --tap.
void LevelPlayer::Run::TraceInput(const Engine::ObservedInput& input) {
    if (input.press)
        trace.Write("tap", {{"x", input.press->x},
                            {"y", input.press->y},
                            {"hit", std::string_view(input.hit)}});
    if (input.key) trace.Write("key", {{"key", Engine::KeyName(*input.key)}});
}

void LevelPlayer::Run::TraceSounds() {
    const Engine::RecordingAudioBackend& recorder = sounds->Recorder();
    for (; playsRead < recorder.Plays().size(); ++playsRead) {
        const Engine::RecordedPlay& play = recorder.Plays()[playsRead];
        trace.Write("sound",
                    {{"name", std::string_view(play.group)}, {"volume", play.volume}, {"loop", play.loop}});
    }
    for (; stopsRead < recorder.Stops().size(); ++stopsRead)
        trace.Write("soundStop", {{"name", std::string_view(recorder.Stops()[stopsRead].group)}});
}

void LevelPlayer::Run::ReadLog() {
    for (; logRead < log.Entries().size(); ++logRead) {
        const Engine::LogEntry& entry = log.Entries()[logRead];
        if (entry.fromScript) {
            trace.Write("print", {{"text", std::string_view(entry.text)}});
            errors << entry.text << "\n";
            continue;
        }
        if (entry.level != Engine::LogLevel::Error) continue;
        trace.Write("error", {{"message", std::string_view(entry.text)}});
        const bool reported = std::ranges::any_of(
            problemNames, [&entry](const std::string& name) { return entry.text.find(name) != std::string::npos; });
        if (!reported) errors << "quill-play: " << entry.text << "\n";
    }
}

void LevelPlayer::Run::TakeScreenshots() {
    if (!display || settings.screenshotEvery <= 0 || trace.Seconds() + 1e-9 < nextScreenshot) return;
    nextScreenshot += settings.screenshotEvery;
    std::filesystem::path file = settings.screenshotFolder / fmt::format("frame-{:06}.png", trace.Frames());
    if (!display->SaveScreenshot(file.string())) Fault("cannot write the screenshot " + file.string());
}

void LevelPlayer::Run::TraceLayoutProblems() {
    layout.Inspect(Engine::World::Current(), [this](const LayoutProblem& problem) {
        trace.Write("layoutProblem", {{"kind", problem.kind},
                                      {"object", std::string_view(problem.object)},
                                      {"text", std::string_view(problem.text)}});
    });
}

PlayResult LevelPlayer::Run::Result(int status, std::string reason) const {
    return {status, std::move(reason), trace.Seconds(), trace.Frames()};
}

std::optional<PlayResult> LevelPlayer::Run::Ended() {
    if (fault) return Result(ExitError, FirstLine(*fault));
    const bool idle = runtime->Director().Tasks().SuspendedCount() == 0;
    if (outcome && (settings.stopWhen == StopWhen::Outcome || idle))
        return Result(*outcome, *outcome == ExitCompleted ? "level completed" : "level failed");
    // A closed window steps no more frames.
    if (stopped || Engine::Host::Current().QuitRequested())
        return Result(outcome.value_or(ExitQuit),
                      outcome ? "quit after the level's outcome" : "quit before the level ended");
    if (trace.Seconds() + 1e-9 >= settings.maxSeconds) {
        if (outcome) return Result(*outcome, "time limit reached after the level's outcome");
        return Result(ExitError, fmt::format("no outcome within {} seconds", settings.maxSeconds));
    }
    if (idle) return Result(ExitError, "the level's timelines ended without \"lvcom\" or \"levelfail\"");
    return std::nullopt;
}

PlayResult LevelPlayer::Run::Play(const std::function<void()>& step) {
    RegisterServices();
    auto script = ReadLevel(settings.level, catalogFile);
    if (!script.Ok()) {
        Fault(script.error);
        return Result(ExitError, script.error);
    }
    scene.emplace(Engine::World::Current(), LevelIndex(settings.level, catalogFile));
    InitLuaEnv();
    AddListeners();
    traceScope.emplace(
        [this](std::string_view event, std::span<const TraceField> fields) { TraceTimeline(event, fields); },
        [this](std::string_view choice, const std::vector<std::string>& options) { return Choose(choice, options); },
        [this](const Quill::Timeline::ContentProblem& problem) { OnProblem(problem); });
    if (display) display->SetInputObserver([this](const Engine::ObservedInput& input) { TraceInput(input); });
    if (UIFadeEffect* fade = scene->Fade()) fade->DoFadeOut(kStartFadeSeconds);
    trace.Write("play", {{"level", std::string_view(settings.level)}, {"checkpoint", int64_t{settings.checkpoint}}});
    runtime->Director().PlayById(script.value, settings.checkpoint);
    for (;;) {
        TraceSounds();
        ReadLog();
        TakeScreenshots();
        TraceLayoutProblems();
        if (auto result = Ended()) return *result;
        QueueTaps();
        if (step)
            step();
        else
            Engine::Host::Current().Step();
    }
}

LevelPlayer::LevelPlayer(LevelPlayerSettings settings, Engine::Display* display,
                         std::shared_ptr<Engine::IAudioBackend> speakers)
    : run(std::make_unique<Run>(std::move(settings), display, std::move(speakers))) {}

LevelPlayer::~LevelPlayer() = default;

void LevelPlayer::Stop() { run->stopped = true; }

int32_t LevelPlayer::Checkpoint() const { return run->checkpoint; }

size_t LevelPlayer::AnswersBeforeCheckpoint() const { return run->answersBeforeCheckpoint; }

PlayResult LevelPlayer::Play(const std::function<void()>& step) {
    PlayResult result = run->Play(step);
    if (run->display && !run->settings.screenshotAtEnd.empty() &&
        !run->display->SaveScreenshot(run->settings.screenshotAtEnd.string())) {
        // Asked for and not written: the run did not do what it was told.
        const std::string message = "cannot write the screenshot " + run->settings.screenshotAtEnd.string();
        run->Fault(message);
        result.exitStatus = ExitError;
        result.reason = message;
    }
    run->trace.Write("end", {{"status", int64_t{result.exitStatus}}, {"reason", std::string_view(result.reason)}});
    return result;
}

}  // namespace Game::Player
