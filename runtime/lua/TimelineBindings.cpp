/*
 * Describes to Lua what a level script may use: vectors and transforms, the stage, the camera, the
 * timeline actions and the factory that makes them. RegisterTimelineBindings teaches an
 * environment these classes, and SetLevelGlobals places one level's objects in its globals. A
 * script then asks the factory for actions, groups them and calls Execute. Members are bound
 * directly where their types suit a script; lambdas stand in where a transform must be wrapped, an
 * argument may be left out or a task is let go.
 */
#include "runtime/lua/TimelineBindings.h"

#include "engine/core/GameObject.h"
#include "engine/lua/CancellationBinding.h"
#include "engine/lua/Class.h"
#include "runtime/actors/Cameraman2D.h"
#include "runtime/actors/SceneActor.h"
#include "runtime/actors/SceneStageView.h"
#include "runtime/actors/Stage.h"
#include "runtime/actors/StageViewContainer.h"
#include "runtime/actors/IStageAssetLoader.h"
#include "runtime/timeline/ChoiceBindings.h"
#include "runtime/timeline/DialogBindings.h"
#include "runtime/timeline/TimelineFactory.h"

#include <optional>
#include <stdexcept>

namespace Quill::Lua {

using Engine::Lua::Class;
using Engine::Lua::Environment;
using Engine::Lua::MakeFunction;
using Quill::Actions::Async::BaseAsyncAction;
using Quill::Actions::Async::IAsyncAction;
using Quill::Actors::IActor;
using Quill::Actors::IStage;
using Quill::Actors::IStageView;
using Quill::Actors::SceneActor;
using Quill::Actors::SceneStageView;
using Quill::Actors::Stage;
using Quill::Actors::Camera::Cameraman2D;
using Quill::Actors::Camera::ICameraman;
using Quill::Timeline::TimelineFactory;
namespace Timeline = Quill::Timeline;
namespace ActorActions = Quill::Timeline::Actors;
namespace CameraActions = Quill::Timeline::Camera;

namespace {

// What a script may read of a transform; a transform whose object is gone is an error.
struct TransformView {
    // Held weakly, so a view that a script keeps does not hold the object, and each use can tell
    // whether the object is still there.
    Engine::Weak<Engine::GameObject> object;

    // The properties of the Lua class all read through here, so the check is made again on each
    // read, not just when the view is made.
    const Engine::Transform& Get() const {
        if (!object) throw std::runtime_error("Transform has been destroyed");
        return object->GetTransform();
    }
    static TransformView Of(const Engine::Transform& transform) { return {&transform.Owner()}; }
    // For operations that take an optional parent: nil or a destroyed object is no parent.
    static Engine::Transform* Parent(const std::optional<TransformView>& view) {
        // The first test covers a missing argument, the second a view whose object has gone; both
        // give null. Unlike Get, this does not throw.
        return view && view->object ? &view->object->GetTransform() : nullptr;
    }
};

// Each vector name is used twice: the class gives a value its fields, and the global table of the
// same name holds the New function that makes one. In a script, Vector2.New(3, 4).x is 3. A new
// vector type needs both parts.
void RegisterValues(Environment& env) {
    Class<Engine::Vec2>(env, "Vector2").Property("x", &Engine::Vec2::x).Property("y", &Engine::Vec2::y);
    Class<Engine::Vec3>(env, "Vector3")
        .Property("x", &Engine::Vec3::x)
        .Property("y", &Engine::Vec3::y)
        .Property("z", &Engine::Vec3::z);
    Engine::Lua::Table vector2 = env.NewTable();
    vector2.Set("New", MakeFunction(env, "New", [](float x, float y) { return Engine::Vec2{x, y}; }));
    env.SetGlobal("Vector2", vector2);
    Engine::Lua::Table vector3 = env.NewTable();
    vector3.Set("New", MakeFunction(env, "New", [](float x, float y, float z) { return Engine::Vec3{x, y, z}; }));
    env.SetGlobal("Vector3", vector3);
    // The properties have getters only, and the lambdas return by value. A script that changes a
    // field of the position it read changes its own copy and does not move the object.
    Class<TransformView>(env, "Transform")
        .Property("position", [](const TransformView& t) { return t.Get().Position(); })
        .Property("localPosition", [](const TransformView& t) { return t.Get().LocalPosition(); })
        .Property("localScale", [](const TransformView& t) { return t.Get().LocalScale(); })
        .Property("rotation", [](const TransformView& t) { return t.Get().Rotation(); });
}

// Interfaces are registered ahead of the classes that name them as base; keep that order when
// adding a class. SceneActor and Stage add no members of their own, so scripts use them through
// IActor and IStage.
void RegisterStage(Environment& env) {
    Class<IActor>(env, "IActor")
        .Property("Id", &IActor::Id)
        .Property("TemplateId", &IActor::TemplateId)
        .Property("Transform", [](const IActor& actor) { return TransformView::Of(actor.Transform()); })
        .Method("SetId", &IActor::SetId)
        .Method("Dispose", &IActor::Dispose);
    Class<SceneActor>(env, "SceneActor").Base<IActor>();
    // ActorIds is not bound here, so through this class a script can ask for an id but not list
    // the actors.
    Class<IStage>(env, "IStage")
        .Method("AddActor", &IStage::AddActor)
        .Method("RemoveActor", &IStage::RemoveActor)
        .Method("GetActor", &IStage::GetActor)
        .Method("HasActor", &IStage::HasActor)
        .Method("Dispose", &IStage::Dispose);
    Class<Stage>(env, "Stage").Base<IStage>();
    Class<IStageView>(env, "IStageView")
        .Method("GetPosition", &IStageView::GetPosition)
        .Method("SetActiveObject", &IStageView::SetActiveObject)
        .Method("Dispose", &IStageView::Dispose);
    Class<SceneStageView>(env, "SceneStageView")
        .Base<IStageView>()
        .Method("GetAllPoints", &SceneStageView::GetAllPoints)
        .Method("GetPoints",
                [](SceneStageView& view, std::optional<TransformView> parent) {
                    // GetPoints takes an engine transform pointer, which scripts never hold; the
                    // lambda accepts their view, or nothing, and converts it. GetMapObjects below
                    // does the same.
                    view.GetPoints(TransformView::Parent(parent));
                })
        .Method("GetMapObjects", [](SceneStageView& view, std::optional<TransformView> parent) {
            view.GetMapObjects(TransformView::Parent(parent));
        });
    // A script holds the container because the globals are set before any stage is spawned. It
    // should read StageView when it needs it: a result read before the spawn stays empty.
    Class<Quill::Lua::Stages::StageViewContainer>(env, "StageViewContainer")
        .Property("StageView", &Quill::Lua::Stages::StageViewContainer::StageView);
    // Just the interface; RegisterStageDirectorBindings adds the concrete StageAssetLoader with
    // this class as its base, which is why it has to run after these bindings.
    Class<Quill::Lua::Stages::IStageAssetLoader>(env, "IStageAssetLoader")
        .Method("RequestTemplate", &Quill::Lua::Stages::IStageAssetLoader::RequestTemplate)
        .Method("Dispose", &Quill::Lua::Stages::IStageAssetLoader::Dispose);
}

// Size is read as the property UnitSize but changed through the method SetUnitSize, and likewise
// position is read from Transform and changed through SetPosition. Cameraman2D adds nothing to the
// interface.
void RegisterCamera(Environment& env) {
    Class<ICameraman>(env, "ICameraman")
        .Property("Transform", [](const ICameraman& camera) { return TransformView::Of(camera.Transform()); })
        .Property("UnitSize", &ICameraman::UnitSize)
        .Method("FollowSingleActor", &ICameraman::FollowSingleActor)
        .Method("UnFollowActor", &ICameraman::UnFollowActor)
        .Method("SetUnitSize", &ICameraman::SetUnitSize)
        .Method("SetPosition", &ICameraman::SetPosition)
        .Method("SetHorizontalLimit", &ICameraman::SetHorizontalLimit)
        .Method("SetVerticalLimit", &ICameraman::SetVerticalLimit)
        .Method("ResetToDefaultSize", &ICameraman::ResetToDefaultSize)
        .Method("DoScaleCameraFit", &ICameraman::DoScaleCameraFit);
    Class<Cameraman2D>(env, "Cameraman2D").Base<ICameraman>();
}

// An action class: what every action offers, and nothing of its own.
template <class A>
Class<A> Action(Environment& env, const char* name) {
    Class<A> action(env, name);
    // The "template" keyword is needed because the type of action depends on A; without it the "<"
    // would be parsed as a comparison.
    action.template Base<BaseAsyncAction>();
    // Returned so that a caller can chain methods of its own, as the groups do with Add; the other
    // callers drop it.
    return action;
}

void RegisterActions(Environment& env) {
    // A script starts a timeline and never awaits it; an error it ends with goes to the log.
    Class<IAsyncAction>(env, "IAsyncAction")
        .Method("Execute",
                [](IAsyncAction& action, std::optional<Engine::CancellationToken> token) {
                    // A script may call Execute without a token and a default one is used. Such a
                    // run still ends with the level, since the tasks a script starts belong to the
                    // stage director's scope.
                    action.Execute(token.value_or(Engine::CancellationToken{})).Forget();
                })
        .Method("Dispose", &IAsyncAction::Dispose);
    Class<BaseAsyncAction>(env, "BaseAsyncAction")
        .Base<IAsyncAction>()
        .Method("WhenComplete", [](BaseAsyncAction& action, Engine::Lua::Function callback) -> BaseAsyncAction& {
            // The lambda's return type is spelled out because a deduced one would drop the
            // reference and return a copy; with it, the script can go on chaining on the same
            // action. The Lua function is captured by value and so lives as long as the stored
            // callback. It becomes unusable once the environment closes, so actions must have
            // ended by then.
            return action.WhenComplete([callback] { callback.Call(); });
        });
    // The three groups are the classes here with a method of their own: Add, through which a
    // script fills them after the factory has made them.
    Action<Quill::Actions::Async::Sequence>(env, "Sequence").Method("Add", &Quill::Actions::Async::Sequence::Add);
    Action<Quill::Actions::Async::Parallel>(env, "Parallel").Method("Add", &Quill::Actions::Async::Parallel::Add);
    Action<Timeline::WaitAny>(env, "WaitAny").Method("Add", &Timeline::WaitAny::Add);
    // From here on a class offers just the shared Execute, Dispose and WhenComplete. What an
    // action needs is given to the factory function that makes it, so a new action takes a line
    // here and a matching one in RegisterFactory.
    Action<Timeline::WaitSeconds>(env, "WaitSeconds");
    Action<Timeline::DoChangeLevelProgress>(env, "DoChangeLevelProgress");
    Action<Timeline::DoChangeLevelCurrentPoint>(env, "DoChangeLevelCurrentPoint");
    Action<Timeline::Stages::SpawnStage>(env, "SpawnStage");
    Action<Timeline::Stages::ClickToPlay>(env, "ClickToPlay");
    Action<Timeline::Stages::StopPlaying>(env, "StopPlaying");
    Action<Timeline::Flow::LevelCompleted>(env, "LevelCompleted");
    Action<Timeline::Flow::LevelFail>(env, "LevelFail");
    Action<Timeline::Flow::DoFadeIn>(env, "DoFadeIn");
    Action<Timeline::Flow::DoFadeOut>(env, "DoFadeOut");
    Action<Timeline::Flow::SetActiveMapObject>(env, "SetActiveMapObject");
    Action<Timeline::Flow::PlaySound>(env, "PlaySound");
    Action<ActorActions::SpawnActor>(env, "SpawnActor");
    Action<ActorActions::PlayAnimation>(env, "PlayAnimation");
    Action<ActorActions::MoveTo>(env, "MoveTo");
    Action<ActorActions::ChangeSkin>(env, "ChangeSkin");
    Action<ActorActions::SetSortingOrder>(env, "SetSortingOrder");
    Action<ActorActions::SetLocalScale>(env, "SetLocalScale");
    Action<ActorActions::DoScaleByTime>(env, "DoScaleByTime");
    Action<ActorActions::DoFlipFace>(env, "DoFlipFace");
    Action<ActorActions::SetMaskMode>(env, "SetMaskMode");
    Action<CameraActions::FollowSingleActor>(env, "FollowSingleActor");
    Action<CameraActions::UnFollowActor>(env, "UnFollowActor");
    Action<CameraActions::SetCameraPosition>(env, "SetCameraPosition");
    Action<CameraActions::SetHorizontalLimit>(env, "SetHorizontalLimit");
    Action<CameraActions::SetVerticalLimit>(env, "SetVerticalLimit");
    Action<CameraActions::SetUnitSize>(env, "SetUnitSize");
    Action<CameraActions::DoScale>(env, "DoScale");
    Action<CameraActions::MovingToTarget>(env, "MovingToTarget");
}

void RegisterFactory(Environment& env) {
    using F = TimelineFactory;
    using PlayAndForget = std::shared_ptr<Timeline::Flow::PlaySound> (F::*)(std::string) const;
    using PlayAndStop = std::shared_ptr<Timeline::Flow::PlaySound> (F::*)(std::string, float) const;
    // Kept in a variable, not just chained, because the choice and dialog registrations below need
    // the same handle.
    Class<F> factory(env, "TimelineFactory");
    // The names are what level scripts call, so renaming one breaks the scripts that use it. They
    // need not match the action classes one to one: MoveToNoWaitingTime has no class of that name.
    // PlaySound is overloaded, so its address alone is ambiguous and the casts pick each form:
    // PlaySound("a") fits the first, PlaySound("a", 2) the second.
    factory.Method("Sequence", &F::Sequence)
        .Method("Parallel", &F::Parallel)
        .Method("WaitAny", &F::WaitAny)
        .Method("WaitSeconds", &F::WaitSeconds)
        .Method("DoChangeLevelProgress", &F::DoChangeLevelProgress)
        .Method("DoChangeLevelCurrentPoint", &F::DoChangeLevelCurrentPoint)
        .Method("SpawnStage", &F::SpawnStage)
        .Method("ClickToPlay", &F::ClickToPlay)
        .Method("StopPlaying", &F::StopPlaying)
        .Method("LevelCompleted", &F::LevelCompleted)
        .Method("LevelFail", &F::LevelFail)
        .Method("DoFadeOut", &F::DoFadeOut)
        .Method("DoFadeIn", &F::DoFadeIn)
        .Method("SetActiveMapObject", &F::SetActiveMapObject)
        .Method("PlaySound", static_cast<PlayAndForget>(&F::PlaySound))
        .Method("PlaySound", static_cast<PlayAndStop>(&F::PlaySound))
        .Method("SpawnActor", &F::SpawnActor)
        .Method("PlayAnimation", &F::PlayAnimation)
        .Method("MoveTo", &F::MoveTo)
        .Method("MoveToNoWaitingTime", &F::MoveToNoWaitingTime)
        .Method("ChangeSkin", &F::ChangeSkin)
        .Method("SetSortingOrder", &F::SetSortingOrder)
        .Method("SetLocalScale", &F::SetLocalScale)
        .Method("DoScaleByTime", &F::DoScaleByTime)
        .Method("DoFlipFace", &F::DoFlipFace)
        .Method("SetMaskMode", &F::SetMaskMode)
        .Method("FollowSingleActor", &F::FollowSingleActor)
        .Method("UnFollowActor", &F::UnFollowActor)
        .Method("SetCameraPosition", &F::SetCameraPosition)
        .Method("SetHorizontalLimit", &F::SetHorizontalLimit)
        .Method("SetVerticalLimit", &F::SetVerticalLimit)
        .Method("SetUnitSize", &F::SetUnitSize)
        .Method("DoScale", &F::DoScale)
        .Method("MovingToTarget", &F::MovingToTarget);
    // Choice and dialog register in their own modules and receive the factory's class, so that
    // their functions can join the same timelineFactory object.
    Quill::Timeline::Choice::RegisterChoiceTimeline(env, factory);
    Quill::Timeline::Dialog::RegisterDialogTimeline(env, factory);
}

}  // namespace

// Goes from the types used to their users: the cancellation token comes before Execute, which
// takes one, the transform view before the stage and camera that return it, and the actions before
// the factory that makes them.
void RegisterTimelineBindings(Environment& env) {
    Engine::Lua::RegisterCancellation(env);
    RegisterValues(env);
    RegisterStage(env);
    RegisterCamera(env);
    RegisterActions(env);
    RegisterFactory(env);
}

}  // namespace Quill::Lua

namespace Quill::Lua {

// Call it after RegisterTimelineBindings, which describes the classes of these objects, and before
// the level script runs, since its top-level code may already read them. The global names are
// fixed by the scripts.
void SetLevelGlobals(Engine::Lua::Environment& env, const LevelGlobals& globals) {
    env.SetGlobal("stage", globals.stage);
    // The factory and the camera are made anew on each call, and this function keeps no reference
    // to either, so they live as long as Lua holds them. The stage, view and loader come from the
    // caller.
    env.SetGlobal("timelineFactory", std::make_shared<Quill::Timeline::TimelineFactory>());
    env.SetGlobal("camera", std::make_shared<Quill::Actors::Camera::Cameraman2D>());
    env.SetGlobal("view", globals.view);
    // This must be the same loader the StageDirector was given: the director waits for the
    // requests of its own loader, so templates asked for on another would not be ready when the
    // entry point runs.
    env.SetGlobal("assetLoader", globals.assetLoader);
}

}  // namespace Quill::Lua
