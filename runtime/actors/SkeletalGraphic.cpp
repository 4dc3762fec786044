/*
 * Carries out sorting, skin and mask requests on the engine's skeleton renderer and on the
 * skeleton behind the animation component. Animation and Renderer look their component up on each
 * call through Part, so no raw pointer is kept between calls. Mask state has two ways in:
 * AllowMask updates the stencil fields and derives the renderer's interaction from them, while
 * SetMaskMode sets the interaction directly, so the later call decides what the renderer does.
 */
#include "runtime/actors/SkeletalGraphic.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonRenderer.h"

#include <stdexcept>

namespace Quill::Actors::Skeletal {

namespace {

// The assigned part, else the one on the same object (templates usually leave the references out).
template <class T>
T& Part(const Engine::Weak<T>& assigned, const Engine::GameObject& owner, const char* what) {
    T* part = assigned ? assigned.Get() : owner.GetComponent<T>();
    // Callers get a reference and need no null check; a misassembled object fails here, with its
    // name and the missing part in the message.
    if (!part) throw std::logic_error("SkeletalGraphic on " + owner.Name() + " has no " + what);
    return *part;
}

}  // namespace

void SkeletalGraphic::Register() {
    Engine::ComponentType<SkeletalGraphic>("SkeletalGraphic")
        .Ref("skeletonAnimation", &SkeletalGraphic::skeletonAnimation)
        .Ref("skeletonRenderer", &SkeletalGraphic::skeletonRenderer);
}

Engine::SkeletonAnimation& SkeletalGraphic::Animation() const {
    return Part(skeletonAnimation, Owner(), "SkeletonAnimation");
}

Engine::SkeletonRenderer& SkeletalGraphic::Renderer() const {
    return Part(skeletonRenderer, Owner(), "SkeletonRenderer");
}

Engine::Bounds SkeletalGraphic::RenderBounds() const { return Renderer().GetBounds(); }

void SkeletalGraphic::SetSortingOrder(int order) { Renderer().SetSortingOrder(order); }

void SkeletalGraphic::SetSortingLayer(const std::string& layerName) { Renderer().SetSortingLayerName(layerName); }

void SkeletalGraphic::ChangeSkin(const std::string& skinName) {
    Engine::Skeleton& skeleton = Animation().GetSkeleton();
    skeleton.SetSkin(skinName);
    // Must follow SetSkin: the slots take their attachments from the skin that is current at the
    // reset, so the other order would leave the old skin's in place.
    skeleton.SetSlotsToSetupPose();
}

std::vector<std::string> SkeletalGraphic::SkinNames() const {
    std::vector<std::string> names;
    for (const Engine::Skin& skin : Animation().GetSkeleton().Data().skins) names.push_back(skin.name);
    return names;
}

void SkeletalGraphic::AllowMask(bool allow) {
    if (allow) {
        stencilRef = 1;
        stencilComp = StencilComparison::Equal;
    } else {
        // The reference keeps its value, since a test that always passes does not depend on it.
        stencilComp = StencilComparison::Always;
    }
    // The engine masks per renderer: an equal test against the mask's reference is drawing inside.
    Renderer().SetMaskInteraction(stencilComp == StencilComparison::Equal ? Engine::MaskInteraction::VisibleInsideMask
                                                                          : Engine::MaskInteraction::None);
}

void SkeletalGraphic::SetMaskMode(MaskMode mode) {
    switch (mode) {
        case MaskMode::Inside:
            Renderer().SetMaskInteraction(Engine::MaskInteraction::VisibleInsideMask);
            break;
        case MaskMode::Outside:
            Renderer().SetMaskInteraction(Engine::MaskInteraction::VisibleOutsideMask);
            break;
        // Any mode other than Inside and Outside turns masking off.
        default:
            Renderer().SetMaskInteraction(Engine::MaskInteraction::None);
            break;
    }
}

}  // namespace Quill::Actors::Skeletal
