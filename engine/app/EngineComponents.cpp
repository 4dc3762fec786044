/*
 * Calls the render, skeleton and UI registration functions in turn, so one call makes their
 * components known.
 */
#include "engine/app/EngineComponents.h"

#include "engine/render/RenderComponents.h"
#include "engine/skeleton/SkeletonComponents.h"
#include "engine/ui/UiComponents.h"

namespace Engine {

void RegisterEngineComponents() {
    RegisterRenderComponents();
    RegisterSkeletonComponents();
    RegisterUiComponents();
}

}  // namespace Engine
