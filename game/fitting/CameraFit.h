#pragma once
// Fits the orthographic camera on its object to a number of world units across (Landscape) or
// high (Portrait), plus an offset, whatever the screen's shape; zooms by tweening that number.
// It recomputes the view every frame, so a size set by a script shows on the next frame.
#include "engine/core/Math.h"
#include "runtime/actors/Cameraman2D.h"

#include <array>
#include <cstdint>

namespace Game {

enum class Constraint : int32_t { Landscape = 0, Portrait = 1 };

enum class ViewAnchor {
    TopLeft,
    TopCenter,
    TopRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    BottomLeft,
    BottomCenter,
    BottomRight
};

class CameraFit final : public Engine::ComponentOf<CameraFit, Quill::Actors::Camera::ICameraFit> {
public:
    static void Register();

    float UnitsSize() const override { return unitsSize; }
    void SetUnitsSize(float size) override { unitsSize = size; }
    float DefaultSize() const override { return defaultSize; }
    void SetDefaultSize(float size) { defaultSize = size; }
    float OffsetUnit() const { return offsetUnit; }
    void SetOffsetUnit(float offset) { offsetUnit = offset; }
    Constraint GetConstraint() const { return constraint; }
    void SetConstraint(Constraint value) { constraint = value; }

    // Stops a zoom still running (tween id "camera_scale") and tweens the unit size linearly to
    // `size`, recomputing the view on every step.
    void DoScale(float size, float duration) override;
    // Sets the camera's orthographic size from the unit size and offset, then records the visible
    // size and the view's anchor points. A size that is not positive leaves the camera as it was.
    void ComputeResolution();

    // The visible world size and the anchors of the view, as last computed.
    float Width() const { return width; }
    float Height() const { return height; }
    Engine::Vec3 Anchor(ViewAnchor anchor) const { return anchors[static_cast<size_t>(anchor)]; }

protected:
    void Awake() override { ComputeResolution(); }
    void LateUpdate() override { ComputeResolution(); }

private:
    float unitsSize = 10;
    float defaultSize = 10;
    Constraint constraint = Constraint::Landscape;
    float offsetUnit = 0;
    float width = 0;
    float height = 0;
    std::array<Engine::Vec3, 9> anchors{};
};

}  // namespace Game
