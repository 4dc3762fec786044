/*
 * Builds its world in two stages. Member initialisers create the audio kit, the parsed skeleton,
 * an empty stage and loader, and the camera with its rig and fitter. The constructor then
 * registers the component types, resets the messenger, installs the pool service and fills the
 * loader with the two templates. Tests take copies of those templates into the scene, either
 * directly or through AddActor, which also enters the actor on the stage.
 */
#pragma once
// A level's surroundings for the stage, actor and timeline tests: a pool service, an audio kit that
// records, a stage with an asset loader holding a skeletal hero template and a stage template
// (points "Left" (-3, 1) and "Right" (4, 2); map objects "Door", shown, and "Lamp", hidden), and
// a camera rig with a recording camera fitter.
#include "engine/assets/ObjectReader.h"
#include "engine/audio/AudioKit.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/camera/CameraRig2D.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonJson.h"
#include "engine/skeleton/SkeletonRenderer.h"
#include "framework/services/InternalPoolService.h"
#include "framework/services/Messenger.h"
#include "runtime/actors/ActorTypes.h"
#include "runtime/actors/Cameraman2D.h"
#include "runtime/actors/SceneActor.h"
#include "runtime/actors/SkeletalAnimator.h"
#include "runtime/actors/SkeletalGraphic.h"
#include "runtime/actors/Stage.h"
#include "runtime/actors/StageViewContainer.h"
#include "runtime/actors/IStageAssetLoader.h"
#include "tests/common/EngineFixture.h"

#include <map>
#include <memory>
#include <stdexcept>
#include <string>

namespace Testing {

// Two skins that differ in the body's attachment, and two animations of known length.
inline constexpr const char* heroSkeleton = R"({
  "bones": [ { "name": "root" }, { "name": "body", "parent": "root", "y": 1 } ],
  "slots": [ { "name": "body", "bone": "body", "attachment": "shape" } ],
  "skins": {
    "default": { "body": { "shape": { "type": "rectangle", "width": 1, "height": 2 } } },
    "wide": { "body": { "shape": { "type": "rectangle", "width": 3, "height": 2 } } }
  },
  "animations": {
    "idle": { "bones": { "body": { "rotate": [ { "time": 0, "value": 0 }, { "time": 1.5, "value": 10 } ] } } },
    "walk": { "bones": { "body": { "translate": [ { "time": 0 }, { "time": 0.5, "x": 1 } ] } } }
  }
})";

// The points and map objects are given as paths starting at the root's name, so renaming a node
// means changing its path here too. The SceneStageView type must be registered before this text is
// read.
inline constexpr const char* stageTemplate = R"({
  "name": "Forest",
  "components": [ { "type": "SceneStageView", "fields": {
    "points": ["Forest/Scenery/Points/Left", "Forest/Scenery/Points/Right"],
    "mapObjects": ["Forest/Scenery/MapObjects/Door", "Forest/Scenery/MapObjects/Lamp"] } } ],
  "children": [ { "name": "Scenery", "children": [
    { "name": "Points", "children": [
      { "name": "Left", "transform": { "position": [-3, 1, 0] } },
      { "name": "Right", "transform": { "position": [4, 2, 0] } } ] },
    { "name": "MapObjects", "children": [ { "name": "Door" }, { "name": "Lamp", "active": false } ] } ] } ]
})";

// Templates by id, as the level's asset loader holds them once loaded.
class FakeStageAssetLoader final : public Quill::Lua::Stages::IStageAssetLoader {
public:
    void RequestTemplate(const std::string&) override {}
    // Requests are ignored and this finishes at once, since the fixture puts the templates into
    // the map itself.
    Engine::Task<> ProcessRequests() override { return Engine::CompletedTask(); }
    // An unknown id throws std::out_of_range. The reference points into the map's owned object and
    // is valid until Dispose or a replacement of that entry.
    const Engine::GameObject& GetTemplate(const std::string& id) const override { return *templates.at(id); }
    // The ids come out in ascending order because std::map keeps its keys sorted.
    std::vector<std::string> TemplateIds() const override {
        std::vector<std::string> ids;
        for (const auto& [id, root] : templates) ids.push_back(id);
        return ids;
    }
    void Dispose() override { templates.clear(); }

    std::map<std::string, std::unique_ptr<Engine::GameObject>> templates;
};

// Records what the cameraman asks of the fitter.
class FakeCameraFit final : public Engine::ComponentOf<FakeCameraFit, Quill::Actors::Camera::ICameraFit> {
public:
    float UnitsSize() const override { return unitsSize; }
    void SetUnitsSize(float size) override { unitsSize = size; }
    float DefaultSize() const override { return defaultSize; }
    // Only notes the request: UnitsSize keeps returning the earlier size, so a test has to look at
    // the two recorded values.
    void DoScale(float size, float duration) override {
        lastScaleSize = size;
        lastScaleDuration = duration;
    }

    // Differs from the default size below so that a reset to the default is visible as a change
    // from 10 to 12.
    float unitsSize = 10;
    float defaultSize = 12;
    float lastScaleSize = 0;
    float lastScaleDuration = 0;
};

class StageFixture : public EngineFixture {
protected:
    Kestra::Services::ServiceRegistration poolService;  // first in, so it outlives the fixture's objects

    StageFixture() {
        // Must come before ReadTemplate below, because the stage text names a component type that
        // the engine has to know.
        Quill::Actors::RegisterActorTypes();
        // The messenger is reached through static calls and shared between tests, so it is reset
        // here as well as in the destructor, whatever ran before.
        Kestra::EventSystem::Messenger::Cleanup(true);
        poolService = Kestra::Services::ServiceLocator::Scoped<Kestra::Pools::IPoolService>(
            std::make_unique<Kestra::Pools::InternalPoolService>());
        // Two groups that differ clearly in length, 50 ms for "Success" and 5 s for "Rain", so one
        // ends quickly while the other can still be playing.
        audio.RegisterGroupsFromJson(R"({ "Success": { "clips": [ { "tone": [ { "freq": 660, "ms": 50 } ] } ] },
                                          "Rain": { "clips": [ { "tone": [ { "freq": 220, "ms": 5000 } ] } ] } })",
                                     ".", "test sounds");
        loader->templates["Hero"] = HeroTemplate();
        auto stageRead = Engine::ReadTemplate(stageTemplate, "Forest.json");
        // Stops the fixture with the parser's message instead of storing an empty template that
        // would fail later in some unrelated test.
        if (!stageRead.Ok()) throw std::runtime_error(stageRead.error);
        loader->templates["Forest"] = std::move(stageRead.value);
        // The depth of -10 is relied on by the camera tests, which expect it to survive a change
        // of position.
        cameraObject.GetTransform().SetPosition({0, 0, -10});
    }
    ~StageFixture() override { Kestra::EventSystem::Messenger::Cleanup(true); }

    // Builds the hero detached from the scene, to serve purely as a source for copies.
    // SkeletalGraphic needs the SkeletonRenderer on the same object, and heroData must already be
    // parsed, which holds because members are initialised before the constructor body calls this.
    std::unique_ptr<Engine::GameObject> HeroTemplate() {
        auto hero = Engine::GameObject::CreateDetached("Hero");
        hero->AddComponent<Quill::Actors::SceneActor>();
        hero->AddComponent<Engine::SkeletonAnimation>(
            Engine::SkeletonAnimationSettings{.data = heroData, .animation = "idle"});
        hero->AddComponent<Engine::SkeletonRenderer>();
        hero->AddComponent<Quill::Actors::Skeletal::SkeletalGraphic>();
        hero->AddComponent<Quill::Actors::Skeletal::SkeletalAnimator>();
        return hero;
    }

    // A hero copy in the scene registered on the stage under `id`.
    Quill::Actors::SceneActor& AddActor(const std::string& id, Engine::Vec3 position = {}) {
        // The template stays with the loader; the copy belongs to the world, so the returned actor
        // is valid only while its object exists there.
        Engine::GameObject& copy = world().Instantiate(GetTemplate("Hero"));
        copy.GetTransform().SetPosition(position);
        auto& actor = *copy.GetComponent<Quill::Actors::SceneActor>();
        // Set before AddActor so that the stage receives the actor with its id already in place.
        actor.SetId(id);
        stage->AddActor(actor);
        return actor;
    }
    const Engine::GameObject& GetTemplate(const std::string& id) const { return loader->GetTemplate(id); }

    std::unique_ptr<Engine::RecordingAudioBackend> backend = std::make_unique<Engine::RecordingAudioBackend>();
    // Bound before the next line moves the backend into the audio kit. Moving a unique_ptr does
    // not move the object it owns, so this reference stays valid while the kit keeps the backend,
    // whereas the backend member itself is null afterwards. These three declarations must keep
    // their order.
    Engine::RecordingAudioBackend& recorder = *backend;
    Engine::AudioKit audio{std::move(backend)};
    std::shared_ptr<const Engine::SkeletonData> heroData = Engine::ParseSkeletonJson(heroSkeleton, "hero").data;
    std::shared_ptr<Quill::Actors::Stage> stage = std::make_shared<Quill::Actors::Stage>();
    std::shared_ptr<FakeStageAssetLoader> loader = std::make_shared<FakeStageAssetLoader>();
    std::shared_ptr<Quill::Lua::Stages::StageViewContainer> view =
        std::make_shared<Quill::Lua::Stages::StageViewContainer>();

    // The world owns the object; this and the two component references below dangle once a test
    // destroys it.
    Engine::GameObject& cameraObject = world().CreateObject("Camera");
    // Fast enough to settle on its target within a few frames.
    Engine::CameraRig2D& rig = cameraObject.AddComponent<Engine::CameraRig2D>(Engine::CameraRig2DSettings{{600, 600}});
    FakeCameraFit& fit = cameraObject.AddComponent<FakeCameraFit>();
};

}  // namespace Testing
