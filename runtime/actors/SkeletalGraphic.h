#pragma once
// The graphic of a skeletal character: sorting, skin and masking of the skeleton drawn by the
// skeleton renderer on the same object.
#include "engine/core/Component.h"
#include "engine/core/Weak.h"
#include "runtime/actors/IActor.h"

namespace Engine {
class SkeletonAnimation;
class SkeletonRenderer;
}  // namespace Engine

namespace Quill::Actors::Skeletal {

// Stencil comparison functions as the renderer's materials number them.
enum class StencilComparison { Equal = 3, Always = 8 };

class SkeletalGraphic final : public Engine::ComponentOf<SkeletalGraphic>, public IGraphic {
public:
    static void Register();

    Engine::Bounds RenderBounds() const override;
    void SetSortingOrder(int order) override;
    void SetSortingLayer(const std::string& layerName) override;
    // Switches the skin, then resets every slot so the new skin's attachments show at once.
    void ChangeSkin(const std::string& skinName) override;
    std::vector<std::string> SkinNames() const override;
    // Allowed: the graphic draws only where a mask wrote reference 1; otherwise it ignores masks.
    void AllowMask(bool allow) override;
    void SetMaskMode(MaskMode mode) override;
    // Skeletons keep their slot colours; there is no overall alpha to set.
    void SetAlpha(float) override {}

    // The stencil settings of the renderer's material.
    float StencilRef() const { return stencilRef; }
    StencilComparison StencilComp() const { return stencilComp; }

private:
    Engine::SkeletonAnimation& Animation() const;
    Engine::SkeletonRenderer& Renderer() const;

    Engine::Weak<Engine::SkeletonAnimation> skeletonAnimation;
    Engine::Weak<Engine::SkeletonRenderer> skeletonRenderer;
    float stencilRef = 1;
    StencilComparison stencilComp = StencilComparison::Always;
};

}  // namespace Quill::Actors::Skeletal
