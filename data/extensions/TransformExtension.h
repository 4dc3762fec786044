#pragma once
// Transform operations for a 2D scene: clearing and finding children, UI parenting, facing a
// point. Forms that take a target transform use its world position.
#include "engine/core/Math.h"

#include <functional>
#include <string_view>

namespace Engine {
class GameObject;
class Transform;
}  // namespace Engine

namespace Kestra::TransformExtension {

// The centre of the viewport in viewport coordinates.
inline constexpr Engine::Vec3 CenterViewportPoint{0.5f, 0.5f, 0};

// Hands every direct child, last to first, to `despawn` (the pool service's Despawn).
void DestroyChildren(Engine::Transform& transform, const std::function<void(Engine::GameObject&)>& despawn);
// Destroys (at the end of the frame) every descendant, inactive ones included, whose name equals
// `name` (exact) or contains it.
void DestroyChildren(Engine::Transform& transform, std::string_view name, bool exact);
// The child at that name or path; when missing and canCreateIfNull, a new empty child of that name
// at local position zero; otherwise null.
Engine::Transform* GetChildByName(Engine::Transform& transform, std::string_view name, bool canCreateIfNull);
// Parents under `parent` keeping the world position, then resets local scale and position.
void SetParentUI(Engine::Transform& transform, Engine::Transform* parent);

// Turns the +x axis (LookAtAxisX2D) or the +y axis (LookAtAxisY2D) toward the target, in the plane.
void LookAtAxisX2D(Engine::Transform& trans, Engine::Vec3 target);
void LookAtAxisX2D(Engine::Transform& trans, const Engine::Transform& target);
void LookAtAxisY2D(Engine::Transform& trans, Engine::Vec3 target);
void LookAtAxisY2D(Engine::Transform& trans, const Engine::Transform& target);
// World rotation pointing +x along `forward`.
void LookAt2D(Engine::Transform& transform, Engine::Vec3 forward);

}  // namespace Kestra::TransformExtension
