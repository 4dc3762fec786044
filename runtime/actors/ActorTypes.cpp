/*
 * Gathers the registration of the component and data asset classes in one call, which runs the
 * Register of each class in turn.
 */
#include "runtime/actors/ActorTypes.h"

#include "runtime/actors/ActorDatabase.h"
#include "runtime/actors/SceneActor.h"
#include "runtime/actors/SceneStageView.h"
#include "runtime/actors/SkeletalAnimator.h"
#include "runtime/actors/SkeletalGraphic.h"

namespace Quill::Actors {

void RegisterActorTypes() {
    SceneActor::Register();
    Skeletal::SkeletalGraphic::Register();
    Skeletal::SkeletalAnimator::Register();
    SceneStageView::Register();
    Lua::Actors::ActorDatabase::Register();
}

}  // namespace Quill::Actors
