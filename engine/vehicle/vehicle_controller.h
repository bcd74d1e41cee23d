// The drivable vehicle of the vehicle package: a Bullet raycast vehicle on the Rigidbody of its own
// object (the chassis), with four wheels, an engine with an automatic gearbox, brakes, reverse
// (holding brake at a standstill backs up), steering that narrows with speed (see steerLockDeg), a
// lock and a ramp of their own for on/off steering (keys, d-pad, buttons; see keySteerLockDeg,
// keySteerRate and rampSteer) while analogue steering is followed at once, anti-roll, downforce, a
// handbrake and a boost that adds drive while held. It reads the package's VehicleControls unless
// given an input of its own. Wheel visuals are child objects named in `wheels`; the child "All Audio
// Sources" (made when absent) keeps the vehicle's sound sources and is never touched.
//
// The tuning below is data, set by the vehicle templates; the defaults make an arcade car of about
// 1500 kg that tops out near 130 km/h and holds a narrow elevated track. Forces that scale with the
// load (suspension, anti-roll, grip) follow the body's mass, so a heavier body sits the same but pulls
// away slower. While the body is kinematic the vehicle is frozen: no wheel acts.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "engine/physics/body_listener.h"
#include "engine/vehicle/drive_input.h"
#include "engine/vehicle/wheel_def.h"

class btRaycastVehicle;

namespace eng {

class Rigidbody;
class WheelRaycaster;

enum class TravelDirection { Forward, Backward };

class VehicleController : public Component, public BodyListener {
public:
    VehicleController();
    ~VehicleController() override;

    // Wheels 0 and 1 form the front axle, 2 and 3 the rear one (for the anti-roll bars).
    std::vector<WheelDef> wheels;
    float engineTorque = 420.0f;          // N·m at the peak of the torque curve
    float idleRpm = 900.0f;               // revolutions per minute
    float maxRpm = 6800.0f;               // no torque beyond
    float shiftUpRpm = 6200.0f;
    float shiftDownRpm = 3000.0f;
    std::vector<float> gearRatios{3.0f, 1.9f, 1.35f, 1.0f};
    float reverseRatio = 3.2f;
    float finalDrive = 3.5f;
    float topSpeedKmh = 130.0f;           // the engine's drive fades out here
    float reverseTopSpeedKmh = 35.0f;
    float reverseEngageKmh = 3.0f;        // below this speed, throttle back drives backwards
    float brakeForce = 13000.0f;          // N over all wheels at full brake, at the mass the body was built with:
                                          // brakes grip with the load, so a body made heavier later brakes as hard
    float stopDistance = 25.0f;           // metres in which the engine stop halts the vehicle from any speed...
    float stopDeceleration = 8.0f;        // m/s²: ...braking at least this hard
    float coastBrake = 1500.0f;           // N of engine braking and rolling loss without drive
    float handbrakeForce = 7000.0f;       // N over the handbrake wheels (grows with the load, as brakeForce)
    float handbrakeGrip = 0.5f;           // grip of handbrake wheels while it is held, as a fraction
    float boostForce = 5500.0f;           // N added to the drive while the boost is held
    float boostTopSpeedKmh = 155.0f;
    float maxSteerAngle = 32.0f;          // degrees of the steered wheels at low speed
    float steerLateralAccel = 22.0f;      // m/s²: full lock asks this sideways pull of the tyres, up to...
    float steerTightRadius = 22.0f;       // metres: ...the speed where it turns this tight; faster, it still does.
                                          // On/off steering (keys, d-pad, buttons) has no tight radius: its full
                                          // lock asks steerLateralAccel at every speed (see keySteerLockDeg)
    float steerSpeed = 4.0f;              // full locks per second a held key builds the lock (0.25 s to full)...
    float keySteerEaseKmh = 60.0f;        // km/h: ...up to this speed; faster, in inverse proportion (see keySteerRate)
    float steerReturnSpeed = 7.0f;        // full locks per second back to (and through) the centre on release
    float antiRoll = 6.0f;                // N per metre of left-right suspension difference, per kilogram
    float rollInfluence = 0.05f;          // 0 to 1: how much tyre side forces lean the body
    float downforce = 2.5f;               // N per (m/s)² pressing a grounded vehicle down
    float airDrag = 0.4f;                 // N per (m/s)²
    float airLeveling = 2.5f;             // 1/s: in the air the body turns level at this rate
    float suspensionTravel = 0.22f;       // metres either way of the rest length
    float suspensionForceLimit = 3.0f;    // per wheel, in multiples of the vehicle's weight

    float speedKmh() const;         // length of the body's velocity × 3.6
    float forwardSpeedKmh() const;  // along the vehicle's forward axis; negative backwards
    TravelDirection direction() const;
    bool engineRunning() const { return engineRunning_; }
    // No more drive or steering: the lock returns to the centre and the brakes bring the vehicle to a
    // halt within stopDistance of where it is now (see stopBrakeDeceleration) and hold it there until
    // startEngine().
    void stopEngine();
    void startEngine();
    int gear() const { return reversing_ ? -1 : gear_; }  // 0 first; -1 reverse
    float rpm() const { return rpm_; }
    bool boosting() const { return boosting_; }
    int wheelsOnGround() const;
    bool wheelOnGround(int wheel) const;
    float steerAngle() const;  // degrees of the steered wheels now, right positive
    float steerLock() const;     // degrees of full lock at the present speed
    float keySteerLock() const;  // degrees of the full lock of on/off steering at the present speed
    float keySteer() const { return keySteer_; }  // -1 to 1: the ramped share of keySteerLock() of the on/off steering now
    float wheelSpin(int wheel) const;  // radians the wheel has turned since it was made; 0 for no such wheel
    // What drove the latest physics step (none while the engine is stopped): recorded runs keep it.
    const DriveInput& lastInput() const { return lastInput_; }

    // Drives with `input` in place of the package's controls (autopilots, tests); nullopt returns them.
    void setInputOverride(std::optional<DriveInput> input) { override_ = input; }
    // A driving aid's steering for the next physics step, as a share of keySteerLock() (-1 left to 1
    // right), added to the keys' (the sum stays within the key lock); it lapses after that step.
    void setSteerAid(float share) { steerAid_ = share; }
    Rigidbody* body() const { return rb_; }

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

    void bodyAdded(Rigidbody& body, btRigidBody& bullet) override;
    void bodyRemoving(Rigidbody& body, btRigidBody& bullet) override;
    void beforeStep(Rigidbody& body, btRigidBody& bullet, float dt) override;

    static void reflect(Reflect<VehicleController>& r);

private:
    void checkTuning();
    DriveInput currentInput() const;
    void updateGearbox(float forwardKmh, float drive, float dt);
    void applyChassisForces(float mass);
    void placeVisuals();
    float driveRadius() const;
    float wheelbase() const;

    Rigidbody* rb_ = nullptr;
    std::unique_ptr<WheelRaycaster> raycaster_;
    std::unique_ptr<btRaycastVehicle> vehicle_;
    std::vector<GameObject*> visuals_;
    std::vector<quat> visualRest_;  // each visual's own local rotation before the wheel turns it
    std::optional<DriveInput> override_;
    bool engineRunning_ = true;
    bool reversing_ = false;
    bool boosting_ = false;
    int gear_ = 0;
    float stopBrake_ = 0.0f;   // m/s² the brakes ask while the engine is stopped
    float builtMass_ = 0.0f;   // kg of the body when the vehicle was built on it
    float shiftPause_ = 0.0f;  // seconds until the gearbox may shift again
    float rpm_ = 0.0f;
    float steerAid_ = 0.0f;    // share of the key lock a driving aid asks for the next step
    float keySteer_ = 0.0f;    // -1 to 1 of the key lock, ramped from DriveInput::steerKeys
    DriveInput lastInput_;
};

}  // namespace eng
