#pragma once
// Hands a played particle effect back to the pool service once `duration` seconds have passed
// while it was enabled.
#include "engine/core/Component.h"

namespace Game {

class ParticleAutoDestruct final : public Engine::ComponentOf<ParticleAutoDestruct> {
public:
    static void Register();

    // `duration` becomes the longest duration of the particle systems on the object and below it.
    void CalculateDuration();

    float duration = 1;  // seconds
    bool unscaledTime = false;
    float counter = 0;  // seconds counted so far

protected:
    void Update() override;
    void OnDisable() override { counter = 0; }
};

}  // namespace Game
