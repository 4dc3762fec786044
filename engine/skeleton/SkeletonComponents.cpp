/*
 * Puts the skeleton's animation and renderer classes into the component registry, so that content
 * can create them by name.
 */
#include "engine/skeleton/SkeletonComponents.h"

#include "engine/render/RendererFields.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonRenderer.h"

namespace Engine {

void RegisterSkeletonComponents() {
    SkeletonAnimation::Register();
    ComponentType<SkeletonRenderer> renderer("SkeletonRenderer");
    AddRendererFields(renderer);
}

}  // namespace Engine
