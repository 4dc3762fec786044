#include "runtime/actors/SceneActor.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/World.h"

namespace Quill::Actors {

void SceneActor::Register() {
    Engine::ComponentType<SceneActor>("SceneActor").Field("templateId", &SceneActor::templateId);
}

// Looked up on each use rather than kept: a graphic removed from the object is never called.
IGraphic* SceneActor::Graphic() const { return Owner().GetComponent<IGraphic>(); }

IAnimator* SceneActor::Animator() const { return Owner().GetComponent<IAnimator>(); }

void SceneActor::SetId(const std::string& newId) {
    id = newId;
    Owner().SetName(newId);
}

void SceneActor::Dispose() { Engine::World::Current().Destroy(Owner()); }

}  // namespace Quill::Actors
