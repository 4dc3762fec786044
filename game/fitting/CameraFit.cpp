/*
 * Turns a number of world units into an orthographic camera size and caches the visible rectangle
 * with its nine anchor points. Zooming only tweens the unit size; ComputeResolution derives
 * everything else from it, on each tween step as well as every frame.
 */
#include "game/fitting/CameraFit.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera2D.h"
#include "engine/render/Screen.h"
#include "engine/tween/Tweens.h"

namespace Game {

void CameraFit::Register() {
    Engine::ComponentType<CameraFit>("CameraFit")
        .Field("UnitsSize", &CameraFit::unitsSize)
        .Field("DefaultSize", &CameraFit::defaultSize)
        .Field("constraint", &CameraFit::constraint,
               {{"Landscape", Constraint::Landscape}, {"Portrait", Constraint::Portrait}})
        .Field("offsetUnit", &CameraFit::offsetUnit);
}

// The running zoom is killed first because two tweens would both write unitsSize. The new one
// starts from the current unitsSize, so an interrupted zoom carries on without a jump. defaultSize
// is not touched.
void CameraFit::DoScale(float size, float duration) {
    Engine::Tweens::Kill("camera_scale");
    Engine::Tweens::To(
        *this, [this] { return unitsSize; }, [this](float value) { unitsSize = value; }, size, duration,
        {.ease = Engine::Ease::Linear, .id = "camera_scale", .onUpdate = [this] { ComputeResolution(); }});
}

void CameraFit::ComputeResolution() {
    const float aspect = float(Engine::Screen::Width()) / float(Engine::Screen::Height());
    // Written as !(units > 0) so that NaN is refused as well as zero and negative sizes; width,
    // height and anchors then keep their last values.
    const float units = unitsSize + offsetUnit;
    // A script zooming to nothing must not break the camera.
    if (!(units > 0)) return;
    // With 10 units on a 1080 x 1920 screen (aspect 0.5625), Landscape gives a height of 17.78 and
    // a width of 10, Portrait a height of 10 and a width of 5.625. The camera takes half the
    // height.
    height = constraint == Constraint::Portrait ? units : units / aspect;
    width = height * aspect;
    if (auto* camera = Owner().GetComponent<Engine::Camera2D>()) camera->SetOrthographicSize(height / 2);

    // Rows run top to bottom and columns left to right, which must stay the order of ViewAnchor,
    // since Anchor() uses the enum value as the index. TopRight is row 0, column 2, so index 2.
    const Engine::Vec3 centre = GetTransform().Position();
    const float halfWidth = width / 2, halfHeight = height / 2;
    for (size_t row = 0; row < 3; ++row)
        for (size_t column = 0; column < 3; ++column)
            anchors[row * 3 + column] =
                centre + Engine::Vec3{(float(column) - 1) * halfWidth, (1 - float(row)) * halfHeight, 0};
}

}  // namespace Game
