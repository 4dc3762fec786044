#pragma once
// A level's surroundings for the choice and speech-bubble actions: a phone-shaped display without
// pixels (monospaced text: half an em a code point, lines 1.2 em apart), the game's content
// catalogue with the real view templates and icons, a pool service, an audio kit that records,
// a localization service over a few texts, and a script environment with the game's bindings and
// the global "timelineFactory".
#include "framework/localization/ILocalizationService.h"
#include "engine/assets/AssetCatalog.h"
#include "engine/audio/AudioKit.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/lua/Class.h"
#include "engine/lua/Environment.h"
#include "engine/app/Display.h"
#include "engine/tasks/Waits.h"
#include "engine/ui/UiComponents.h"
#include "framework/services/InternalPoolService.h"
#include "runtime/lua/TimelineBindings.h"
#include "runtime/timeline/ChoiceView.h"
#include "runtime/timeline/DialogView.h"
#include "runtime/timeline/TimelineFactory.h"
#include "tests/common/EngineFixture.h"
#include "tests/common/UiTesting.h"

#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace Testing {

// Texts by id in English; a missing id gets the placeholder the game's service gives.
class FakeLocalizationService final : public Kestra::Localization::ILocalizationService {
public:
    using SystemLanguage = Kestra::Localization::SystemLanguage;

    SystemLanguage CurrentLanguage() const override { return SystemLanguage::English; }
    void Register(Kestra::Localization::ILocalizable&) override {}
    void Unregister(Kestra::Localization::ILocalizable&) override {}
    void SetLanguage(SystemLanguage) override {}
    bool SupportLanguage(SystemLanguage language) const override { return language == SystemLanguage::English; }
    void ApplyCurrentLanguage() override {}
    std::string GetLocalizedString(std::string_view id) const override {
        auto text = texts.find(std::string(id));
        return text != texts.end() ? text->second : "Missing " + std::string(id) + " English";
    }
    std::string GetLocalizedString(std::string_view id, const Kestra::Localization::FormatParameters&) const override {
        return GetLocalizedString(id);
    }
    void ClearListeners() override {}
    std::vector<std::string> TextIds() const override { return {}; }

    std::map<std::string, std::string> texts;
};

// An option's timeline: notes that it ran, and completes once released.
class Probe final : public Quill::Actions::Async::BaseAsyncAction {
public:
    Probe(std::string probeName, std::vector<std::string>& sharedRuns) : name(std::move(probeName)), runs(sharedRuns) {}

    bool released = true;
    bool fails = false;

protected:
    Engine::Task<> OnExecute(Engine::CancellationToken token) override {
        runs.push_back(name);
        if (fails) throw std::runtime_error(name + " failed");
        co_await Engine::WaitUntil([this] { return released; }, token);
    }

private:
    std::string name;
    std::vector<std::string>& runs;
};

class ChoiceDialogFixture : public EngineFixture {
protected:
    Kestra::Services::ServiceRegistration poolService;
    Kestra::Services::ServiceRegistration localizationService;

    ChoiceDialogFixture() {
        RegisterScripting();
        Engine::RegisterUiComponents();
        Quill::Timeline::Views::ChoiceView::Register();
        Quill::Timeline::Views::ShowDialogView::Register();
        poolService = Kestra::Services::ServiceLocator::Scoped<Kestra::Pools::IPoolService>(
            std::make_unique<Kestra::Pools::InternalPoolService>());
        auto service = std::make_unique<FakeLocalizationService>();
        texts = &service->texts;
        localizationService = Kestra::Services::ServiceLocator::Scoped<Kestra::Localization::ILocalizationService>(std::move(service));
        audio.RegisterGroupsFromJson(R"({ "Think": { "clips": [ { "tone": [ { "freq": 440, "ms": 50 } ] } ] } })", ".",
                                     "test sounds");
    }

    // The game's script bindings, and probe(name), which makes a Probe that notes its runs in
    // `runs`.
    void RegisterScripting() {
        Quill::Lua::RegisterTimelineBindings(lua);
        Engine::Lua::Class<Probe>(lua, "Probe").Base<Quill::Actions::Async::BaseAsyncAction>();
        lua.SetGlobal("timelineFactory", std::make_shared<Quill::Timeline::TimelineFactory>());
        lua.SetGlobal("probe",
                      Engine::Lua::MakeFunction(lua, "probe", [this](std::string name) { return MakeProbe(name); }));
    }

    std::shared_ptr<Probe> MakeProbe(const std::string& name) {
        return probes[name] = std::make_shared<Probe>(name, runs);
    }

    void RunScript(std::string_view code) { lua.Run(code, "Level"); }
    // Whether the script's global `done` is true (scripts set it when their timeline completes).
    bool Done() const {
        Engine::Lua::Value done = lua.GetGlobal("done");
        return done.GetKind() == Engine::Lua::Value::Kind::Boolean && done.AsBoolean();
    }

    // Steps until `found` gives something (at most a second of frames) and returns it.
    template <class F>
    auto StepUntilFound(F found) {
        host.StepUntil([&] { return found() != nullptr; }, 60);
        return found();
    }

    Engine::Display display{host, PhoneDisplay()};
    Engine::AssetCatalog catalog{{.root = "content"}};
    std::unique_ptr<Engine::RecordingAudioBackend> backend = std::make_unique<Engine::RecordingAudioBackend>();
    Engine::RecordingAudioBackend& recorder = *backend;
    Engine::AudioKit audio{std::move(backend)};
    std::map<std::string, std::string>* texts = nullptr;

    Engine::Lua::Environment lua;
    std::vector<std::string> runs;
    std::map<std::string, std::shared_ptr<Probe>> probes;
};

}  // namespace Testing
