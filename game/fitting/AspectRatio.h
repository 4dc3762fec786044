#pragma once
// The screen's shape as a small whole-number ratio, and the components that adapt the interface
// and the camera to it when their object wakes: the UI reference resolution, the camera's unit size
// and its unit offset. A later change of screen size is not followed.
#include "engine/core/Component.h"

#include <cstdint>

namespace Game {

struct AspectRatio {
    int32_t x = 0;
    int32_t y = 0;

    // The smallest multiple n of width / height that is whole to two decimals, as (that value, n):
    // 1080 x 1920 gives (9, 16), 1080 x 2160 gives (1, 2). Throws std::invalid_argument for a
    // size that is not positive.
    static AspectRatio GetAspectRatio(int32_t width, int32_t height);
    // The ratio of the current screen.
    static AspectRatio OfScreen();

    bool operator==(const AspectRatio&) const = default;
};

// Sets the UI scaler's reference resolution on its object from the screen's ratio.
class CanvasAutoRatio final : public Engine::ComponentOf<CanvasAutoRatio> {
public:
    static void Register();
    void Calculate();

protected:
    void Awake() override { Calculate(); }
};

// Sets the camera fitter's unit size and default size on its object from the screen's ratio.
class CameraUnitAspectRatio final : public Engine::ComponentOf<CameraUnitAspectRatio> {
public:
    static void Register();
    void CalculateCameraUnit();

    // World units.
    float sizeDefault = 10;
    float size21_9 = 10;
    float size20_9 = 10;
    float size18_9 = 10;
    float size16_9 = 10;
    float size4_3 = 10;

protected:
    void Awake() override { CalculateCameraUnit(); }
};

// Sets the camera fitter's unit offset on its object from the screen's ratio.
class CameraRatioOffset final : public Engine::ComponentOf<CameraRatioOffset> {
public:
    static void Register();
    void CalculateCameraUnitOffset();

    // World units.
    float offset21_9 = 0;
    float offset18_9 = 0;
    float offset16_9 = 0;
    float offset4_3 = 0;

protected:
    void Awake() override { CalculateCameraUnitOffset(); }
};

}  // namespace Game
