/*
 * Start keeps the scene's mission, and an entry is passed on to it only when this marker is the
 * current one of the list its tag names.
 */
#include "game/driving/mission_point.h"

#include "engine/core/engine.h"
#include "engine/physics/collider.h"
#include "game/driving/driver_pickup_handler.h"
#include "game/driving/player_extra_task_handler.h"

namespace game {

void MissionPoint::Start() { mission_ = scene().findObjectOfType<DriverPickupHandler>(); }

void MissionPoint::OnTriggerEnter(eng::Collider& other) {
    // The player is recognised by its component, so other bodies entering change nothing.
    if (!mission_ || !other.gameObject().getComponent<PlayerExtraTaskHandler>()) return;
    const std::string& tag = gameObject().tag();
    if (tag == "Pickup" && mission_->currentMarker(MissionList::Pickups) == &gameObject())
        mission_->Pickup_Handler();
    else if (tag == "DropOff" && mission_->currentMarker(MissionList::DropOffs) == &gameObject())
        mission_->DropOff_Handler();
}

}  // namespace game
