#pragma once
// Data that one scene leaves for a later one: at most one memory object per memory class, kept by
// the context for the whole run.
#include <memory>
#include <type_traits>
#include <typeindex>
#include <unordered_map>

namespace Kestra::SceneManagement {

// The marker base of everything kept in the short-term memory.
class ISceneMemory {
public:
    virtual ~ISceneMemory() = default;
};

class ShortTermMemory {
public:
    // Replaces an earlier memory of the class.
    template <class T>
    void Remember(std::unique_ptr<T> memory) {
        static_assert(std::is_base_of_v<ISceneMemory, T>);
        _memoryLookup[typeid(T)] = std::move(memory);
    }

    template <class T>
    bool HasMemory() const {
        return _memoryLookup.contains(typeid(T));
    }

    // The memory of the class, or null.
    template <class T>
    T* RetrieveMemory() const {
        auto it = _memoryLookup.find(typeid(T));
        // Stored only through Remember<T>, so the entry of T holds a T.
        return it == _memoryLookup.end() ? nullptr : static_cast<T*>(it->second.get());
    }
    template <class T>
    bool RetrieveMemory(T*& memory) const {
        memory = RetrieveMemory<T>();
        return memory != nullptr;
    }

    // Removes the memory of the class; true when there was one.
    template <class T>
    bool Forget() {
        return _memoryLookup.erase(typeid(T)) > 0;
    }
    template <class T>
    bool CheckAndForget() {
        return Forget<T>();
    }

private:
    std::unordered_map<std::type_index, std::unique_ptr<ISceneMemory>> _memoryLookup;
};

}  // namespace Kestra::SceneManagement
