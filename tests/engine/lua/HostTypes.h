/*
 * Provides the C++ side of the class binding tests. Register exposes the types to an environment;
 * scripts then build shared actions through the factory and reach actors through a stage that C++
 * owns. The two families differ in lifetime: Lua may share ownership of actions, while actors and
 * stages derive from Trackable and can die while a script still refers to them.
 */
#pragma once
// Small host classes for the binding tests: shared actions built by a factory (with a base class
// and chaining), and a weakly held stage with actors.
#include "engine/core/Weak.h"
#include "engine/lua/Class.h"
#include "engine/lua/Environment.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace Testing::LuaHost {

// The shared_from_this base allows a shared owner to be recovered from a plain reference, such as
// the one Sequence::Add returns. The virtual members let an object behind an Action pointer be
// recognised as a Sequence.
class Action : public std::enable_shared_from_this<Action> {
public:
    explicit Action(std::string name) : _name(std::move(name)) {}
    virtual ~Action() = default;
    const std::string& Name() const { return _name; }
    virtual int Weight() const { return 1; }

private:
    std::string _name;
};

class Sequence : public Action {
public:
    Sequence() : Action("Sequence") {}
    // The action must not be null, because Weight dereferences every child. Scripts that pass nil
    // are stopped by the binding before they get here.
    Sequence& Add(std::shared_ptr<Action> action) {
        children.push_back(std::move(action));
        return *this;
    }
    // Counts the leaves of the tree: a plain action weighs 1, a nested sequence the sum of its
    // children, and an empty sequence 0.
    int Weight() const override {
        int total = 0;
        for (auto& child : children) total += child->Weight();
        return total;
    }
    std::vector<std::shared_ptr<Action>> children;
};

// Records which overload ran.
struct Factory {
    std::shared_ptr<Action> Wait(double seconds) { return std::make_shared<Action>("Wait " + std::to_string(seconds)); }
    std::shared_ptr<Sequence> MakeSequence() { return std::make_shared<Sequence>(); }
    std::string PlaySound(const std::string& name) { return "play " + name; }
    std::string PlaySound(const std::string& name, float duration) {
        // The cast drops any fraction, so the script's 3 prints as "3" and not as "3.000000".
        return "play " + name + " for " + std::to_string(static_cast<int>(duration));
    }
    std::string Describe(int64_t number) { return "integer " + std::to_string(number); }
    std::string Describe(const std::string& text) { return "string " + text; }
    // Takes the base class, so passing a Sequence tests overload choice and conversion to the base
    // together.
    std::string Describe(const Action& action) { return "action " + action.Name(); }
    int Sum(int a, std::optional<int> b) { return a + b.value_or(100); }
    void Fail(const std::string& message) {
        // Freed only if the stack is unwound. The exception must therefore leave this frame as a
        // C++ exception before it is turned into a Lua error; a jump straight past the frame would
        // leak the string.
        const std::string local = "a heap-allocated string that must be freed: " + message;
        throw std::runtime_error(message);
    }
};

class Actor : public Engine::Trackable {
public:
    explicit Actor(std::string actorId) : id(std::move(actorId)) {}
    std::string id;
};

class Stage : public Engine::Trackable {
public:
    // The actors live behind unique_ptr, so their addresses stay valid when the vector grows. A
    // repeated id is accepted: GetActor then finds the earliest, while RemoveActor erases all with
    // that id.
    Actor& AddActor(const std::string& id) { return *actors.emplace_back(std::make_unique<Actor>(id)); }
    Actor* GetActor(const std::string& id) {
        for (auto& actor : actors)
            if (actor->id == id) return actor.get();
        return nullptr;
    }
    // Compares addresses, not ids, so another actor with the same id does not count.
    bool HasActor(const Actor& actor) const {
        for (auto& a : actors)
            if (a.get() == &actor) return true;
        return false;
    }
    void RemoveActor(const std::string& id) { std::erase_if(actors, [&](auto& actor) { return actor->id == id; }); }
    int Count() const { return static_cast<int>(actors.size()); }
    std::vector<std::unique_ptr<Actor>> actors;
};

inline void Register(Engine::Lua::Environment& env) {
    using namespace Engine::Lua;
    // Action is registered before Sequence, which names it as its base.
    Class<Action>(env, "Action").Property("Name", &Action::Name).Method("Weight", &Action::Weight);
    Class<Sequence>(env, "Sequence").Base<Action>().Method("Add", &Sequence::Add);
    // The casts pick one overload each, since the bare name of an overloaded method has no single
    // address. Repeating a name adds an overload to it.
    Class<Factory>(env, "Factory")
        .Method("Wait", &Factory::Wait)
        .Method("Sequence", &Factory::MakeSequence)
        .Method("PlaySound", static_cast<std::string (Factory::*)(const std::string&)>(&Factory::PlaySound))
        .Method("PlaySound", static_cast<std::string (Factory::*)(const std::string&, float)>(&Factory::PlaySound))
        .Method("Describe", static_cast<std::string (Factory::*)(int64_t)>(&Factory::Describe))
        .Method("Describe", static_cast<std::string (Factory::*)(const std::string&)>(&Factory::Describe))
        .Method("Describe", static_cast<std::string (Factory::*)(const Action&)>(&Factory::Describe))
        .Method("Sum", &Factory::Sum)
        .Method("Fail", &Factory::Fail);
    // A data member serves as a property just like the getter functions used for the other
    // classes.
    Class<Actor>(env, "Actor").Property("Id", &Actor::id);
    Class<Stage>(env, "Stage")
        .Method("AddActor", &Stage::AddActor)
        .Method("GetActor", &Stage::GetActor)
        .Method("HasActor", &Stage::HasActor)
        .Method("RemoveActor", &Stage::RemoveActor)
        .Property("Count", &Stage::Count);
}

}  // namespace Testing::LuaHost
