/*
 * Plays the game from a scene load to an exit status, driven by an optional script. A pass of the
 * main loop records sounds and due frames, lets the script act, checks for an end and then steps
 * the game. Choices take another path: the game asks through the trace scope while it runs, and
 * Choose answers from the same script position that Act advances. Errors from the load, the script
 * and tasks meet in Fault, which the next check for an end turns into a result.
 */
#include "game/session/GameSession.h"

#include "engine/assets/AssetCatalog.h"
#include "engine/assets/CatalogEntry.h"
#include "engine/audio/AudioKit.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/loop/Host.h"
#include "engine/app/Display.h"
#include "engine/render/Screen.h"
#include "engine/scenes/SceneManager.h"
#include "engine/tasks/UnobservedTaskErrors.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "framework/ui/BaseView.h"
#include "game/GameTypes.h"
#include "game/context/CatalogText.h"
#include "game/context/LaunchOptions.h"
#include "game/player/LevelTrace.h"
#include "game/player/RunRecording.h"
#include "game/player/TracingAudioBackend.h"
#include "runtime/timeline/TimelineTrace.h"

#include <fmt/format.h>

#include <algorithm>
#include <iostream>

namespace Game::Session {
namespace {

using Quill::Timeline::TraceField;

// The object's path from its root, names joined by '/'.
std::string PathOf(const Engine::GameObject& object) {
    // Names are put in front while walking up, so a button in VictoryView in Canvas gives
    // "Canvas/VictoryView/button". A root gives its bare name.
    std::string path = object.Name();
    for (const Engine::Transform* parent = object.GetTransform().Parent(); parent; parent = parent->Parent())
        path = parent->Owner().Name() + "/" + path;
    return path;
}

// The suffix must start at a name boundary. "View/button" matches "Canvas/View/button", where the
// character before it is '/', but not "Canvas/OldView/button", where it is 'd'. The equal-size
// test comes first because then there is no character before the suffix to read.
bool EndsWithPath(const std::string& path, const std::string& suffix) {
    if (!path.ends_with(suffix)) return false;
    return path.size() == suffix.size() || path[path.size() - suffix.size() - 1] == '/';
}

// The centre of the button in screen pixels (from the top left) when a tap there would reach it.
std::optional<Engine::Vec2> TapPointOf(Engine::Button& button) {
    if (!button.IsActiveAndEnabled() || !button.IsInteractable()) return std::nullopt;
    // A hidden view keeps its layout; its buttons are not there for the player.
    if (auto* view = button.Owner().GetComponentInParent<Kestra::UI::BaseView>(); view && !view->IsShowing())
        return std::nullopt;
    auto* rect = button.Owner().GetComponent<Engine::RectTransform>();
    Engine::EventSystem* events = Engine::EventSystem::Current();
    if (!rect || !events) return std::nullopt;
    Engine::Vec2 centre;
    for (Engine::Vec2 corner : rect->WorldCorners()) centre = centre + corner * 0.25f;
    // World y grows upwards and screen y downwards. Corners at x 100 and 300, y 200 and 260 have
    // their centre at (200, 230), which on a screen 1000 pixels high is (200, 770).
    const Engine::Vec2 screen{centre.x, static_cast<float>(Engine::Screen::Height()) - centre.y};
    Engine::Graphic* hit = events->Raycast(screen);
    // The graphic hit may be a label or icon inside the button, so the walk goes up to the nearest
    // button. If that is another button, or there is none, something covers this one and a tap
    // would not reach it.
    for (Engine::GameObject* object = hit ? &hit->Owner() : nullptr; object;
         object = object->GetTransform().Parent() ? &object->GetTransform().Parent()->Owner() : nullptr)
        if (Engine::Button* found = object->GetComponent<Engine::Button>()) {
            if (found == &button) return screen;
            return std::nullopt;
        }
    return std::nullopt;
}

LaunchOptions LaunchOptionsOf(const GameSessionSettings& settings) {
    LaunchOptions options;
    options.language = settings.language;
    options.log = settings.log;
    options.dataDir = settings.dataDir;
    return options;
}

// Several sessions may run in one process; the static's initialiser runs the registration for the
// first of them only.
void RegisterTypesOnce() {
    static const bool registered = [] {
        RegisterGameTypes();
        return true;
    }();
    (void)registered;
}

}  // namespace

// Everything one run owns or refers to. The order of the members matters: they are initialised
// from top to bottom, so settings comes before what reads it, catalog before scenes, and sounds
// before audio, whose initialiser sets it, with soundTrace after both. Destruction goes the other
// way, so the handlers that write to the trace go before the trace does.
struct GameSession::RunState {
    RunState(GameSessionSettings settings, Engine::Display* display, std::unique_ptr<Engine::IAudioBackend> speakers);
    ~RunState();
    RunState(const RunState&) = delete;
    RunState& operator=(const RunState&) = delete;

    SessionResult Run(const std::function<void()>& step);
    std::optional<SessionResult> Ended();
    void Act();
    // True when the step is done and the script may move on; false asks for another try on the
    // next pass.
    bool ActOn(const InputStep& step);
    bool Press(const std::string& path);
    std::optional<std::string> Choose(std::string_view choice, const std::vector<std::string>& options);
    void Advance();
    void Fault(std::string message);
    SessionResult Result(int status, std::string reason) const;

    GameSessionSettings settings;
    Engine::Display* display;
    std::ostream& errors;
    Player::LevelTrace trace;
    Engine::CatalogFile catalogFile;
    Engine::AssetCatalog catalog;
    Engine::SceneManager scenes{catalog};
    // Not owned: it points into the backend handed to the audio kit, and is set while `audio` is
    // being initialised.
    Player::TracingAudioBackend* sounds = nullptr;
    Engine::AudioKit audio;
    Player::SoundTracer soundTrace{*sounds};
    Player::Screenshots screenshots{{settings.screenshotEvery, settings.screenshotFolder, settings.screenshotAtEnd},
                                    display};
    LaunchScope launch;
    Engine::SceneLoadedSubscription sceneLoaded;
    std::optional<Quill::Timeline::TimelineTrace::Scope> traceScope;
    Engine::UnobservedTaskErrorHandler scriptErrors{[this](const std::string& error) { Fault("script error: " + error); }};

    std::shared_ptr<Engine::SceneLoadOperation> firstLoad;
    size_t stepIndex = 0;
    // Game time at which the current step became current; waits and the step timeout are measured
    // from it.
    double stepStarted = 0;
    bool quit = false;
    // The first error of the run; once set, the run ends at the next check.
    std::optional<std::string> fault;
};

GameSession::RunState::RunState(GameSessionSettings settingsIn, Engine::Display* displayIn,
                                std::unique_ptr<Engine::IAudioBackend> speakers)
    : settings(std::move(settingsIn)),
      display(displayIn),
      errors(settings.errors ? *settings.errors : std::cerr),
      trace(settings.trace),
      catalogFile(Engine::ReadCatalogFile(settings.contentRoot, "catalog.json")),
      catalog(Engine::CatalogSettings{.root = settings.contentRoot}),
      audio([this, &speakers] {
          // The raw pointer is taken before the backend is handed over, because soundTrace needs
          // the concrete type to reach the recorder.
          auto backend = std::make_unique<Player::TracingAudioBackend>(std::move(speakers));
          sounds = backend.get();
          return backend;
      }()),
      launch(LaunchOptionsOf(settings)) {
    // Types and sound groups are registered here, before Run loads the first scene, which may need
    // them.
    RegisterTypesOnce();
    RegisterSoundGroups(audio, catalogFile);
    sceneLoaded = scenes.OnSceneLoaded(
        [this](Engine::Scene& scene) { trace.Write("sceneLoaded", {{"scene", std::string_view(scene.Name())}}); });
    traceScope.emplace([this](std::string_view event, std::span<const TraceField> fields) { trace.Write(event, fields); },
                       [this](std::string_view choice, const std::vector<std::string>& options) {
                           return Choose(choice, options);
                       });
    if (display) display->SetInputObserver([this](const Engine::ObservedInput& input) { trace.WriteInput(input); });
}

GameSession::RunState::~RunState() {
    // The observer captures this object, and the display is not owned and can outlive the run, so
    // it must be cleared here.
    if (display) display->SetInputObserver({});
}

// Answers a choice from the script when the current step is a Choose; an empty result leaves the
// choice open, for instance for a tap. The offer is traced first without an answer, and again with
// the answer once one is picked, so an answered choice appears twice in the trace.
std::optional<std::string> GameSession::RunState::Choose(std::string_view choice,
                                                         const std::vector<std::string>& options) {
    trace.WriteChoice(choice, options, {});
    if (!settings.input || stepIndex >= settings.input->size()) return std::nullopt;
    const InputStep& step = (*settings.input)[stepIndex];
    if (step.kind != InputStep::Kind::Choose) return std::nullopt;  // waits for a tap
    if (std::find(options.begin(), options.end(), step.text) == options.end()) {
        std::string offered;
        for (const std::string& option : options) offered += (offered.empty() ? "" : ", ") + option;
        // The step is not advanced: the fault ends the run, and the message lists what was
        // offered. Options "a" and "b" are shown as "a, b".
        Fault(fmt::format("line {}: choice \"{}\" has no option \"{}\"; it offers {}", step.line, choice, step.text,
                          offered));
        return std::nullopt;
    }
    trace.WriteChoice(choice, options, step.text);
    Advance();
    return step.text;
}

// Moves the script on and restarts the clock for the next step, so the time one step took does not
// count against the next. Both values must change together.
void GameSession::RunState::Advance() {
    ++stepIndex;
    stepStarted = trace.Seconds();
}

// Several buttons can share the end of a path, for example in a hidden and a visible view, so a
// match that cannot be tapped is skipped and the search goes on. False means that none can be
// tapped now. The caller must have checked that there is a display.
bool GameSession::RunState::Press(const std::string& path) {
    for (Engine::Button* button : Engine::World::Current().FindAll<Engine::Button>()) {
        if (!EndsWithPath(PathOf(button->Owner()), path)) continue;
        std::optional<Engine::Vec2> point = TapPointOf(*button);
        if (!point) continue;
        trace.Write("press", {{"path", std::string_view(path)}, {"x", point->x}, {"y", point->y}});
        display->QueueTap(*point);
        return true;
    }
    return false;
}

bool GameSession::RunState::ActOn(const InputStep& step) {
    switch (step.kind) {
        case InputStep::Kind::Choose:
            return false;  // answered when the choice is offered
        case InputStep::Kind::Press:
            // A press has to find its target on a display, so without one it stays pending until
            // the step times out. Tap and Key below count as done even then, and are just traced.
            return display && Press(step.text);
        case InputStep::Kind::Tap:
            trace.Write("tap", {{"x", step.point.x}, {"y", step.point.y}});
            if (display) display->QueueTap(step.point);
            return true;
        case InputStep::Kind::Key:
            trace.Write("key", {{"key", Engine::KeyName(step.key)}});
            if (display) display->QueueKey(step.key);
            return true;
        case InputStep::Kind::Wait:
            // A wait of 0.5 that became current at 2.0 is done on the first pass at 2.5 or later.
            // The small tolerance keeps rounding in the summed frame times from costing an extra
            // frame.
            return trace.Seconds() + 1e-9 >= stepStarted + step.seconds;
        case InputStep::Kind::Quit:
            quit = true;
            return true;
    }
    return false;
}

// Runs as many steps as can act on this pass. Waits that are over are passed straight through to
// the next step, while a step that cannot act yet ends the pass and fails the run once it has been
// current for longer than the timeout.
void GameSession::RunState::Act() {
    if (!settings.input) return;
    while (stepIndex < settings.input->size() && !quit && !fault) {
        const InputStep& step = (*settings.input)[stepIndex];
        if (!ActOn(step)) {
            if (trace.Seconds() - stepStarted > settings.stepTimeout)
                Fault(fmt::format("line {}: \"{}\" could not act within {} seconds", step.line, step.source,
                                  settings.stepTimeout));
            return;
        }
        Advance();
        // A tap or a key lands on the next frame; the step after it waits for that frame.
        if (step.kind == InputStep::Kind::Tap || step.kind == InputStep::Kind::Key || step.kind == InputStep::Kind::Press)
            return;
    }
    // Reached when the loop runs out of steps, so an empty script quits at once. A tap as the last
    // step returns above instead, and the quit follows on the next pass, after the frame that
    // receives the tap.
    if (stepIndex >= settings.input->size()) quit = true;  // a finished script ends the run
}

// Every error is traced and printed, but the first one is kept as the reason for the end, since
// later ones are often its consequences. Nothing is thrown; the caller carries on until the next
// check in Ended.
void GameSession::RunState::Fault(std::string message) {
    trace.Write("error", {{"message", std::string_view(message)}});
    errors << "quill: " << message << "\n";
    if (!fault) fault = std::move(message);
}

SessionResult GameSession::RunState::Result(int status, std::string reason) const {
    return {status, std::move(reason), trace.Seconds(), trace.Frames()};
}

// Checks the ways a run can end, in order of priority: an error outranks a quit asked for on the
// same pass, and a quit outranks the time limit. No value means that the game goes on.
std::optional<SessionResult> GameSession::RunState::Ended() {
    if (fault) return Result(ExitError, *fault);
    Engine::Host& host = Engine::Host::Current();
    if (quit) {
        host.Quit();  // the context saves
        return Result(ExitQuit, "quit");
    }
    if (host.QuitRequested()) return Result(ExitQuit, "the window was closed");
    // A limit of 0 or less means none. With a limit of 10, the run ends on the first pass at 10
    // seconds or later, as an error.
    if (settings.maxSeconds > 0 && trace.Seconds() + 1e-9 >= settings.maxSeconds) {
        Fault(fmt::format("time limit of {} seconds reached", settings.maxSeconds));
        return Result(ExitError, *fault);
    }
    return std::nullopt;
}

// Loops until Ended gives a result. `step` replaces the host's own step when it is set, and must
// then advance the game itself, or game time stands still and waits never finish.
SessionResult GameSession::RunState::Run(const std::function<void()>& step) {
    firstLoad = scenes.LoadSceneAsync(settings.firstScene);
    if (!firstLoad) {
        Fault("no scene \"" + settings.firstScene + "\" in " + settings.contentRoot.string());
        return Result(ExitError, *fault);
    }
    for (;;) {
        // The load goes on over later frames, so its failure is looked for on every pass; the
        // fault then ends the run on the same pass.
        if (firstLoad->Failed()) Fault(firstLoad->Error());
        soundTrace.Trace(trace);
        if (auto failed = screenshots.TakeDue(trace)) Fault(*failed);
        Act();
        // Checked after the script has acted and before the game steps, so a quit or fault from
        // this pass ends the run without another frame.
        if (auto result = Ended()) return *result;
        if (step)
            step();
        else
            Engine::Host::Current().Step();
    }
}

GameSession::GameSession(GameSessionSettings settings, Engine::Display* display,
                         std::unique_ptr<Engine::IAudioBackend> speakers)
    : _run(std::make_unique<RunState>(std::move(settings), display, std::move(speakers))) {}

GameSession::~GameSession() = default;

SessionResult GameSession::Run(const std::function<void()>& step) {
    SessionResult result = _run->Run(step);
    // Picks up sounds played or stopped after the loop last traced them, so that they come before
    // the "end" event, the last one written here.
    _run->soundTrace.Trace(_run->trace);
    if (auto failed = _run->screenshots.TakeLast()) _run->Fault(*failed);
    _run->trace.Write("end", {{"status", int64_t{result.exitStatus}}, {"reason", std::string_view(result.reason)}});
    return result;
}

}  // namespace Game::Session
