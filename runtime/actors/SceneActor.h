#pragma once
// The actor component on the root of a character's or prop's template: its graphic and animator
// are the components of those kinds on the same object.
#include "runtime/actors/IActor.h"

namespace Quill::Actors {

class SceneActor final : public Engine::ComponentOf<SceneActor, IActor> {
public:
    // Registers the component and its fields for templates.
    static void Register();

    const std::string& Id() const override { return id; }
    const std::string& TemplateId() const override { return templateId; }
    Engine::Transform& Transform() const override { return GetTransform(); }
    IGraphic* Graphic() const override;
    IAnimator* Animator() const override;
    // Also renames the actor's scene object to the id.
    void SetId(const std::string& newId) override;
    // Destroys the actor's scene object (at the end of the frame); it does not go back to a pool.
    void Dispose() override;

private:
    std::string templateId;  // authored on the template
    std::string id;
};

}  // namespace Quill::Actors
