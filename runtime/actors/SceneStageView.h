#pragma once
// A level's scenery: the stage view on a stage template's root knows the stage's named points
// (where actors stand and the camera looks) and its named map objects (props a script switches on
// and off).
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Weak.h"

#include <string>
#include <vector>

namespace Engine {
class GameObject;
}

namespace Quill::Actors {

class IStageView : public Engine::Component {
public:
    // World (x, y) of the named point; (0, 0) when the stage has none.
    virtual Engine::Vec2 GetPosition(const std::string& positionName) const = 0;
    // Toggles the named map object; unless `duration` is -1, hides it again `duration` seconds later.
    virtual void SetActiveObject(const std::string& name, float duration) = 0;
    virtual void Dispose() = 0;
    // The names GetPosition and SetActiveObject know, in their lists' order.
    virtual std::vector<std::string> PointNames() const = 0;
    virtual std::vector<std::string> MapObjectNames() const = 0;
    // Whether PointNames() has the name, without making the list: asked on every move.
    virtual bool HasPoint(const std::string& name) const;
};

class SceneStageView final : public Engine::ComponentOf<SceneStageView, IStageView> {
public:
    static void Register();

    Engine::Vec2 GetPosition(const std::string& positionName) const override;
    void SetActiveObject(const std::string& name, float duration) override;
    // Destroys the stage's scene object (at the end of the frame).
    void Dispose() override;
    std::vector<std::string> PointNames() const override { return NamesOf(points); }
    std::vector<std::string> MapObjectNames() const override { return NamesOf(mapObjects); }
    bool HasPoint(const std::string& name) const override { return FindByName(points, name) != nullptr; }

    // Authoring aid: rebuilds both lists from the stage's hierarchy (a "Points" child of the root,
    // created when missing, and the "Points" and "MapObjects" children of each child of the root),
    // then sets every point's children active or not.
    void GetAllPoints(bool enable);
    // Appends every child of `parent` (nothing when it is null).
    void GetPoints(Engine::Transform* parent);
    void GetMapObjects(Engine::Transform* parent);

    const std::vector<Engine::Weak<Engine::GameObject>>& Points() const { return points; }
    const std::vector<Engine::Weak<Engine::GameObject>>& MapObjects() const { return mapObjects; }

private:
    static Engine::GameObject* FindByName(const std::vector<Engine::Weak<Engine::GameObject>>& list,
                                          const std::string& name);
    static std::vector<std::string> NamesOf(const std::vector<Engine::Weak<Engine::GameObject>>& list);
    static Engine::Transform* FindChild(const Engine::Transform& parent, const std::string& name);

    std::vector<Engine::Weak<Engine::GameObject>> points;
    std::vector<Engine::Weak<Engine::GameObject>> mapObjects;
};

}  // namespace Quill::Actors
