/*
 * Finds a stage's points and map objects by name in two lists of weak references. The lists come
 * from the registered template fields or from GetAllPoints, which rebuilds them from the
 * hierarchy. Lookups and name lists skip entries whose object is gone, and an unknown name gives a
 * zero position or changes nothing.
 */
#include "runtime/actors/SceneStageView.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"

#include <algorithm>

namespace Quill::Actors {

using Engine::GameObject;
using Engine::Transform;

bool IStageView::HasPoint(const std::string& name) const {
    const std::vector<std::string> names = PointNames();
    return std::ranges::find(names, name) != names.end();
}

void SceneStageView::Register() {
    Engine::ComponentType<SceneStageView>("SceneStageView")
        .Ref("points", &SceneStageView::points)
        .Ref("mapObjects", &SceneStageView::mapObjects);
}

// Returns the first live match, so a later entry with the same name is not reached.
GameObject* SceneStageView::FindByName(const std::vector<Engine::Weak<GameObject>>& list, const std::string& name) {
    for (const Engine::Weak<GameObject>& entry : list)
        if (entry && entry->Name() == name) return entry.Get();
    return nullptr;
}

Engine::Vec2 SceneStageView::GetPosition(const std::string& positionName) const {
    GameObject* point = FindByName(points, positionName);
    return point ? point->GetTransform().Position().XY() : Engine::Vec2{};
}

void SceneStageView::SetActiveObject(const std::string& name, float duration) {
    GameObject* object = FindByName(mapObjects, name);
    if (!object) return;
    object->SetActive(!object->ActiveSelf());
    // Otherwise the object is switched off after the wait, whatever its state by then: a duration
    // of 2 on an active object hides it now and sets it inactive again 2 seconds later.
    if (duration == -1) return;
    // Captured weakly, since the object may be destroyed before the callback runs.
    Engine::Weak<GameObject> hidden = object;
    Engine::Tweens::CreateSequence().AppendInterval(duration).AppendCallback([hidden] {
        if (hidden) hidden->SetActive(false);
    });
}

std::vector<std::string> SceneStageView::NamesOf(const std::vector<Engine::Weak<GameObject>>& list) {
    std::vector<std::string> names;
    for (const Engine::Weak<GameObject>& entry : list)
        if (entry) names.push_back(entry->Name());
    return names;
}

void SceneStageView::Dispose() { Engine::World::Current().Destroy(Owner()); }

Transform* SceneStageView::FindChild(const Transform& parent, const std::string& name) {
    for (size_t i = 0; i < parent.ChildCount(); ++i)
        if (parent.GetChild(i).Owner().Name() == name) return &parent.GetChild(i);
    return nullptr;
}

void SceneStageView::GetPoints(Transform* parent) {
    if (!parent) return;
    for (size_t i = 0; i < parent->ChildCount(); ++i) points.emplace_back(&parent->GetChild(i).Owner());
}

void SceneStageView::GetMapObjects(Transform* parent) {
    if (!parent) return;
    for (size_t i = 0; i < parent->ChildCount(); ++i) mapObjects.emplace_back(&parent->GetChild(i).Owner());
}

void SceneStageView::GetAllPoints(bool enable) {
    points.clear();
    mapObjects.clear();
    Transform& root = GetTransform();
    Transform* rootPoints = FindChild(root, "Points");
    if (!rootPoints) rootPoints = &Engine::World::Current().CreateObject("Points", &root).GetTransform();
    GetPoints(rootPoints);
    // If the root holds Points [A] and Area, and Area holds Points [B] and MapObjects [Door],
    // points becomes A, B and mapObjects becomes Door. A missing group comes back null from
    // FindChild and adds nothing.
    for (size_t i = 0; i < root.ChildCount(); ++i) {
        Transform& child = root.GetChild(i);
        GetPoints(FindChild(child, "Points"));
        GetMapObjects(FindChild(child, "MapObjects"));
    }
    // Only the children of a point are switched; the point's own active state stays as it was.
    for (const Engine::Weak<GameObject>& point : points)
        if (point)
            for (const auto& child : point->Children()) child->SetActive(enable);
}

}  // namespace Quill::Actors
