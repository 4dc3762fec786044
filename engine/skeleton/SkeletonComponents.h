#pragma once
// Registers the skeleton components with the component registry under the names content uses:
// SkeletonAnimation ("skeleton" is the skeleton's catalogue address, "skin", "animation", "loop")
// and SkeletonRenderer (a Renderer's sorting and masking). Call once before such content is read.
namespace Engine {

void RegisterSkeletonComponents();

}  // namespace Engine
