#pragma once
// The typed accessors of the generic bases (a controller's context, a presenter's parent, ...).
#include <typeinfo>

namespace Kestra::SceneManagement {

// `object` as a T: null stays null; an object of another class is a type error (std::bad_cast).
template <class T, class U>
T* TypedAs(U* object) {
    return object ? &dynamic_cast<T&>(*object) : nullptr;
}

}  // namespace Kestra::SceneManagement
