#pragma once
// Keeps its object when the next scene replaces the current one.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace Kestra {

class Persistent : public Engine::ComponentOf<Persistent> {
protected:
    void Awake() override { Owner().SetSurvivesSceneLoads(true); }
};

}  // namespace Kestra
