#pragma once
// Source-to-copy correspondence of one tree copy, so that references between objects of the copied
// tree (a view's button, a presenter's root) point into the copy rather than the template.
#include "engine/core/Weak.h"

#include <unordered_map>

namespace Engine {

class Component;

class CloneMap {
public:
    // A remapping step that a tree copy applies to every copied component after the component's
    // own RemapReferences. The component registry installs one, so that the reference fields it
    // declares for a class follow copies without code in that class.
    using ComponentRemapper = void (*)(Component&, const CloneMap&);
    static void SetComponentRemapper(ComponentRemapper remapper) { _componentRemapper = remapper; }
    static ComponentRemapper GetComponentRemapper() { return _componentRemapper; }

    void Add(const Trackable* source, Trackable* copy) { _map[source] = copy; }

    // The copy of `source`, or null when it lies outside the copied tree.
    Trackable* Find(const Trackable* source) const {
        auto it = _map.find(source);
        return it == _map.end() ? nullptr : it->second;
    }
    // Redirects a reference into the copied tree; a reference to an outside object stays as it is.
    template <class T>
    void Remap(Weak<T>& reference) const {
        if (T* source = reference.Get())
            if (Trackable* copy = Find(static_cast<const Trackable*>(source))) reference = dynamic_cast<T*>(copy);
    }

private:
    inline static ComponentRemapper _componentRemapper = nullptr;
    std::unordered_map<const Trackable*, Trackable*> _map;
};

}  // namespace Engine
