#pragma once
// What a level script's characters and props offer the actions: an actor (an id on the stage, a
// root transform), its graphic (sorting, skin, masking) and, for skeletal characters, its
// animator. An actor is a component on its scene object, so the stage and scripts hold it weakly.
#include "engine/core/Component.h"
#include "engine/skeleton/SkeletonMesh.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace Quill::Actors {

// How a graphic reacts to the sprite masks of the stage.
enum class MaskMode : int32_t { None = -1, Inside = 0, Outside = 1 };

class IGraphic {
public:
    virtual ~IGraphic() = default;
    // World-space box around what the graphic draws.
    virtual Engine::Bounds RenderBounds() const = 0;
    virtual void SetSortingOrder(int order) = 0;
    virtual void SetSortingLayer(const std::string& layerName) = 0;
    virtual void ChangeSkin(const std::string& skinName) = 0;
    virtual void AllowMask(bool allow) = 0;
    // Values outside the enumeration clear the mask interaction like None.
    virtual void SetMaskMode(MaskMode mode) = 0;
    virtual void SetAlpha(float alpha) = 0;
    // The skins ChangeSkin knows; a graphic without skins names none.
    virtual std::vector<std::string> SkinNames() const { return {}; }
};

class IAnimator {
public:
    virtual ~IAnimator() = default;
    virtual void PlayAnimation(const std::string& animationName, bool loop) = 0;
    // Seconds; throws when the animation does not exist.
    virtual float GetAnimationDuration(const std::string& animationName) const = 0;
    // The animations PlayAnimation knows; an animator without a skeleton names none.
    virtual std::vector<std::string> AnimationNames() const { return {}; }
    // Whether an animation of that name is worth playing: one AnimationNames() lists, or any when it
    // lists none. Asked on every play, so without making the list where the animator can.
    virtual bool KnowsAnimation(const std::string& name) const {
        const std::vector<std::string> names = AnimationNames();
        return names.empty() || std::ranges::find(names, name) != names.end();
    }
};

class IActor : public Engine::Component {
public:
    virtual const std::string& Id() const = 0;
    // The id of the template the actor was made from.
    virtual const std::string& TemplateId() const = 0;
    virtual Engine::Transform& Transform() const = 0;
    // Null when the actor has none.
    virtual IGraphic* Graphic() const = 0;
    virtual IAnimator* Animator() const = 0;
    virtual void SetId(const std::string& id) = 0;
    virtual void Dispose() = 0;
};

}  // namespace Quill::Actors
