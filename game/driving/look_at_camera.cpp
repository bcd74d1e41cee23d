/*
 * Start settles which camera to face and makes the single turn when lookOnlyOnce is set; otherwise
 * Update repeats LookCam every frame, so the object follows a moving camera.
 */
#include "game/driving/look_at_camera.h"

#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "game/driving/camera_rules.h"

namespace game {

void LookAtCamera::reflect(eng::Reflect<LookAtCamera>& r) {
    r.field("lookAtCamera", &LookAtCamera::lookAtCamera)
        .field("lookOnlyOnce", &LookAtCamera::lookOnlyOnce)
        .method("LookCam", &LookAtCamera::LookCam);
}

void LookAtCamera::Start() {
    // A camera set in the content wins; the lookup runs just this once.
    if (!lookAtCamera) lookAtCamera = eng::Camera::main(scene());
    if (lookOnlyOnce) LookCam();
}

void LookAtCamera::Update() {
    if (!lookOnlyOnce) LookCam();
}

void LookAtCamera::LookCam() {
    if (!lookAtCamera) return;  // no camera in the scene: nothing to face
    transform().setRotation(lookRotation(transform().position(), lookAtCamera->transform().position()));
}

}  // namespace game
