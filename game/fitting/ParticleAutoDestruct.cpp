/*
 * Adds up frame time while the component is enabled and despawns its object through the pool
 * service when the total reaches `duration`. The count returns to zero both before the despawn and
 * on disable, so a reused object starts a full new run.
 */
#include "game/fitting/ParticleAutoDestruct.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/time/Time.h"
#include "engine/render/ParticleSystem.h"
#include "framework/services/IPoolService.h"
#include "runtime/timeline/ImmediateAction.h"

#include <algorithm>

namespace Game {

void ParticleAutoDestruct::Register() {
    Engine::ComponentType<ParticleAutoDestruct>("ParticleAutoDestruct")
        .Field("duration", &ParticleAutoDestruct::duration)
        .Field("unscaledTime", &ParticleAutoDestruct::unscaledTime);
}

// Systems of 0.5 and 2 seconds give 2. With no particle system at all the duration becomes 0, and
// the next Update despawns the object.
void ParticleAutoDestruct::CalculateDuration() {
    float longest = 0;
    for (const Engine::ParticleSystem* system : Owner().GetComponentsInChildren<Engine::ParticleSystem>(true))
        longest = std::max(longest, system->Duration());
    duration = longest;
}

void ParticleAutoDestruct::Update() {
    counter += unscaledTime ? Engine::Time::UnscaledDeltaTime() : Engine::Time::DeltaTime();
    if (counter < duration) return;
    // Reset before the despawn, so the count is already clean whatever the pool does with the
    // object.
    counter = 0;
    Quill::Timeline::PoolService().Despawn(Owner());
}

}  // namespace Game
