#pragma once
// The registry of a level's actors by the ids the level script gives them. The stage refers to its
// actors weakly: an actor whose scene object has gone counts as absent.
#include "engine/core/Weak.h"
#include "runtime/actors/IActor.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace Quill::Actors {

class IStage {
public:
    virtual ~IStage() = default;
    virtual void AddActor(IActor& actor) = 0;
    virtual void RemoveActor(const IActor& actor) = 0;
    // Null, with the error "Actor id not found: " + id in the log, when no actor has the id.
    virtual IActor* GetActor(const std::string& id) = 0;
    virtual bool HasActor(const std::string& id) const = 0;
    // The ids of the actors on the stage, in the order they were added.
    virtual std::vector<std::string> ActorIds() const = 0;
    virtual void Dispose() = 0;
};

class Stage final : public IStage {
public:
    Stage() { actors.reserve(5); }

    // The first actor registered under an id keeps it; a later one is ignored.
    void AddActor(IActor& actor) override;
    // Removes whatever is registered under the actor's current id; the actor is not disposed.
    void RemoveActor(const IActor& actor) override;
    IActor* GetActor(const std::string& id) override;
    bool HasActor(const std::string& id) const override;
    std::vector<std::string> ActorIds() const override;
    // Disposes every actor in the order they were added, then forgets them all.
    void Dispose() override;

private:
    void Erase(const std::string& id);

    std::unordered_map<std::string, Engine::Weak<IActor>> actors;
    std::vector<std::string> order;  // ids in the order added
};

}  // namespace Quill::Actors
