/*
 * Gathers the Register calls of the fitting and UI effect components in one place, so a component
 * added to this group gets its line in RegisterFittingTypes.
 */
#include "game/fitting/FittingTypes.h"

#include "game/fitting/AspectRatio.h"
#include "game/fitting/CameraFit.h"
#include "game/fitting/ParticleAutoDestruct.h"
#include "game/fitting/UIEffects.h"

namespace Game {

void RegisterFittingTypes() {
    CanvasAutoRatio::Register();
    CameraUnitAspectRatio::Register();
    CameraRatioOffset::Register();
    CameraFit::Register();
    UIFadeEffect::Register();
    UIFadeIn::Register();
    UIAutoScale::Register();
    ParticleAutoDestruct::Register();
}

}  // namespace Game
