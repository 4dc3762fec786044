#pragma once
// The script's handle on the spawned stage view ("view"): empty until a stage is spawned.
#include "engine/core/Weak.h"
#include "runtime/actors/SceneStageView.h"

namespace Quill::Lua::Stages {

class StageViewContainer {
public:
    Engine::Weak<Actors::IStageView> StageView;
};

}  // namespace Quill::Lua::Stages
