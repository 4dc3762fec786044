#pragma once
// What the timeline's action families share: the base of actions that act once and complete at
// once, the rounding of wait durations, the pool service that spawning actions go through, the
// check of the stage view a script passed, sounds at full volume and view templates from the
// asset catalogue.
#include "engine/assets/AssetHandle.h"
#include "engine/core/Weak.h"
#include "runtime/actions/AsyncAction.h"

#include <string>
#include <string_view>

namespace Engine {
struct Voice;
}
namespace Kestra::Pools {
class IPoolService;
}
namespace Quill::Actors {
class IStageView;
}

namespace Quill::Timeline {

// Its Execute completes before returning and raises OnComplete at once, so a Sequence starts its
// next child in the same frame. An error of Act becomes the error of Execute.
class ImmediateAction : public Actions::Async::BaseAsyncAction {
protected:
    virtual void Act() = 0;
    Engine::Task<> OnExecute(Engine::CancellationToken cancellationToken) final;
};

// Seconds as the whole milliseconds of a delay: to the nearest, halves to even.
int ToMilliseconds(float seconds);

// The registered pool service; throws std::logic_error when there is none.
Kestra::Pools::IPoolService& PoolService();

// The stage view an action was given; throws std::runtime_error naming the action when it does
// not exist (a script that built the action before the stage was spawned).
Actors::IStageView& RequireStageView(const Engine::Weak<Actors::IStageView>& stageView, std::string_view action);

// A sound at full volume; a run without an audio kit is told, not stopped.
Engine::Voice PlayAtFullVolume(const std::string& name);

// The template at `address` of the asset catalogue, held by the handle. A failed load is an
// std::runtime_error naming the address; no catalogue is an std::logic_error.
Engine::Task<Engine::AssetHandle<Engine::GameObject>> LoadTemplate(std::string address);

}  // namespace Quill::Timeline
