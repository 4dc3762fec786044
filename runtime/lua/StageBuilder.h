#pragma once
// A builder of stage views that no level uses yet: stages are spawned from templates by the level's
// own SpawnStage action.
namespace Quill::Actors {
class IStageView;
}

namespace Quill::Lua::Stages {

class StageBuilder {
public:
    virtual ~StageBuilder() = default;
    virtual Actors::IStageView* Build() = 0;
};

class SceneStageBuilder final : public StageBuilder {
public:
    Actors::IStageView* Build() override { return nullptr; }
};

}  // namespace Quill::Lua::Stages
