/*
 * Turns script calls into calls on the scene's camera rig and camera fitter, both held weakly. The
 * constructor requires the two, and later calls go through Rig or Fit, which check again that the
 * part still exists. Following unblocks the rig's smooth follow, while unfollowing or setting a
 * position blocks it.
 */
#include "runtime/actors/Cameraman2D.h"

#include "engine/camera/CameraRig2D.h"
#include "engine/core/GameObject.h"
#include "runtime/actors/IActor.h"

#include <stdexcept>

namespace Quill::Actors::Camera {

namespace {

template <class T>
T& Alive(const Engine::Weak<T>& part) {
    if (!part) throw std::logic_error("The camera rig of the cameraman has been destroyed");
    return *part;
}

}  // namespace

Cameraman2D::Cameraman2D() : rig(Engine::CameraRig2D::Current()) {
    if (!rig) throw std::logic_error("A Cameraman2D needs a camera rig in the scene");
    // Set in the body because cameraFit is declared before rig: in the initializer list it would
    // be initialized while rig is still unset.
    cameraFit = rig->Owner().GetComponent<ICameraFit>();
    if (!cameraFit) throw std::logic_error("The camera rig on " + rig->Owner().Name() + " has no camera fitter");
}

Engine::CameraRig2D& Cameraman2D::Rig() const { return Alive(rig); }

ICameraFit& Cameraman2D::Fit() const { return Alive(cameraFit); }

Engine::Transform& Cameraman2D::Transform() const { return Rig().GetTransform(); }

void Cameraman2D::FollowSingleActor(IActor* actor, float duration, float offsetX, float offsetY) {
    Engine::CameraRig2D& camera = Rig();
    camera.SetBlockSmoothFollow(false);
    camera.RemoveAllCameraTargets();
    if (!actor) throw std::invalid_argument("FollowSingleActor needs an actor to follow");
    camera.AddCameraTarget(
        actor->Transform(),
        {.horizontalInfluence = 1, .verticalInfluence = 1, .duration = duration, .offset = {offsetX, offsetY}});
}

void Cameraman2D::UnFollowActor() {
    Engine::CameraRig2D& camera = Rig();
    camera.SetBlockSmoothFollow(true);
    camera.RemoveAllCameraTargets();
}

void Cameraman2D::SetPosition(float posX, float poxY) {
    Engine::CameraRig2D& camera = Rig();
    // Unlike UnFollowActor, this keeps the camera targets and only blocks the smooth follow.
    camera.SetBlockSmoothFollow(true);
    Engine::Transform& transform = camera.GetTransform();
    // Depth is kept: SetPosition(3, 4) with the camera at z -10 gives (3, 4, -10).
    transform.SetPosition({posX, poxY, transform.Position().z});
}

void Cameraman2D::SetHorizontalLimit(Engine::Vec2 limit) { Rig().SetHorizontalLimit(limit); }

void Cameraman2D::SetVerticalLimit(Engine::Vec2 limit) { Rig().SetVerticalLimit(limit); }

}  // namespace Quill::Actors::Camera
