#pragma once
// Position, rotation and scale of a GameObject relative to its parent, with world/local
// conversion. Rotation is about z only (a 2D engine). The children themselves are owned by the
// GameObject; the Transform gives the usual hierarchy access.
#include "engine/core/Math.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace Engine {

class GameObject;

// A 2D affine map (x, y) plus an independent z offset and scale.
struct Affine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;  // x' = a x + c y + tx, y' = b x + d y + ty
    float sz = 1, tz = 0;

    Vec3 Apply(Vec3 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty, sz * p.z + tz}; }
    Vec3 ApplyVector(Vec3 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y, sz * v.z}; }
    // Half the size of the upright box that holds a mapped upright box of half size `half`.
    Vec2 ApplyExtents(Vec2 half) const {
        return {std::fabs(a) * half.x + std::fabs(c) * half.y, std::fabs(b) * half.x + std::fabs(d) * half.y};
    }
    Affine Inverse() const;
    Affine operator*(const Affine& o) const;
    static Affine Trs(Vec3 position, float degrees, Vec3 scale);
};

class Transform {
public:
    explicit Transform(GameObject& owner) : _owner(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& Owner() const { return _owner; }

    Vec3 LocalPosition() const { return _localPosition; }
    void SetLocalPosition(Vec3 position) { _localPosition = position; }
    float LocalRotation() const { return _localRotation; }  // degrees about z
    void SetLocalRotation(float degrees) { _localRotation = degrees; }
    Vec3 LocalScale() const { return _localScale; }
    void SetLocalScale(Vec3 scale) { _localScale = scale; }

    Vec3 Position() const;  // world
    void SetPosition(Vec3 world);
    float Rotation() const;  // world, degrees about z
    void SetRotation(float worldDegrees);
    Vec3 LossyScale() const;

    Affine LocalToWorld() const;
    Affine WorldToLocal() const { return LocalToWorld().Inverse(); }
    Vec3 TransformPoint(Vec3 local) const { return LocalToWorld().Apply(local); }
    Vec3 InverseTransformPoint(Vec3 world) const { return WorldToLocal().Apply(world); }

    Transform* Parent() const;
    // Re-parents the object (null: to the root of its scene). With worldPositionStays the world
    // position, rotation and scale are kept; otherwise the local values are.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    size_t ChildCount() const;
    Transform& GetChild(size_t index) const;
    size_t SiblingIndex() const;
    void SetSiblingIndex(size_t index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    // The descendant at a path of child names separated by '/', or null.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform& ancestor) const;

private:
    GameObject& _owner;
    Vec3 _localPosition{};
    float _localRotation = 0;
    Vec3 _localScale{1, 1, 1};
};

}  // namespace Engine
