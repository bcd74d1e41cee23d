/*
 * Starts one of two named clips on the Animation fetched in Start; a missing one raises its error
 * when a door is requested, not at load.
 */
#include "game/driving/doorhandler.h"

#include "engine/core/engine.h"
#include "engine/ui/clip_animation.h"

namespace game {

void doorhandler::Start() { animator = gameObject().getComponent<eng::Animation>(); }

eng::Animation& doorhandler::clips() {
    if (!animator) throw eng::ContentError("doorhandler needs an Animation on its object");
    return *animator;
}

void doorhandler::OpenDoor() { clips().play("DoorOpen"); }

void doorhandler::CloseDoor() { clips().play("DoorClose"); }

}  // namespace game
