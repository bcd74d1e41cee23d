// The drive camera rig of the vehicle package, on the scene object "ZephCamera". It places only its
// own object; the renderer's camera under or on it does the drawing. Mode 0 follows the vehicle from
// behind, damped: `distance` behind, `height` above, looking down by `angle`; changed settings take
// effect from the next frame. Mode 4 is cinematic: slow orbiting shots around the vehicle.
//
// The reverse view: on when the rig is created, then the saved "ReverseCamMode" is read ("OFF" turns
// it off, "ON" on, anything else leaves it on). In mode 0, while it is on and the vehicle drives
// backwards, the rig turns 180 degrees about the vertical, looking the way the vehicle travels.
// Moves follow game time: the rig holds still while the game is paused.
//
// In third person the rig keeps out of the track: a sphere of `collisionRadius` is swept from the
// chase point (`chaseHeight` above the vehicle) to where the rig wants to be, through static and
// kinematic colliders (road, walls, hurdles; not the car, not trigger volumes); where it touches,
// the rig moves in front of the obstacle at once, and eases back out at `easeOutSpeed` once free.
#pragma once

#include "engine/core/draw_interpolation.h"
#include "engine/core/component.h"
#include "engine/core/reflect.h"

namespace eng {

class VehicleController;

class DriveCamera : public Component {
public:
    static constexpr int kThirdPerson = 0;
    static constexpr int kCinematic = 4;

    GameObject* target = nullptr;  // the vehicle followed; when empty, the scene's vehicle, found each frame until there is one
    float distance = 10.8f;        // metres behind the vehicle (third person)
    float height = 4.0f;           // metres above it
    float angle = 10.8f;           // degrees the rig looks down
    float followSpeed = 14.0f;     // 1/s: how fast the point followed catches up with the vehicle
    float turnSpeed = 4.0f;        // 1/s: how fast the rig swings round behind it
    float orbitSpeed = 10.0f;      // degrees per second of the cinematic orbit
    float orbitDistance = 9.0f;    // metres from the vehicle in cinematic shots
    float orbitHeight = 2.5f;      // metres above it
    float shotLength = 6.0f;       // seconds of game time per cinematic shot
    float chaseHeight = 1.2f;      // metres above the vehicle's origin that the rig must see
    float collisionRadius = 0.35f; // metres kept between the rig and the track; 0 turns the check off
    float easeOutSpeed = 2.5f;     // 1/s: how fast the rig goes back out once nothing blocks it

    int cameraMode() const { return mode_; }
    // 0 or 4; another mode is logged and changes nothing.
    void setCameraMode(int mode);
    bool reverseView() const { return reverseView_; }
    void setReverseView(bool on) { reverseView_ = on; }
    // Whether the rig looks backwards now (reverse view on and the vehicle reversing).
    bool lookingBack() const { return lookingBack_; }
    // Whether the rig stands closer than wanted because something was in the way (this frame).
    bool pulledIn() const { return blocked_; }

    void setDistance(float metres) { distance = metres; }
    void setHeight(float metres) { height = metres; }
    void setAngle(float degrees) { angle = degrees; }

    void Awake() override;
    void LateUpdate() override;
    static void reflect(Reflect<DriveCamera>& r);

private:
    VehicleController* vehicle();
    DrawnPose drawnPoseOf(const GameObject& car) const;
    void follow(const GameObject& car, float dt, bool snap);
    void orbit(const GameObject& car, float dt, bool snap);
    vec3 keepInView(vec3 pivot, vec3 wanted, float dt, bool snap);

    ComponentHandle<VehicleController> found_;  // the scene's vehicle when no target is set
    int mode_ = kThirdPerson;
    bool reverseView_ = true;
    bool lookingBack_ = false;
    bool placed_ = false;      // the rig has been put behind a vehicle once
    vec3 pivot_{0.0f};         // the damped point followed
    float yaw_ = 0.0f;         // degrees, the damped heading of the rig
    float shotTime_ = 0.0f;    // seconds into the cinematic shot
    int shot_ = 0;
    float orbitAngle_ = 0.0f;  // degrees round the vehicle
    bool shotStarted_ = false;
    float boom_ = 0.0f;        // metres from the chase point to the rig now
    bool blocked_ = false;
};

}  // namespace eng
