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
// In third person the rig reads the road ahead: given a guide line (the track's centre line), it
// swings a share (`lookInto`) of the way towards the line's point `lookAheadMin` + `lookAheadTime` x
// speed metres ahead, so a bend shows which way it goes before the car turns into it, and it looks
// up by as much as `speedPitch` degrees as the speed nears `liftKmh`. A vehicle put somewhere else by
// code (a respawn) is seen from behind in the same frame, not glided to; one falling more than
// `fallDrop` metres below where its wheels last touched is watched from where the rig stands.
//
// In third person the rig keeps out of the track: a sphere of `collisionRadius` is swept from the
// chase point (`chaseHeight` above the vehicle) to where the rig wants to be, through static and
// kinematic colliders (road, walls, hurdles; not the car, not trigger volumes); where it touches,
// the rig moves in front of the obstacle at once, and eases back out at `easeOutSpeed` once free.
#pragma once

#include "engine/core/draw_interpolation.h"
#include "engine/core/component.h"
#include "engine/core/reflect.h"

#include <vector>

namespace eng {

class VehicleController;

class DriveCamera : public Component {
public:
    static constexpr int kThirdPerson = 0;
    static constexpr int kCinematic = 4;

    GameObject* target = nullptr;  // the vehicle followed; when empty, the scene's vehicle, found each frame until there is one
    float distance = 13.0f;        // metres behind the vehicle (third person)
    float height = 6.5f;           // metres above it
    float angle = 14.0f;           // degrees the rig looks down, at a standstill
    float followSpeed = 14.0f;     // 1/s: how fast the point followed catches up with the vehicle
    float turnSpeed = 4.0f;        // 1/s: how fast the rig swings round behind it
    float orbitSpeed = 10.0f;      // degrees per second of the cinematic orbit
    float orbitDistance = 9.0f;    // metres from the vehicle in cinematic shots
    float orbitHeight = 2.5f;      // metres above it
    float shotLength = 6.0f;       // seconds of game time per cinematic shot
    float chaseHeight = 1.2f;      // metres above the vehicle's origin that the rig must see
    float collisionRadius = 0.5f;  // metres kept between the rig and the track (more than the near
                                   // plane's corners reach); 0 turns the check off
    float easeOutSpeed = 2.5f;     // 1/s: how fast the rig goes back out once nothing blocks it
    float lookInto = 0.5f;         // 0 to 1: share of the turn towards the road ahead the rig takes
    float lookAheadMin = 18.0f;    // metres ahead on the guide line looked into at a standstill...
    float lookAheadTime = 1.2f;    // ...plus this many seconds of travel at the present speed
    float guideReach = 14.0f;      // metres from the guide line beyond which the vehicle is off it
    float speedPitch = 3.0f;       // degrees the rig looks up from `angle` at `liftKmh` and faster
    float liftKmh = 120.0f;
    float fallDrop = 4.0f;         // metres below its last ground contact at which a fall is watched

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
    // The line the vehicle is meant to follow, world metres in driving order; empty: none.
    void setGuideLine(std::vector<vec3> points);
    const std::vector<vec3>& guideLine() const { return guide_; }
    // Puts the rig behind its vehicle at once, as for a vehicle just come: for code that has moved
    // the vehicle after this frame's LateUpdate (a respawn from an ad's result), so that the frame
    // drawn next already shows it.
    void placeBehind() { place(0.0f, true); }
    // Whether the rig holds still watching a fall (this frame).
    bool watchingFall() const { return watching_; }

    void Awake() override;
    void LateUpdate() override;
    static void reflect(Reflect<DriveCamera>& r);

private:
    VehicleController* vehicle();
    void place(float dt, bool afresh);
    DrawnPose drawnPoseOf(const GameObject& car) const;
    void follow(const GameObject& car, const VehicleController* controller, float dt, bool snap);
    float turnIntoRoad(vec3 at, float heading, bool relocate);
    void watchFall(vec3 car);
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
    vec3 lastSeen_{0.0f};      // where the vehicle was drawn in the last frame that moved
    float speedKmh_ = 0.0f;    // the vehicle's speed, damped
    float groundY_ = 0.0f;     // metres: the vehicle's height when its wheels last touched
    bool watching_ = false;
    std::vector<vec3> guide_;
    std::vector<float> guideLengths_;  // metres of each segment of guide_
    size_t guideFrom_ = 0;     // the guide segment the next search starts from
};

}  // namespace eng
