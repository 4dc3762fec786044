/*
 * Runs one level in the gameplay scene frame by frame and turns what happens into trace lines and
 * a single PlayResult. Start reads the script, sets up launch options, listeners and trace
 * callbacks, then begins the scene load. After that, each pass of the loop drains sounds and log,
 * asks Ended for a result, queues due taps and steps a frame. Callbacks that arrive during a step
 * only record state (`outcome`, `fault`, `waitingChoice`, `checkpoint`), and Ended weighs that
 * state on the next pass. Play is to be called once; destroying the player detaches its callbacks
 * and clears the world.
 */
#include "game/player/LevelPlayer.h"

#include "data/extensions/EventKey.h"
#include "engine/app/Display.h"
#include "engine/assets/Asset.h"
#include "engine/assets/AssetCatalog.h"
#include "engine/assets/CatalogEntry.h"
#include "engine/audio/AudioKit.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/loop/Host.h"
#include "engine/time/Time.h"
#include "engine/scenes/SceneManager.h"
#include "engine/tasks/UnobservedTaskErrors.h"
#include "framework/services/Messenger.h"
#include "game/GameTypes.h"
#include "game/context/CatalogText.h"
#include "game/context/LaunchOptions.h"
#include "game/gameplay/GameplayScene.h"
#include "game/player/LayoutProblems.h"
#include "game/player/LevelSource.h"
#include "game/player/LevelTrace.h"
#include "game/player/RunRecording.h"
#include "game/player/TracingAudioBackend.h"
#include "runtime/lua/StageDirector.h"
#include "runtime/timeline/ContentProblem.h"

#include <fmt/format.h>

#include <algorithm>
#include <iostream>

namespace Game::Player {
namespace {

using Kestra::EventSystem::Callback;
using Kestra::EventSystem::Messenger;
namespace EventKey = Kestra::EventSystem::EventKey;
using Quill::Timeline::TraceField;

// The scene every level is played in.
constexpr const char* kGameplayScene = "Gameplay";
// Game seconds the scene may take to load and start the level (a few frames in practice).
constexpr double kLoadSeconds = 30;

// Without a newline, find gives npos and substr then returns the whole text, so one-line messages
// pass through unchanged.
std::string FirstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

// Lists the names for an error message: "left" and "right" become "left, right", and an empty list
// gives an empty string.
std::string Join(const std::vector<std::string>& names) {
    std::string joined;
    for (const std::string& name : names) joined += (joined.empty() ? "" : ", ") + name;
    return joined;
}

// The match is exact, so case and spaces count; an empty result means that the choice doesn't
// offer the name.
std::optional<std::string> PickByName(const std::string& name, const std::vector<std::string>& options) {
    if (std::find(options.begin(), options.end(), name) == options.end()) return std::nullopt;
    return name;
}

// `position` counts from 1.
std::optional<std::string> PickByPosition(int position, const std::vector<std::string>& options) {
    // With three options, positions 1 to 3 are taken and 0 or 4 gives nothing; the check must come
    // before the subtraction, since 0 would wrap to a huge index.
    if (position < 1 || position > static_cast<int>(options.size())) return std::nullopt;
    return options[static_cast<size_t>(position - 1)];
}

// Where the level stands among the catalogue's levels (label "levels"), 0 when it is not one.
int LevelIndex(const std::string& level, const Engine::CatalogFile& catalog) {
    // Only entries labelled "levels" advance the index: with a sound, level A, a picture and level
    // B in that order, B gets 1.
    int index = 0;
    for (const Engine::CatalogEntry& entry : catalog.entries) {
        if (std::find(entry.labels.begin(), entry.labels.end(), "levels") == entry.labels.end()) continue;
        if (entry.address == level) return index;
        ++index;
    }
    // The same value as the first level's, so a caller can't tell a plain .lua file from that
    // level by the index alone.
    return 0;
}

}  // namespace

// The order of the members matters, as they are built from top to bottom: `errors` and `trace`
// read `settings`, `scenes` uses `catalog`, and `soundTrace` needs the backend that `audio`
// creates.
struct LevelPlayer::Run {
    Run(LevelPlayerSettings settings, Engine::Display* display, std::shared_ptr<Engine::IAudioBackend> speakers);
    ~Run();

    PlayResult Play(const std::function<void()>& step);

    // Holds a result only when the play could not begin; empty means the load is under way.
    std::optional<PlayResult> Start();
    void AddListeners();
    void OnLevelStarted(std::span<const TraceField> fields);
    void TearDown();
    Quill::Lua::Stages::StageDirector* Director() const;

    // Each frame.
    void QueueTaps();
    bool TapAhead() const;
    void CheckWaitingChoice();
    void ReadLog();
    void TraceLayoutProblems();
    // Empty while the level should go on.
    std::optional<PlayResult> Ended();

    // An empty return leaves the choice without an answer, either because it waits for a tap or
    // because a fault was recorded.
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
    void OnProgress(float progress) { trace.Write("LevelNextProgress", {{"progress", progress}}); }

    LevelPlayerSettings settings;
    Engine::Display* display;
    std::ostream& errors;
    Engine::LogCapture log;
    // Index of the first log entry not yet read, so that each entry is handled once.
    size_t logRead = 0;
    struct Offer {
        std::string choice;
        std::vector<std::string> options;
    } lastOffer;  // the choice waiting for a tap
    std::optional<std::string> waitingChoice;  // offered, unanswered and waiting for a tap
    LevelTrace trace;
    Engine::CatalogFile catalogFile;
    Engine::AssetCatalog catalog;
    Engine::SceneManager scenes{catalog};
    // Owned by `audio`. It must stay declared before `audio`, otherwise its null initialiser would
    // run later and wipe the pointer that the lambda stores.
    TracingAudioBackend* sounds;
    Engine::AudioKit audio;
    SoundTracer soundTrace;
    Screenshots screenshots;
    std::optional<LaunchScope> launch;
    std::shared_ptr<Engine::SceneLoadOperation> load;
    // The roots that were there before the play; TearDown leaves them.
    std::vector<Engine::Weak<Engine::GameObject>> persistentBefore;
    Engine::Weak<GameplayScene> scene;  // set when it starts the level
    bool started = false;
    double loadStarted = 0;
    int32_t checkpoint = 1;  // the last one reached
    size_t answersBeforeCheckpoint = 0;

    std::optional<Quill::Timeline::TimelineTrace::Scope> traceScope;
    std::vector<Kestra::EventSystem::ListenerScope> listeners;
    // Unobserved task errors are how a script's errors arrive: in its chunk, in `load`, in
    // `PlayById` and in the timelines it started. Each one ends the run.
    Engine::UnobservedTaskErrorHandler scriptErrors{[this](const std::string& error) { Fault("script error: " + error); }};

    // The names of the problems reported: the game's own log lines about the same mistakes are
    // traced but not printed a second time.
    std::vector<std::string> problemNames;
    std::optional<int> outcome;  // ExitCompleted or ExitFailed, from the level's events
    // The first error of the run; later ones are traced and printed but do not replace it.
    std::optional<std::string> fault;
    bool stopRequested = false;
    std::string stopReason;  // empty: the closed window's
    // Also the index of the next answer in `chooseNames` or `chooseIndices`.
    size_t answersUsed = 0;
    // Also the index of the next tap to queue.
    size_t tapsQueued = 0;
    LayoutInspector layout;
};

// The parameter is moved from at once, which is why the later initialisers read the member
// `settings` and the parameter has another name.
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
          // The raw pointer is taken before the ownership passes to `audio`, so that `soundTrace`
          // can read the backend's records.
          sounds = backend.get();
          return backend;
      }()),
      soundTrace(*sounds),
      screenshots({settings.screenshotEvery, settings.screenshotFolder, settings.screenshotAtEnd}, display),
      checkpoint(settings.checkpoint) {}

// The order matters. The input observer captures this object, so it goes first; the listeners go
// before TearDown so that events sent during the clean-up no longer change the outcome; the trace
// scope stays until the level's objects are gone.
LevelPlayer::Run::~Run() {
    if (display) display->SetInputObserver({});
    listeners.clear();
    TearDown();
    traceScope.reset();
}

// Everything the play added to the world goes at once: the gameplay scene (whose director ends
// the level's tasks before the objects they act on go), then the context and the overlay it kept.
void LevelPlayer::Run::TearDown() {
    // The world may already be gone when the player is destroyed, and then there is nothing left
    // to remove.
    if (!Engine::World::Exists()) return;
    Engine::World& world = Engine::World::Current();
    world.ReplaceActiveScene("Empty");
    // Replacing the active scene does not reach the persistent one, so its roots are compared with
    // the list that Start took, and those not on it are destroyed.
    for (Engine::GameObject* root : world.PersistentScene().RootObjects()) {
        const bool before = std::ranges::any_of(persistentBefore, [root](const auto& kept) { return kept.Get() == root; });
        if (!before) world.DestroyImmediate(*root);
    }
}

// Null before the level starts and again once the scene has gone; Ended tells the two apart by
// `started`.
Quill::Lua::Stages::StageDirector* LevelPlayer::Run::Director() const {
    return scene ? scene->Director() : nullptr;
}

void LevelPlayer::Run::AddListeners() {
    listeners.emplace_back(EventKey::LevelComplete, Callback<>(*this, &Run::OnLevelCompleted));
    listeners.emplace_back(EventKey::LevelFail, Callback<>(*this, &Run::OnLevelFail));
    listeners.emplace_back(EventKey::StopPlaying, Callback<>(*this, &Run::OnStopPlaying));
    listeners.emplace_back(EventKey::LevelCurrentPointChange, Callback<int32_t>(*this, &Run::OnCurrentPointChange));
    listeners.emplace_back(EventKey::LevelProgressChange, Callback<float>(*this, &Run::OnProgress));
}

// The gameplay scene traces the checkpoint itself.
void LevelPlayer::Run::OnCurrentPointChange(int32_t point) {
    // Both values are stored together so that a replay can pair them: if two answers were used
    // when point 3 is reached, a run from 3 skips two answers, however many are used afterwards.
    checkpoint = point;
    answersBeforeCheckpoint = answersUsed;
}

// The gameplay scene traces the outcome itself.
void LevelPlayer::Run::OnLevelCompleted() {
    // The first outcome stands, so a fail event that follows a completion does not change the exit
    // status.
    if (!outcome) outcome = ExitCompleted;
}

void LevelPlayer::Run::OnLevelFail() {
    if (!outcome) outcome = ExitFailed;
}

// The gameplay scene is about to play the level: the trace's clock starts here, so that times and
// frames count from the level's start rather than from the scene's loading.
void LevelPlayer::Run::OnLevelStarted(std::span<const TraceField> fields) {
    // Set before anything else, so that a later "levelStarted" is traced as an ordinary event and
    // does not restart the clock.
    started = true;
    scene = Engine::World::Current().FindFirst<GameplayScene>();
    trace.StartClock();
    trace.Write("play", {{"level", std::string_view(settings.level)}, {"checkpoint", int64_t{settings.checkpoint}}});
    trace.Write("levelStarted", fields);
}

// Receives the timeline events of the run. Two get special handling, the first "levelStarted" and
// "choicePicked"; the rest are written as they come.
void LevelPlayer::Run::TraceTimeline(std::string_view event, std::span<const TraceField> fields) {
    if (event == "levelStarted" && !started) return OnLevelStarted(fields);
    // A tapped option: written like an answered one, with the options it was picked from.
    if (event == "choicePicked") waitingChoice.reset();
    if (event == "choicePicked")
        for (const TraceField& field : fields)
            if (const auto* picked = std::get_if<std::string_view>(&field.value); picked && field.key == "picked") {
                // The event carries only the picked option, so the choice's name and its options
                // come from what Choose stored when it was offered.
                trace.WriteChoice(lastOffer.choice, lastOffer.options, *picked);
                return;
            }
    // A "choicePicked" without a text field named "picked" also ends up here, so it is still
    // traced.
    trace.Write(event, fields);
}

// Traces the problem in every case; `strict` decides whether it also ends the run or is just
// printed.
void LevelPlayer::Run::OnProblem(const Quill::Timeline::ContentProblem& problem) {
    const std::string message = problem.Message();
    trace.Write("problem", {{"kind", Quill::Timeline::ToString(problem.kind)},
                            {"name", std::string_view(problem.name)},
                            {"suggestion", std::string_view(problem.suggestion)},
                            {"chunk", std::string_view(problem.place.chunk)},
                            {"line", int64_t{problem.place.line}},
                            {"message", std::string_view(message)}});
    // An empty name must stay out of the list: ReadLog searches log lines for these names, and an
    // empty string is found in every line, which would silence all engine errors.
    if (!problem.name.empty()) problemNames.push_back(problem.name);
    if (settings.strict)
        Fault("content problem (--strict): " + message);
    else
        errors << "quill-play: " << message << "\n";
}

// Answers a choice from the settings if any answer is left. Names win over positions: when
// `chooseNames` has entries, `chooseIndices` is ignored. The offer is traced first with no pick,
// and once more with the pick when there is one.
std::optional<std::string> LevelPlayer::Run::Choose(std::string_view choice, const std::vector<std::string>& options) {
    trace.WriteChoice(choice, options, {});
    // Kept for TraceTimeline, which needs the options again if a tap makes the pick.
    lastOffer = {std::string(choice), options};
    const bool byName = !settings.chooseNames.empty();
    const size_t answers = byName ? settings.chooseNames.size() : settings.chooseIndices.size();
    // With two answers in the settings, the third choice arrives with `answersUsed` at 2 and has
    // to wait for a tap.
    if (answersUsed >= answers) {
        if (!settings.realTaps && !TapAhead())
            Fault(fmt::format("choice \"{}\" offers {} and no answer is left; add --choose, --choose-index or a --tap "
                              "on one of its options",
                              choice, Join(options)));
        waitingChoice = std::string(choice);
        return std::nullopt;
    }
    // The answer counts as used even if it matches no option; that case is a fault, so no later
    // choice shifts onto the wrong answer.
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

// Records an error without stopping anything itself: callbacks may call it in the middle of a
// frame, and Ended turns it into the result on its next check. The move comes last because the
// trace and the error stream still read the message.
void LevelPlayer::Run::Fault(std::string message) {
    trace.Write("error", {{"message", std::string_view(message)}});
    errors << "quill-play: " << message << "\n";
    if (!fault) fault = std::move(message);
}

// Without a display no tap can land, so the scripted ones do not count as a reason to wait.
bool LevelPlayer::Run::TapAhead() const { return display && tapsQueued < settings.taps.size(); }

// A choice that waits for scripted taps is an error once the last of them has had a second to land.
void LevelPlayer::Run::CheckWaitingChoice() {
    if (!waitingChoice || settings.realTaps || TapAhead()) return;
    // Takes the last tap in the list as the latest one. If it is due at 4 seconds, a choice still
    // waiting after 5 seconds is an error.
    const double lastTap = settings.taps.empty() ? 0 : settings.taps.back().seconds;
    if (trace.Seconds() > lastTap + 1)
        Fault(fmt::format("choice \"{}\" still waits: no --tap landed on one of its options", *waitingChoice));
}

void LevelPlayer::Run::QueueTaps() {
    // Stops at the first tap that is not yet due, so the taps must be sorted by time. All those
    // due go out in the same pass: at 1.02 seconds, taps set for 1.00 and 1.01 are both queued.
    for (; tapsQueued < settings.taps.size() && settings.taps[tapsQueued].seconds <= trace.Seconds(); ++tapsQueued) {
        const ScriptedTap& tap = settings.taps[tapsQueued];
        trace.Write("tap", {{"x", tap.screen.x}, {"y", tap.screen.y}});
        if (display) display->QueueTap(tap.screen);
    }
}

// Passes on the entries added since the last call. Script prints are traced and shown without a
// prefix, engine errors are traced and shown with one, and other engine lines are skipped.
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
        // A name found anywhere in the line counts as a match, so an error that mentions an
        // already reported name is traced but not printed.
        const bool reported = std::ranges::any_of(
            problemNames, [&entry](const std::string& name) { return entry.text.find(name) != std::string::npos; });
        if (!reported) errors << "quill-play: " << entry.text << "\n";
    }
}

void LevelPlayer::Run::TraceLayoutProblems() {
    layout.Inspect(Engine::World::Current(), [this](const LayoutProblem& problem) {
        trace.Write("layoutProblem", {{"kind", problem.kind},
                                      {"object", std::string_view(problem.object)},
                                      {"text", std::string_view(problem.text)}});
    });
}

// Time and frames come from the trace's clock, which the run relies on even when no trace stream
// is given.
PlayResult LevelPlayer::Run::Result(int status, std::string reason) const {
    return {status, std::move(reason), trace.Seconds(), trace.Frames()};
}

// The order of the checks decides which reason wins: a fault beats an outcome, an outcome that may
// end the level beats a quit, and a quit beats the time limit.
std::optional<PlayResult> LevelPlayer::Run::Ended() {
    if (fault) return Result(ExitError, FirstLine(*fault));
    if (load && load->Failed()) {
        Fault(load->Error());
        return Result(ExitError, FirstLine(*fault));
    }
    // A closed window steps no more frames; Stop ends the play as one does.
    const bool quit = stopRequested || Engine::Host::Current().QuitRequested();
    auto quitResult = [this] {
        // An outcome already reached keeps its status: a level completed under StopWhen::End and
        // then closed early still returns ExitCompleted, with only the reason telling of the quit.
        if (!stopReason.empty()) return Result(outcome.value_or(ExitQuit), stopReason);
        return Result(outcome.value_or(ExitQuit), outcome ? "quit after the level's outcome" : "quit before the level ended");
    };
    if (!started) {
        if (quit) return quitResult();
        // Uses the engine's time, since the trace's clock starts only with the level.
        if (Engine::Time::TimeSinceStart() - loadStarted < kLoadSeconds) return std::nullopt;
        return Result(ExitError,
                      fmt::format("the gameplay scene did not start the level within {} seconds", kLoadSeconds));
    }
    Quill::Lua::Stages::StageDirector* director = Director();
    // The game moves on after an outcome (the lose view restarts, a button is tapped): the level ends there.
    const bool idle = !director || director->Tasks().SuspendedCount() == 0;
    // Under StopWhen::End an outcome alone is not enough; the run goes on until no task is
    // suspended or the director has gone.
    if (outcome && (settings.stopWhen == StopWhen::Outcome || idle))
        return Result(*outcome, *outcome == ExitCompleted ? "level completed" : "level failed");
    if (quit) return quitResult();
    // No outcome is possible here: without a director `idle` is true, so any outcome has already
    // returned above.
    if (!director) return Result(ExitError, "the gameplay scene left the level without \"lvcom\" or \"levelfail\"");
    // The small margin absorbs rounding in summed frame times: ten steps of 0.1 add up to just
    // under 1.0 and would otherwise cost one more frame.
    if (trace.Seconds() + 1e-9 >= settings.maxSeconds) {
        if (outcome) return Result(*outcome, "time limit reached after the level's outcome");
        return Result(ExitError, fmt::format("no outcome within {} seconds", settings.maxSeconds));
    }
    // Nothing is left that could still send an outcome, so waiting for the time limit would be
    // pointless.
    if (idle) return Result(ExitError, "the level's timelines ended without \"lvcom\" or \"levelfail\"");
    return std::nullopt;
}

// Loads the gameplay scene with the level in place of the player's progress, and the save and
// preferences in a throw-away folder.
std::optional<PlayResult> LevelPlayer::Run::Start() {
    // Everything that listens to the level is set up before the load begins, so that the events of
    // its first frames are not missed.
    RegisterGameTypes();
    RegisterSoundGroups(audio, catalogFile);
    auto script = ReadLevel(settings.level, catalogFile);
    if (!script.Ok()) {
        Fault(script.error);
        return Result(ExitError, script.error);
    }
    LaunchOptions launchOptions;
    launchOptions.language = settings.language;
    launchOptions.log = Engine::Log::Enabled();  // as the caller left it
    launchOptions.temporaryDataDir = true;
    launchOptions.level =
        HostedLevel{std::move(script.value), settings.checkpoint, LevelIndex(settings.level, catalogFile)};
    launch.emplace(std::move(launchOptions));
    AddListeners();
    traceScope.emplace(
        [this](std::string_view event, std::span<const TraceField> fields) { TraceTimeline(event, fields); },
        [this](std::string_view choice, const std::vector<std::string>& options) { return Choose(choice, options); },
        [this](const Quill::Timeline::ContentProblem& problem) { OnProblem(problem); });
    if (display) display->SetInputObserver([this](const Engine::ObservedInput& input) { trace.WriteInput(input); });
    // Must be taken before the load: a root that the gameplay scene adds would otherwise land on
    // the list and survive TearDown.
    for (Engine::GameObject* root : Engine::World::Current().PersistentScene().RootObjects())
        persistentBefore.emplace_back(root);
    loadStarted = Engine::Time::TimeSinceStart();
    load = scenes.LoadSceneAsync(kGameplayScene);
    if (!load) {
        Fault(fmt::format("no scene \"{}\" in {}", kGameplayScene, settings.contentRoot.string()));
        return Result(ExitError, *fault);
    }
    return std::nullopt;
}

// Sounds, log, screenshots and layout are handled before Ended, so the last frame is reported in
// full and a failed screenshot ends the run in the same pass. Taps are queued after it, just
// before the step that delivers them. The first pass runs before any frame.
PlayResult LevelPlayer::Run::Play(const std::function<void()>& step) {
    if (auto failed = Start()) return *failed;
    for (;;) {
        soundTrace.Trace(trace);
        ReadLog();
        if (started) {
            if (auto failed = screenshots.TakeDue(trace)) Fault(*failed);
            TraceLayoutProblems();
        }
        if (auto result = Ended()) return *result;
        if (started) {
            QueueTaps();
            CheckWaitingChoice();
        }
        if (step)
            step();
        else
            Engine::Host::Current().Step();
    }
}

LevelPlayer::LevelPlayer(LevelPlayerSettings settings, Engine::Display* display,
                         std::shared_ptr<Engine::IAudioBackend> speakers)
    : run(std::make_unique<Run>(std::move(settings), display, std::move(speakers))) {}

// Defined here because the header only declares Run, and unique_ptr needs the complete type to
// delete it.
LevelPlayer::~LevelPlayer() = default;

// Only sets what Ended reads on the next pass, so the current step still finishes.
void LevelPlayer::Stop(std::string reason) {
    run->stopRequested = true;
    run->stopReason = std::move(reason);
}

int32_t LevelPlayer::Checkpoint() const { return run->checkpoint; }

size_t LevelPlayer::AnswersBeforeCheckpoint() const { return run->answersBeforeCheckpoint; }

bool LevelPlayer::Started() const { return run->started; }

PlayResult LevelPlayer::Play(const std::function<void()>& step) {
    // Returns on every kind of ending, so the saves, the last screenshot and the "end" line below
    // also follow a failed run.
    PlayResult result = run->Play(step);
    // The play ends without a quit: the saves still in the background are traced before its end.
    if (GameplayScene* gameplay = run->scene.Get())
        if (GameContext* context = gameplay->Context()) context->FinishSaves();
    // A failure here overrides even a completed level's status and reason.
    if (auto failed = run->screenshots.TakeLast()) {
        // Asked for and not written: the run did not do what it was told.
        run->Fault(*failed);
        result.exitStatus = ExitError;
        result.reason = *failed;
    }
    // Written last, after the possible change above, so that the trace and the returned result
    // agree.
    run->trace.Write("end", {{"status", int64_t{result.exitStatus}}, {"reason", std::string_view(result.reason)}});
    return result;
}

}  // namespace Game::Player
