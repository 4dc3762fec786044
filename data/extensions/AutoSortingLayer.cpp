/*
 * Derives an object's z from a followed height, once at enable for static sorters and every
 * LateUpdate for the rest. Those others register with the world's updater in OnEnable and leave it
 * in OnDisable. When no updater exists at enable time, the sorter stays unregistered and its z is
 * not refreshed.
 */
#include "data/extensions/AutoSortingLayer.h"

#include "engine/core/Transform.h"
#include "engine/core/World.h"

#include <algorithm>

namespace Kestra::Utils {

void AutoSortingLayer::Refresh() {
    Engine::Transform& own = GetTransform();
    // Looked up again on each refresh, so a reparented object follows its new parent and a root
    // object falls back to its own height. With a followed y of 3 and offsetZ 0.5, z becomes 2.5.
    if (followParrent) followTrans = own.Parent() ? &own.Parent()->Owner() : nullptr;
    const Engine::Transform& source = followTrans ? followTrans->GetTransform() : own;
    const Engine::Vec3 position = own.Position();
    own.SetPosition({position.x, position.y, source.Position().y - offsetZ});
}

void AutoSortingLayer::OnEnable() {
    if (_static) {
        Refresh();
    } else if (SortingLayerUpdater* updater = SortingLayerUpdater::Instance()) {
        updater->Add(*this);
    }
}

void AutoSortingLayer::OnDisable() {
    if (_static) return;
    if (SortingLayerUpdater* updater = SortingLayerUpdater::Instance()) updater->Remove(*this);
}

SortingLayerUpdater* SortingLayerUpdater::Instance() {
    return Engine::World::Exists() ? Engine::World::Current().FindFirst<SortingLayerUpdater>() : nullptr;
}

void SortingLayerUpdater::DropDestroyed() {
    // An expired entry could otherwise alias a new sorter created at the same address.
    std::erase_if(_sorters, [](const Engine::Weak<AutoSortingLayer>& s) { return !s; });
}

void SortingLayerUpdater::Add(AutoSortingLayer& sorter) {
    DropDestroyed();
    if (std::ranges::find(_sorters, &sorter) == _sorters.end()) _sorters.emplace_back(&sorter);
}

void SortingLayerUpdater::Remove(AutoSortingLayer& sorter) {
    DropDestroyed();
    std::erase(_sorters, &sorter);
}

void SortingLayerUpdater::LateUpdate() {
    // An index, unlike an iterator, stays usable if the vector grows during a Tick.
    for (size_t i = 0; i < _sorters.size(); ++i)
        if (AutoSortingLayer* sorter = _sorters[i].Get()) sorter->Tick();
}

}  // namespace Kestra::Utils
