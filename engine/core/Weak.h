#pragma once
// Weak references to engine objects. An object that others may outlive derives from Trackable; a
// Weak<T> to it reads as null once the object has been deleted, so "if it still exists" is a null
// check, never a dangling pointer.
#include "engine/core/BlockPool.h"

#include <cassert>
#include <memory>

namespace Engine {

class Trackable {
public:
    Trackable() = default;
    // A copy is a different object: it gets its own anchor, so weak references to the original
    // never see the copy.
    Trackable(const Trackable&) : _anchor(MakePooled<char>()) {}
    Trackable& operator=(const Trackable&) { return *this; }
    virtual ~Trackable() = default;

private:
    template <class T>
    friend class Weak;
    std::shared_ptr<char> _anchor = MakePooled<char>();
};

template <class T>
class Weak {
public:
    Weak() = default;
    Weak(std::nullptr_t) {}
    Weak(T* object) : _object(object) {
        if (object) _anchor = static_cast<const Trackable*>(object)->_anchor;
    }
    Weak(T& object) : Weak(&object) {}
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Weak(const Weak<U>& other) : Weak(other.Get()) {}

    // The object, or null when it was deleted (or never set).
    T* Get() const { return _anchor.expired() ? nullptr : _object; }
    explicit operator bool() const { return Get() != nullptr; }
    T* operator->() const {
        T* object = Get();
        assert(object && "use of a destroyed object");
        return object;
    }
    T& operator*() const { return *operator->(); }
    // True when the reference was set to an object that no longer exists.
    bool Expired() const { return _object && _anchor.expired(); }
    void Reset() { *this = Weak(); }
    // Compares identity, also of expired references.
    bool operator==(const Weak& other) const { return _object == other._object; }
    bool operator==(const T* other) const { return Get() == other; }

private:
    T* _object = nullptr;
    std::weak_ptr<char> _anchor;
};

}  // namespace Engine
