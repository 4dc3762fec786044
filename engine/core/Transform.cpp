/*
 * Computes world values from local ones on demand: the getters walk up the parent chain and
 * nothing is cached, so a changed local value needs no update of the descendants. The world
 * setters go the other way and convert through the parent's present world values. The tree itself
 * lives in the child lists of GameObject and the root lists of Scene, which are read and reordered
 * here. Edits to it raise the world's hierarchy version, so that results kept from the tree can be
 * renewed.
 */
#include "engine/core/Transform.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <algorithm>
#include <cmath>

namespace Engine {

// A point is scaled, then rotated, then moved. With position (5, 0), 90 degrees and scale 2, a is
// about 0 and b about 2, so the point (1, 0) lands near (5, 2).
Affine Affine::Trs(Vec3 position, float degrees, Vec3 scale) {
    float radians = degrees * 0.017453292f;
    float cs = std::cos(radians), sn = std::sin(radians);
    return {cs * scale.x, sn * scale.x, -sn * scale.y, cs * scale.y, position.x, position.y, scale.z, position.z};
}

// The right operand is applied first, so parent * local takes a point into the parent's space and
// from there outwards.
Affine Affine::operator*(const Affine& o) const {
    return {a * o.a + c * o.b,       b * o.a + d * o.b,       a * o.c + c * o.d,  b * o.c + d * o.d,
            a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty, sz * o.sz, sz * o.tz + tz};
}

Affine Affine::Inverse() const {
    float det = a * d - b * c;
    if (det == 0) det = 1e-12f;  // a zero scale collapses the plane; keep the numbers finite
    float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    // A zero z scale cannot be undone; every z then maps back to 0, since isz cancels the offset
    // as well.
    float isz = sz == 0 ? 0 : 1 / sz;
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty), isz, -tz * isz};
}

Affine Transform::LocalToWorld() const {
    Affine local = Affine::Trs(_localPosition, _localRotation, _localScale);
    Transform* parent = Parent();
    return parent ? parent->LocalToWorld() * local : local;
}

Vec3 Transform::Position() const {
    Transform* parent = Parent();
    return parent ? parent->TransformPoint(_localPosition) : _localPosition;
}

void Transform::SetPosition(Vec3 world) {
    Transform* parent = Parent();
    _localPosition = parent ? parent->InverseTransformPoint(world) : world;
}

float Transform::Rotation() const {
    Transform* parent = Parent();
    return parent ? parent->Rotation() + _localRotation : _localRotation;
}

void Transform::SetRotation(float worldDegrees) {
    Transform* parent = Parent();
    _localRotation = parent ? worldDegrees - parent->Rotation() : worldDegrees;
}

Vec3 Transform::LossyScale() const {
    Transform* parent = Parent();
    return parent ? Vec3::Scale(parent->LossyScale(), _localScale) : _localScale;
}

Transform* Transform::Parent() const {
    GameObject* parent = _owner.Parent();
    return parent ? &parent->GetTransform() : nullptr;
}

namespace {
float SafeDivide(float a, float b) { return b == 0 ? 0 : a / b; }

void HierarchyChanged(World* world) {
    if (world) world->HierarchyChanged();
}
}  // namespace

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == Parent()) return;
    // IsChildOf walks up from the new parent. A hit would close the tree into a loop, and the
    // recursive getters would never end.
    if (parent && (parent == this || parent->IsChildOf(*this))) {
        Log::Error("Cannot parent {0} under its own descendant {1}", _owner.Name(), parent->Owner().Name());
        return;
    }
    if (!_owner.Parent() && !_owner.InScene()) {
        Log::Error("Cannot re-parent {0}: it is a detached template, owned outside every scene", _owner.Name());
        return;
    }
    // The world values must be read before Detach, while the old parent chain still yields them.
    Vec3 worldPosition = Position();
    float worldRotation = Rotation();
    Vec3 worldScale = LossyScale();
    Scene* scene = _owner.RootScene();
    World* from = scene ? &scene->GetWorld() : nullptr;

    std::unique_ptr<GameObject> self = _owner.Detach();
    if (parent) {
        parent->_owner.AdoptChild(std::move(self), parent->ChildCount());
    } else {
        // A child of a detached template has no scene to return to, so it goes to the current
        // world's active scene.
        Scene& target = scene ? *scene : World::Current().ActiveScene();
        target.AdoptRoot(std::move(self));
    }
    if (worldPositionStays) {
        SetPosition(worldPosition);
        SetRotation(worldRotation);
        // The local scale is the world scale divided by the new parent's: 6 under a parent of 2
        // becomes 3. An axis on which the parent is 0 gets 0.
        Vec3 parentScale = parent ? parent->LossyScale() : Vec3{1, 1, 1};
        _localScale = {SafeDivide(worldScale.x, parentScale.x), SafeDivide(worldScale.y, parentScale.y),
                       SafeDivide(worldScale.z, parentScale.z)};
    }
    World* to = _owner.GetWorld();
    HierarchyChanged(to);
    // Crossing worlds changes both versions, and the components are registered with the new world
    // before the active state is refreshed.
    if (from != to) {
        HierarchyChanged(from);
        if (to) to->RegisterTree(_owner);
    }
    _owner.RefreshActiveInHierarchy();
}

size_t Transform::ChildCount() const { return _owner._children.size(); }

Transform& Transform::GetChild(size_t index) const { return _owner._children.at(index)->GetTransform(); }

namespace {
template <class List>
size_t IndexIn(const List& list, const GameObject* object) {
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == object; });
    return static_cast<size_t>(it - list.begin());
}

template <class List>
void MoveTo(List& list, size_t from, size_t to) {
    // `to` is the final index, clamped to the last one: moving A in [A, B, C] to 9 gives 2, which
    // is the end of [B, C] after the erase. The list must not be empty, or size() - 1 would wrap
    // around.
    to = std::min(to, list.size() - 1);
    auto item = std::move(list[from]);
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(from));
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(to), std::move(item));
}
}  // namespace

size_t Transform::SiblingIndex() const {
    if (GameObject* parent = _owner.Parent()) return IndexIn(parent->_children, &_owner);
    if (Scene* scene = _owner._scene) return IndexIn(scene->_roots, &_owner);
    return 0;
}

void Transform::SetSiblingIndex(size_t index) {
    HierarchyChanged(_owner.GetWorld());
    if (GameObject* parent = _owner.Parent())
        MoveTo(parent->_children, SiblingIndex(), index);
    else if (Scene* scene = _owner._scene)
        MoveTo(scene->_roots, SiblingIndex(), index);
}

void Transform::SetAsLastSibling() { SetSiblingIndex(SIZE_MAX); }

// Each pass takes one name and looks at direct children only: "Arm/Hand" finds Arm, then Hand
// inside it. An empty path gives this transform. Among children of the same name the first is
// followed, with no return to the others.
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view name = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        const Transform* next = nullptr;
        for (auto& child : current->_owner._children)
            if (child->Name() == name) {
                next = &child->GetTransform();
                break;
            }
        if (!next) return nullptr;
        current = next;
    }
    return const_cast<Transform*>(current);
}

// The walk starts at this transform, so it counts as a child of itself.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->Parent())
        if (t == &ancestor) return true;
    return false;
}

}  // namespace Engine
