/*
 * Reduces the screen size to a small whole-number ratio and picks a setting by comparing that
 * ratio with known shapes. Each component's calculation looks up its target on its own object,
 * logs and stops if there is none, and otherwise writes the chosen value. The two camera
 * components both write to the same CameraFit, one its sizes and the other its offset, and each
 * has it recompute at once, so neither depends on running before the other.
 */
#include "game/fitting/AspectRatio.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Screen.h"
#include "engine/ui/CanvasScaler.h"
#include "game/fitting/CameraFit.h"

#include <cmath>
#include <stdexcept>

namespace Game {

namespace {

// Past this every ratio has long reached two whole decimals; it only guards the loop.
constexpr int32_t maximumMultiple = 10000;

// `user` is only the component name for the log line; callers have to stop on null.
CameraFit* FitterOn(const Engine::GameObject& object, const char* user) {
    CameraFit* fit = object.GetComponent<CameraFit>();
    if (!fit) Engine::Log::Error("{0} on {1} has no CameraFit to set", user, object.Name());
    return fit;
}

}  // namespace

// Tries n = 1, 2, 3 and so on until ratio * n, rounded to two decimals, is a whole number. For
// 1000 x 1500 the ratio is 0.6667: n = 1 gives 0.67, n = 2 gives 1.33 and n = 3 gives 2.00, so the
// result is (2, 3). The rounding also absorbs the float error in the division.
AspectRatio AspectRatio::GetAspectRatio(int32_t width, int32_t height) {
    if (width <= 0 || height <= 0) throw std::invalid_argument("an aspect ratio needs a positive width and height");
    const float ratio = static_cast<float>(width) / static_cast<float>(height);
    int32_t n = 1;
    double twoDecimals = 0;
    for (;; ++n) {
        const float value = ratio * static_cast<float>(n);
        // nearbyint rounds halves to even.
        twoDecimals = std::nearbyint(double(value) * 100.0) / 100.0;
        if (twoDecimals == std::nearbyint(double(value)) || n == maximumMultiple) break;
    }
    // When the loop ended on a whole value the cast loses nothing; only at the cap can it cut off
    // decimals.
    return {static_cast<int32_t>(twoDecimals), n};
}

AspectRatio AspectRatio::OfScreen() { return GetAspectRatio(Engine::Screen::Width(), Engine::Screen::Height()); }

void CanvasAutoRatio::Register() { Engine::ComponentType<CanvasAutoRatio>("CanvasAutoRatio"); }

void CanvasAutoRatio::Calculate() {
    auto* scaler = Owner().GetComponent<Engine::CanvasScaler>();
    if (!scaler) {
        Engine::Log::Error("CanvasAutoRatio on {0} has no CanvasScaler to set", Owner().Name());
        return;
    }
    // Only the two 4:3 shapes get a resolution of their own. Every other ratio, landscape ones
    // included, uses 1080 x 1920.
    const AspectRatio ratio = AspectRatio::OfScreen();
    if (ratio == AspectRatio{3, 4})
        scaler->SetReferenceResolution({1536, 2048});
    else if (ratio == AspectRatio{4, 3})
        scaler->SetReferenceResolution({2048, 1536});
    else
        scaler->SetReferenceResolution({1080, 1920});
}

void CameraUnitAspectRatio::Register() {
    Engine::ComponentType<CameraUnitAspectRatio>("CameraUnitAspectRatio")
        .Field("sizeDefault", &CameraUnitAspectRatio::sizeDefault)
        .Field("size21_9", &CameraUnitAspectRatio::size21_9)
        .Field("size20_9", &CameraUnitAspectRatio::size20_9)
        .Field("size18_9", &CameraUnitAspectRatio::size18_9)
        .Field("size16_9", &CameraUnitAspectRatio::size16_9)
        .Field("size4_3", &CameraUnitAspectRatio::size4_3);
}

// The first matching shape wins, and sizeDefault stays when none matches. A 1080 x 1920 screen
// reduces to (9, 16) and so takes size16_9, while both orientations of 4:3 share size4_3.
void CameraUnitAspectRatio::CalculateCameraUnit() {
    CameraFit* fit = FitterOn(Owner(), "CameraUnitAspectRatio");
    if (!fit) return;
    const AspectRatio r = AspectRatio::OfScreen();
    float size = sizeDefault;
    if (r == AspectRatio{3, 4} || r == AspectRatio{4, 3})
        size = size4_3;
    else if (r == AspectRatio{9, 21})
        size = size21_9;
    else if (r == AspectRatio{9, 18} || float(r.x) / float(r.y) > 2)
        size = size18_9;
    else if (r == AspectRatio{9, 16})
        size = size16_9;
    else if (r == AspectRatio{9, 20})
        size = size20_9;
    // Unit size and default size are kept equal here, and the view is recomputed straight away
    // instead of waiting for the fitter's next LateUpdate.
    fit->SetUnitsSize(size);
    fit->SetDefaultSize(size);
    fit->ComputeResolution();
}

void CameraRatioOffset::Register() {
    Engine::ComponentType<CameraRatioOffset>("CameraRatioOffset")
        .Field("offset21_9", &CameraRatioOffset::offset21_9)
        .Field("offset18_9", &CameraRatioOffset::offset18_9)
        .Field("offset16_9", &CameraRatioOffset::offset16_9)
        .Field("offset4_3", &CameraRatioOffset::offset4_3);
}

void CameraRatioOffset::CalculateCameraUnitOffset() {
    CameraFit* fit = FitterOn(Owner(), "CameraRatioOffset");
    if (!fit) return;
    // Unlike the unit sizes, the offsets are keyed by the width-first forms of the wide ratios.
    const AspectRatio r = AspectRatio::OfScreen();
    // With no matching shape the offset is set to 0, replacing whatever offset the fitter was
    // authored with.
    float offset = 0;
    if (r == AspectRatio{3, 4} || r == AspectRatio{4, 3})
        offset = offset4_3;
    else if (r == AspectRatio{21, 9})
        offset = offset21_9;
    else if (r == AspectRatio{18, 9} || float(r.x) / float(r.y) > 2)
        offset = offset18_9;
    else if (r == AspectRatio{16, 9})
        offset = offset16_9;
    fit->SetOffsetUnit(offset);
    fit->ComputeResolution();
}

}  // namespace Game
