/*
 * Clears, finds, creates and re-parents the children of a transform, and turns a transform within
 * the plane. The axis-facing functions share AngleTo, which gives an unsigned angle in degrees,
 * and choose the sign themselves from the side the target lies on.
 */
#include "data/extensions/TransformExtension.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace Kestra::TransformExtension {
namespace {

constexpr float DegreesPerRadian = 57.29578f;

// Walks depth first and lists a parent before its descendants; the object passed in is not tested
// itself. The walk goes on below a match too. With exact false, an empty name matches every
// descendant.
void CollectNamed(Engine::GameObject& object, std::string_view name, bool exact,
                  std::vector<Engine::GameObject*>& found) {
    for (auto& child : object.Children()) {
        const bool matches = exact ? child->Name() == name : child->Name().find(name) != std::string::npos;
        if (matches) found.push_back(child.get());
        CollectNamed(*child, name, exact, found);
    }
}

// Unsigned angle in degrees between an axis and a direction, in the plane; 0 for a zero direction.
float AngleTo(Engine::Vec2 axis, Engine::Vec2 direction) {
    // Only the direction's length is divided out below, so the axis must have length 1.
    const float length = direction.Length();
    if (length < 1e-7f) return 0;
    // Float rounding can push the quotient slightly past 1, where acos would give NaN.
    const float cosine = std::clamp((axis.x * direction.x + axis.y * direction.y) / length, -1.0f, 1.0f);
    return std::acos(cosine) * DegreesPerRadian;
}

}  // namespace

void DestroyChildren(Engine::Transform& transform, const std::function<void(Engine::GameObject&)>& despawn) {
    // Counting down keeps the remaining indices valid when despawn detaches a child. The test
    // comes before the decrement, so the unsigned index is also right for zero children.
    for (size_t i = transform.ChildCount(); i-- > 0;) despawn(transform.GetChild(i).Owner());
}

void DestroyChildren(Engine::Transform& transform, std::string_view name, bool exact) {
    // The matches are gathered before the first Destroy, so the walk never runs over a tree that
    // is being changed.
    std::vector<Engine::GameObject*> found;
    CollectNamed(transform.Owner(), name, exact, found);
    for (Engine::GameObject* object : found) Engine::Destroy(*object);
}

Engine::Transform* GetChildByName(Engine::Transform& transform, std::string_view name, bool canCreateIfNull) {
    if (Engine::Transform* child = transform.Find(name)) return child;
    if (!canCreateIfNull) return nullptr;
    Engine::Transform& created = Engine::World::Current().CreateObject(std::string(name), &transform).GetTransform();
    created.SetLocalPosition({});
    return &created;
}

void SetParentUI(Engine::Transform& transform, Engine::Transform* parent) {
    transform.SetParent(parent, true);
    // The resets must follow SetParent, because keeping the world position there rewrites the
    // local values.
    transform.SetLocalScale({1, 1, 1});
    transform.SetLocalPosition({});
}

void LookAtAxisX2D(Engine::Transform& trans, Engine::Vec3 target) {
    const Engine::Vec3 position = trans.Position();
    const float angle = AngleTo({1, 0}, (target - position).XY());
    // Positive angles turn counter-clockwise: a target straight above gives 90, one straight below
    // gives -90.
    trans.SetLocalRotation(target.y > position.y ? angle : -angle);
}

void LookAtAxisX2D(Engine::Transform& trans, const Engine::Transform& target) { LookAtAxisX2D(trans, target.Position()); }

void LookAtAxisY2D(Engine::Transform& trans, Engine::Vec3 target) {
    const Engine::Vec3 position = trans.Position();
    const float angle = AngleTo({0, 1}, (target - position).XY());
    // From +y a counter-clockwise turn leads to the left, so a target straight to the left gives
    // 90 and one to the right gives -90.
    trans.SetLocalRotation(target.x < position.x ? angle : -angle);
}

void LookAtAxisY2D(Engine::Transform& trans, const Engine::Transform& target) { LookAtAxisY2D(trans, target.Position()); }

void LookAt2D(Engine::Transform& transform, Engine::Vec3 forward) {
    // atan2 already returns a signed angle, so no side test is needed: (0, 1) gives 90 and (0, -1)
    // gives -90. The length of forward does not matter.
    transform.SetRotation(std::atan2(forward.y, forward.x) * DegreesPerRadian);
}

}  // namespace Kestra::TransformExtension
