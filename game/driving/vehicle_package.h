// What the game asks of the vehicle package, in one place: the controller type of the on-screen
// controls, the drive camera's mode and the player's engine.
#pragma once

namespace eng {
class Engine;
}

namespace game {

inline constexpr int kCinematicCameraMode = 4;

// 0 touch buttons, 1 tilt, 2 steering wheel; any other value changes nothing.
void setControllerType(eng::Engine& engine, int type);
int controllerType(eng::Engine& engine);
// The camera mode of the scene's drive camera (0 third person, 4 cinematic).
void setCameraMode(eng::Engine& engine, int mode);
// Puts the scene's drive camera behind the vehicle at once, after code has moved the vehicle.
void placeDriveCameraBehind(eng::Engine& engine);
// Stops the engine of the scene's vehicle.
void stopVehicleEngine(eng::Engine& engine);

}  // namespace game
