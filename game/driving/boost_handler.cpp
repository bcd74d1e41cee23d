#include "game/driving/boost_handler.h"

#include "engine/core/engine.h"
#include "engine/vehicle/drive_button.h"
#include "engine/vehicle/vehicle_controller.h"
#include "game/driving/addon_rules.h"

namespace game {

void BoostHandler::reflect(eng::Reflect<BoostHandler>& r) { r.field("nosButton", &BoostHandler::nosButton); }

void BoostHandler::Start() {
    player = scene().findObjectOfType<eng::VehicleController>();
    boost_Effect = scene().find("boost_particles");
    if (boost_Effect) boost_Effect->setActive(false);
}

void BoostHandler::Update() {
    if (!boost_Effect) return;
    // The level spawns its car while its objects start, so a handler that started first finds it now.
    eng::VehicleController* car = engine().live(player);
    if (!car) player = car = scene().findObjectOfType<eng::VehicleController>();
    // The button is the package's own; a scene without one, or without a car, never boosts.
    const bool held = nosButton && engine().isLive(nosButton) && nosButton->pressed();
    const bool show = boostFlamesShown(held, car ? car->speedKmh() : 0.0f);
    if (boost_Effect->activeSelf() != show) boost_Effect->setActive(show);
}

}  // namespace game
