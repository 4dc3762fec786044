#pragma once
// Null objects for absent collaborators: a graphic and an animator that do nothing, and a stand-by
// actor that owns an empty scene object and nothing else.
#include "runtime/actors/IActor.h"

namespace Quill::Actors {

class NullGraphic final : public IGraphic {
public:
    static NullGraphic& Instance();

    Engine::Bounds RenderBounds() const override { return {}; }
    void SetSortingOrder(int) override {}
    void SetSortingLayer(const std::string&) override {}
    void ChangeSkin(const std::string&) override {}
    void AllowMask(bool) override {}
    void SetMaskMode(MaskMode) override {}
    void SetAlpha(float) override {}
};

class NullAnimator final : public IAnimator {
public:
    static NullAnimator& Instance();

    void PlayAnimation(const std::string&, bool) override {}
    float GetAnimationDuration(const std::string&) const override { return 0; }
};

class DumbActor final : public Engine::ComponentOf<DumbActor, IActor> {
public:
    // Made on first use in the current world, on an empty object named "DumbActor" that survives
    // scene loads; made again when a world ended with the previous one.
    static DumbActor& Instance();

    const std::string& Id() const override;
    const std::string& TemplateId() const override { return Id(); }
    Engine::Transform& Transform() const override { return GetTransform(); }
    IGraphic* Graphic() const override { return &NullGraphic::Instance(); }
    IAnimator* Animator() const override { return &NullAnimator::Instance(); }
    void SetId(const std::string&) override {}
    void Dispose() override {}
};

}  // namespace Quill::Actors
