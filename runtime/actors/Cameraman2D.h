#pragma once
// The level script's handle on the scene camera ("camera"): follow an actor, stop, jump, keep
// within limits, zoom. All camera state lives in the scene's camera rig and the camera fitter on
// the rig's object; the cameraman only refers to them.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Weak.h"

namespace Engine {
class CameraRig2D;
class Transform;
}  // namespace Engine

namespace Quill::Actors {
class IActor;
}

namespace Quill::Actors::Camera {

// What the cameraman needs of the camera fitter: the number of world units the camera shows and
// the size to return to after temporary zooms.
class ICameraFit : public Engine::Component {
public:
    virtual float UnitsSize() const = 0;
    // Stored only; the view follows when the fitter next computes.
    virtual void SetUnitsSize(float size) = 0;
    virtual float DefaultSize() const = 0;
    // Tweens the unit size to `size` over `duration` seconds, recomputing the view on every step;
    // a zoom still running stops where it is.
    virtual void DoScale(float size, float duration) = 0;
};

class ICameraman {
public:
    virtual ~ICameraman() = default;
    virtual Engine::Transform& Transform() const = 0;
    virtual float UnitSize() const = 0;
    // Throws std::invalid_argument for a null actor, after the previous targets are dropped.
    virtual void FollowSingleActor(IActor* actor, float duration, float offsetX, float offsetY) = 0;
    virtual void UnFollowActor() = 0;
    virtual void SetUnitSize(float size) = 0;
    virtual void SetPosition(float posX, float poxY) = 0;
    // (left, right)
    virtual void SetHorizontalLimit(Engine::Vec2 limit) = 0;
    // (top, bottom)
    virtual void SetVerticalLimit(Engine::Vec2 limit) = 0;
    virtual void ResetToDefaultSize() = 0;
    virtual void DoScaleCameraFit(float size, float duration) = 0;
};

class Cameraman2D final : public ICameraman {
public:
    // Takes the current camera rig and the camera fitter on its object; throws std::logic_error
    // when either is missing.
    Cameraman2D();

    Engine::Transform& Transform() const override;
    float UnitSize() const override { return Fit().UnitsSize(); }
    void FollowSingleActor(IActor* actor, float duration, float offsetX, float offsetY) override;
    void UnFollowActor() override;
    void SetUnitSize(float size) override { Fit().SetUnitsSize(size); }
    void SetPosition(float posX, float poxY) override;
    void SetHorizontalLimit(Engine::Vec2 limit) override;
    void SetVerticalLimit(Engine::Vec2 limit) override;
    void ResetToDefaultSize() override { Fit().SetUnitsSize(Fit().DefaultSize()); }
    void DoScaleCameraFit(float size, float duration) override { Fit().DoScale(size, duration); }

private:
    // Both throw std::logic_error once the rig's object is gone.
    Engine::CameraRig2D& Rig() const;
    ICameraFit& Fit() const;

    Engine::Weak<ICameraFit> cameraFit;
    Engine::Weak<Engine::CameraRig2D> rig;
};

}  // namespace Quill::Actors::Camera
