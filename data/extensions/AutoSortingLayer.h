#pragma once
// Depth sorting of 2D objects: a sorter sets its object's z from a height (its own, its parent's
// or another object's), so that lower objects are drawn in front. Moving sorters are refreshed
// once per frame by the scene's SortingLayerUpdater; static ones once, when enabled.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Weak.h"

#include <vector>

namespace Kestra::Utils {

class AutoSortingLayer : public Engine::ComponentOf<AutoSortingLayer> {
public:
    bool _static = false;
    float offsetZ = 0;  // world units subtracted from the followed height
    bool followParrent = false;
    Engine::Weak<Engine::GameObject> followTrans;  // whose height is followed; own when unset

    void Follow() { followParrent = true; }
    void Refresh();
    // The updater's per-frame call.
    void Tick() { Refresh(); }

protected:
    void OnEnable() override;
    void OnDisable() override;
};

// The scene's one updater. Until the scene-singleton base is available it is found as the first
// live updater of the world.
class SortingLayerUpdater : public Engine::ComponentOf<SortingLayerUpdater> {
public:
    SortingLayerUpdater() { _sorters.reserve(50); }
    // A copy starts with no sorters of its own.
    SortingLayerUpdater(const SortingLayerUpdater& other) : ComponentOf(other) { _sorters.reserve(50); }

    static SortingLayerUpdater* Instance();

    // Registers a sorter once; a second Add of the same sorter changes nothing.
    void Add(AutoSortingLayer& sorter);
    void Remove(AutoSortingLayer& sorter);
    size_t Count() const { return _sorters.size(); }

protected:
    void LateUpdate() override;

private:
    void DropDestroyed();

    std::vector<Engine::Weak<AutoSortingLayer>> _sorters;  // registration order
};

}  // namespace Kestra::Utils
