/*
 * Drives a car on Bullet's raycast vehicle, in which one rigid body carries wheels that are rays
 * with springs. Awake repairs the tuning and attaches to the Rigidbody, whose callbacks build the
 * Bullet vehicle, step it and drop it. In each fixed step the input becomes pedals, then gear and
 * rpm, then a force, brake and steering angle per wheel, followed by drag, downforce and anti-roll
 * on the body. Update then places the wheel visuals from Bullet's wheel state. The Bullet vehicle
 * can be absent, so the code that touches it tests for that first.
 */
#include "engine/vehicle/vehicle_controller.h"

#include <algorithm>
#include <cmath>

#include <btBulletDynamicsCommon.h>
#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include "engine/core/engine.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/vehicle/drive_rules.h"
#include "engine/vehicle/vehicle_controls.h"
#include "engine/physics/wheel_raycaster.h"

namespace eng {

namespace {

constexpr float kGravity = 9.81f;
constexpr float kBackwardKmh = 1.0f;  // slower than this backwards still counts as driving forwards
constexpr float kShiftPause = 0.35f;  // seconds between gear changes, so the box does not hunt
constexpr const char* kAudioChild = "All Audio Sources";

// The order matters: applyChassisForces takes wheels 0 and 1 as one axle and 2 and 3 as the next,
// left before right.
std::vector<WheelDef> defaultWheels() {
    std::vector<WheelDef> w(4);
    const char* names[] = {"Wheels/FrontLeft", "Wheels/FrontRight", "Wheels/RearLeft", "Wheels/RearRight"};
    const vec3 at[] = {{-0.8f, 0.45f, 1.35f}, {0.8f, 0.45f, 1.35f}, {-0.8f, 0.45f, -1.3f}, {0.8f, 0.45f, -1.3f}};
    for (int i = 0; i < 4; ++i) {
        w[i].visual = names[i];
        w[i].position = at[i];
        w[i].steer = i < 2;
        w[i].handbrake = i >= 2;
    }
    return w;
}

}  // namespace

VehicleController::VehicleController() : wheels(defaultWheels()) {}

// The body may be gone already; OnDestroy, which every woken component gets, let go of it.
VehicleController::~VehicleController() = default;

// Replaces unusable tuning in place and logs most replacements. It has to run before the Bullet
// vehicle is built, since bodyAdded copies wheel values into it, and before the gearbox indexes
// gearRatios or divides by a wheel radius.
void VehicleController::checkTuning() {
    const std::string where = gameObject().path() + ": VehicleController ";
    Log& log = engine().log();
    const WheelDef fallback;
    for (size_t i = 0; i < wheels.size(); ++i) {
        WheelDef& w = wheels[i];
        const std::string name = where + "wheel " + std::to_string(i) + " ";
        auto fix = [&](float& v, float good, const char* what) {
            // Written as a test for good values, so that NaN, which fails any comparison, is
            // replaced as well.
            if (v > 0.0f && std::isfinite(v)) return;
            log.error(name + what + " must be above 0; using " + std::to_string(good));
            v = good;
        };
        fix(w.radius, fallback.radius, "radius");
        fix(w.suspensionRestLength, fallback.suspensionRestLength, "suspensionRestLength");
        fix(w.suspensionStiffness, fallback.suspensionStiffness, "suspensionStiffness");
        fix(w.frictionSlip, fallback.frictionSlip, "frictionSlip");
        // Zero damping is allowed, unlike a zero radius or stiffness; a negative value or NaN is
        // replaced without a log line.
        if (!(w.suspensionDamping >= 0.0f)) w.suspensionDamping = fallback.suspensionDamping;
        if (!(w.suspensionCompression >= 0.0f)) w.suspensionCompression = fallback.suspensionCompression;
    }
    if (wheels.empty()) log.error(where + "has no wheels; it rests on its body");
    if (gearRatios.empty() || std::any_of(gearRatios.begin(), gearRatios.end(), [](float g) { return !(g > 0.0f); })) {
        log.error(where + "gearRatios must be a list of ratios above 0; using 3, 1.9, 1.35, 1");
        gearRatios = {3.0f, 1.9f, 1.35f, 1.0f};
    }
    // The four limits are replaced together, because mending one alone could still leave them out
    // of order. Shift points that overlapped would make the gearbox change up and down by turns.
    if (!(idleRpm > 0.0f && shiftDownRpm > idleRpm && shiftUpRpm > shiftDownRpm && maxRpm > shiftUpRpm)) {
        log.error(where + "needs 0 < idleRpm < shiftDownRpm < shiftUpRpm < maxRpm; using 900, 3000, 6200, 6800");
        idleRpm = 900.0f, shiftDownRpm = 3000.0f, shiftUpRpm = 6200.0f, maxRpm = 6800.0f;
    }
    if (!(topSpeedKmh > 0.0f)) {
        log.error(where + "topSpeedKmh must be above 0; using 130");
        topSpeedKmh = 130.0f;
    }
    auto positive = [&](float& v, float good, const char* what) {
        if (v > 0.0f && std::isfinite(v)) return;
        log.error(where + what + " must be above 0; using " + std::to_string(good));
        v = good;
    };
    positive(steerLateralAccel, 22.0f, "steerLateralAccel");
    positive(steerTightRadius, 22.0f, "steerTightRadius");
    positive(steerSpeed, 4.0f, "steerSpeed");
    positive(keySteerEaseKmh, 60.0f, "keySteerEaseKmh");
    positive(steerReturnSpeed, 7.0f, "steerReturnSpeed");
    positive(stopDistance, 25.0f, "stopDistance");
    positive(stopDeceleration, 8.0f, "stopDeceleration");
    if (!(finalDrive > 0.0f) || !(reverseRatio > 0.0f)) {
        log.error(where + "finalDrive and reverseRatio must be above 0; using 3.5 and 3.2");
        finalDrive = 3.5f, reverseRatio = 3.2f;
    }
}

void VehicleController::Awake() {
    checkTuning();
    rb_ = gameObject().getComponent<Rigidbody>();
    if (!rb_) {
        engine().log().error(gameObject().path() + ": VehicleController needs a Rigidbody on its object; one of 1500 kg is added");
        rb_ = &gameObject().addComponent<Rigidbody>();
        rb_->setMass(1500.0f);
    }
    rb_->setListener(this);
    // The chassis mark and the listener are set before the vehicle is built on the body.
    rb_->setChassis(true);
    // The body may exist already, so it is handed over here. Should the callback come as well,
    // bodyAdded returns early because vehicle_ is set.
    if (btRigidBody* body = rb_->bulletBody()) bodyAdded(*rb_, *body);
    if (!gameObject().findChild(kAudioChild)) scene().createObject(kAudioChild, &gameObject());
}

void VehicleController::Start() {
    VehicleControls::in(engine());
    // Both lists run parallel to wheels, and a null entry marks a wheel with nothing to draw, so
    // an index means the same wheel in all three.
    visuals_.assign(wheels.size(), nullptr);
    visualRest_.assign(wheels.size(), quat(1.0f, 0.0f, 0.0f, 0.0f));
    for (size_t i = 0; i < wheels.size(); ++i) {
        if (wheels[i].visual.empty()) continue;
        visuals_[i] = gameObject().findChild(wheels[i].visual);
        if (!visuals_[i]) {
            engine().log().warning(gameObject().path() + ": VehicleController finds no wheel visual '" + wheels[i].visual + "'");
            continue;
        }
        // The rest rotation in the vehicle's frame, so a visual may sit anywhere below the vehicle.
        visualRest_[i] = glm::inverse(transform().rotation()) * visuals_[i]->transform().rotation();
    }
}

// Builds the Bullet vehicle on a fresh body. A kinematic body gets none, as forces do not move it,
// and then the driving code stays idle.
void VehicleController::bodyAdded(Rigidbody& body, btRigidBody& bullet) {
    if (vehicle_ || body.isKinematic()) return;
    auto* world = engine().find<PhysicsWorld>();
    if (!world) return;
    // The vehicle keeps a bare pointer to the raycaster, so the raycaster is made first and
    // outlives it.
    raycaster_ = std::make_unique<WheelRaycaster>(world->bullet(), bullet);
    // Remembered so that FixedUpdate can scale the brakes when the mass changes later.
    builtMass_ = body.mass();
    btRaycastVehicle::btVehicleTuning tuning;
    // Bullet takes the travel in centimetres, the tuning here is in metres.
    tuning.m_maxSuspensionTravelCm = suspensionTravel * 100.0f;
    vehicle_ = std::make_unique<btRaycastVehicle>(tuning, &bullet, raycaster_.get());
    // The axis indices are right, up and forward: x, y and z.
    vehicle_->setCoordinateSystem(0, 1, 2);
    // Bullet puts a body's origin at its centre of mass, while wheel positions are measured from
    // the object's origin, so the difference is taken off below.
    const vec3 com = body.centerOfMass() * transform().lossyScale();
    // One tuning object serves for the whole list, its wheel fields rewritten on each pass.
    // Stiffness, damping, radius and roll influence are copied at this moment, so changing them
    // later has no effect until the vehicle is rebuilt; friction and the force limit are written
    // again in FixedUpdate.
    for (const WheelDef& w : wheels) {
        tuning.m_suspensionStiffness = w.suspensionStiffness;
        tuning.m_suspensionDamping = w.suspensionDamping;
        tuning.m_suspensionCompression = w.suspensionCompression;
        tuning.m_frictionSlip = w.frictionSlip;
        tuning.m_maxSuspensionForce = suspensionForceLimit * body.mass() * kGravity;
        // An axle pointing left makes the rolling direction the vehicle's forward (+z).
        btWheelInfo& info = vehicle_->addWheel(toBt(w.position - com), btVector3(0, -1, 0), btVector3(-1, 0, 0),
                                               w.suspensionRestLength, w.radius, tuning, w.steer);
        info.m_rollInfluence = rollInfluence;
    }
    vehicle_->resetSuspension();
}

// The vehicle goes before the raycaster it points to. Both also refer to the Bullet body, so they
// must be gone before the body is.
void VehicleController::bodyRemoving(Rigidbody&, btRigidBody&) {
    vehicle_.reset();
    raycaster_.reset();
}

// The vehicle acts before Bullet steps rather than as a Bullet action after it: its suspension and
// tyre impulses then count in the same step as gravity, and the velocity read after the step is the
// vehicle's own (not lifted by the next step's suspension impulse).
void VehicleController::beforeStep(Rigidbody&, btRigidBody&, float dt) {
    if (vehicle_) vehicle_->updateVehicle(dt);
}

// An override wins over the player's controls; with neither, the vehicle gets neutral input.
DriveInput VehicleController::currentInput() const {
    if (override_) return *override_;
    if (auto* controls = engine().find<VehicleControls>()) return controls->read();
    return {};
}

// The mean radius of the driven wheels turns road speed into wheel speed and torque into force.
// With no driven wheel a default radius stands in, which keeps both divisions valid.
float VehicleController::driveRadius() const {
    float sum = 0.0f;
    int n = 0;
    for (const WheelDef& w : wheels)
        if (w.drive) sum += w.radius, ++n;
    return n ? sum / static_cast<float>(n) : WheelDef{}.radius;
}

// The distance from the foremost to the rearmost wheel, 1.35 + 1.3 = 2.65 m for the default
// layout. Both ends start from the origin, and a span of 0.1 m or less falls back to 2.6 so that
// the steering lock keeps a usable length.
float VehicleController::wheelbase() const {
    float front = 0.0f, rear = 0.0f;
    for (const WheelDef& w : wheels) front = std::max(front, w.position.z), rear = std::min(rear, w.position.z);
    return front - rear > 0.1f ? front - rear : 2.6f;
}

// Settles the direction, gear and rpm for this step; FixedUpdate calls it before it reads rpm_ and
// gear_ for the torque.
void VehicleController::updateGearbox(float forwardKmh, float drive, float dt) {
    const float wheelSpeed = forwardKmh / 3.6f / driveRadius();
    // Reverse is remembered: it stays engaged while the vehicle coasts backwards without throttle,
    // and ends with forward drive or with rolling forwards faster than reverseEngageKmh.
    if (drive < 0.0f) reversing_ = true;
    if (drive > 0.0f || forwardKmh > reverseEngageKmh) reversing_ = false;
    if (reversing_) {
        // Leaving reverse therefore starts in the first forward gear.
        gear_ = 0;
        rpm_ = engineRpm(wheelSpeed, reverseRatio * finalDrive, idleRpm);
        return;
    }
    const int gears = static_cast<int>(gearRatios.size());
    gear_ = std::clamp(gear_, 0, gears - 1);
    rpm_ = engineRpm(wheelSpeed, gearRatios[gear_] * finalDrive, idleRpm);
    shiftPause_ = std::max(0.0f, shiftPause_ - dt);
    // The rpm above is still refreshed during the pause, so torque and sound follow the speed
    // while the gear is held.
    if (shiftPause_ > 0.0f) return;
    const int next = nextGear(gear_, gears, rpm_, shiftUpRpm, shiftDownRpm);
    if (next == gear_) return;
    gear_ = next;
    shiftPause_ = kShiftPause;
    // The torque in this same step must match the new gear. Going from ratio 3 to 1.9 at 6300 rpm
    // gives 3990, well above a down limit of 3000, so the box does not shift straight back.
    rpm_ = engineRpm(wheelSpeed, gearRatios[gear_] * finalDrive, idleRpm);
}

void VehicleController::FixedUpdate() {
    if (!vehicle_ || !rb_) return;
    const float dt = Time::kFixedDeltaTime;
    // A stopped engine means neutral input, so the key steering also returns to the centre.
    const DriveInput in = engineRunning_ ? currentInput() : DriveInput{};
    lastInput_ = in;
    const float forwardKmh = forwardSpeedKmh();
    const float mass = rb_->mass();
    const Pedals pedals = pedalsFor(in.throttle, forwardKmh, reverseEngageKmh);
    updateGearbox(forwardKmh, pedals.drive, dt);

    // Torque at the axle divided by the wheel radius is a force in newtons. The gear's own ratio
    // is still missing here and is applied below, since forward and reverse use different ones.
    const float torque = engineTorque * torqueFraction(rpm_, maxRpm) * finalDrive / driveRadius();
    float drive = 0.0f;
    if (pedals.drive > 0.0f)
        drive = pedals.drive * torque * gearRatios[gear_] * speedLimiter(forwardKmh, topSpeedKmh);
    else if (pedals.drive < 0.0f)
        drive = pedals.drive * torque * reverseRatio * speedLimiter(-forwardKmh, reverseTopSpeedKmh);
    // Boost needs no throttle and is refused while driving in reverse. It adds a plain force past
    // the gearbox and torque curve, with a speed limit of its own.
    boosting_ = in.boost && pedals.drive >= 0.0f;
    if (boosting_) drive += boostForce * speedLimiter(forwardKmh, boostTopSpeedKmh);

    const int n = std::min(vehicle_->getNumWheels(), static_cast<int>(wheels.size()));
    int driven = 0, held = 0;
    for (int i = 0; i < n; ++i) {
        // Wheels locked by the handbrake drop out of the share. With four driven wheels and the
        // rear pair handbraked, each front wheel gets half the drive instead of a quarter.
        driven += wheels[i].drive && !(in.handbrake && wheels[i].handbrake);
        held += wheels[i].handbrake;
    }
    const float wheelCount = static_cast<float>(std::max(n, 1));
    // Brakes grow with the mass: a car built at 1500 kg and now at 1800 brakes with 1.2 times the
    // force, so its deceleration stays the same.
    const float load = builtMass_ > 0.0f ? mass / builtMass_ : 1.0f;
    // Bullet's brake value is an impulse per step, hence the factor dt; the engine force below is
    // passed as a plain force.
    float brake = pedals.brake * brakeForce * load / wheelCount * dt;
    if (drive == 0.0f && pedals.brake == 0.0f) brake = coastBrake / wheelCount * dt;
    // The engine stop replaces the other brake values. At 1500 kg and 8 m/s² the total is 12000 N,
    // or 3000 N on each of four wheels.
    if (!engineRunning_) brake = mass * stopBrake_ / wheelCount * dt;
    const float buildRate = keySteerRate(speedKmh(), steerSpeed, keySteerEaseKmh);
    keySteer_ = rampSteer(keySteer_, std::clamp(in.steerKeys, -1.0f, 1.0f), buildRate, steerReturnSpeed, dt);
    const float lock = steerLock();
    // Analogue steering is a share of the full lock, keys plus aid a share of the smaller key
    // lock. The sum is clamped so that using both at once cannot exceed the full lock.
    const float steer = glm::radians(std::clamp(in.steer * lock + std::clamp(keySteer_ + steerAid_, -1.0f, 1.0f) * keySteerLock(), -lock, lock));
    // The aid counts for one step, so whoever supplies it has to set it again before the next.
    steerAid_ = 0.0f;

    for (int i = 0; i < n; ++i) {
        const WheelDef& w = wheels[i];
        const bool handbraked = in.handbrake && w.handbrake;
        const bool powered = w.drive && !handbraked && driven > 0;
        // Bullet keeps the last force it was given, so wheels without power are set to 0
        // explicitly.
        vehicle_->applyEngineForce(powered ? drive / static_cast<float>(driven) : 0.0f, i);
        float b = brake;
        // The larger value is taken, so pulling the handbrake does not weaken a harder pedal
        // brake.
        if (handbraked) b = std::max(b, handbrakeForce * load / static_cast<float>(std::max(held, 1)) * dt);
        vehicle_->setBrake(b, i);
        vehicle_->setSteeringValue(w.steer ? steer : 0.0f, i);
        btWheelInfo& info = vehicle_->getWheelInfo(i);
        // Written in each step, so full grip returns as soon as the handbrake is released.
        info.m_frictionSlip = w.frictionSlip * (handbraked ? handbrakeGrip : 1.0f);
        info.m_maxSuspensionForce = suspensionForceLimit * mass * kGravity;
        // The spin angle would otherwise grow with distance and lose float precision; a whole turn
        // less looks the same.
        info.m_rotation = std::fmod(info.m_rotation, 2.0f * glm::pi<float>());
    }
    applyChassisForces(mass);
}

void VehicleController::applyChassisForces(float mass) {
    const vec3 v = rb_->velocity();
    const float speed = glm::length(v);
    const vec3 up = transform().up();
    // Velocity times speed makes the drag grow with the square of the speed, against the direction
    // of travel.
    if (speed > 0.0f) rb_->addForce(-v * speed * airDrag);
    const int grounded = wheelsOnGround();
    if (grounded > 0) {
        rb_->addForce(-up * downforce * speed * speed);
        // Anti-roll bars: the more compressed side of an axle is held up, the other pulled down.
        for (int axle = 0; axle + 1 < vehicle_->getNumWheels() && axle < 4; axle += 2) {
            const btWheelInfo& l = vehicle_->getWheelInfo(axle);
            const btWheelInfo& r = vehicle_->getWheelInfo(axle + 1);
            // An axle with a wheel in the air is left out, as its spring length says nothing about
            // roll.
            if (!l.m_raycastInfo.m_isInContact || !r.m_raycastInfo.m_isInContact) continue;
            auto compression = [this](const btWheelInfo& w) {
                return w.m_raycastInfo.m_isInContact ? w.getSuspensionRestLength() - w.m_raycastInfo.m_suspensionLength : -suspensionTravel;
            };
            // Left compressed by 0.10 m and right by 0.04 gives a positive force, pushing up on
            // the left and down on the right. The two cancel as a sum, so they turn the body
            // without lifting it.
            const float f = antiRoll * mass * (compression(l) - compression(r));
            rb_->addForceAtPosition(up * f, toGlm(l.m_raycastInfo.m_hardPointWS));
            rb_->addForceAtPosition(-up * f, toGlm(r.m_raycastInfo.m_hardPointWS));
        }
        return;
    }
    // In the air the body turns level about its pitch and roll, keeping its yaw spin.
    const vec3 w = rb_->angularVelocity();
    const vec3 yaw = up * glm::dot(w, up);
    // This axis turns the body's up towards the world's up, and its length is the sine of the
    // tilt, so the correction fades as the body comes level.
    const vec3 level = glm::cross(up, vec3(0, 1, 0)) * airLeveling;
    // The exponential keeps the share between 0 and 1 however large airLeveling is, so the spin
    // approaches its goal without overshooting.
    const float blend = 1.0f - std::exp(-airLeveling * Time::kFixedDeltaTime);
    rb_->setAngularVelocity(yaw + glm::mix(w - yaw, level, blend));
}

void VehicleController::Update() { placeVisuals(); }

void VehicleController::placeVisuals() {
    if (!vehicle_) return;
    const Transform& t = transform();
    for (size_t i = 0; i < visuals_.size() && i < static_cast<size_t>(vehicle_->getNumWheels()); ++i) {
        if (!visuals_[i]) continue;
        const btWheelInfo& info = vehicle_->getWheelInfo(static_cast<int>(i));
        // The wheel centre hangs below its mounting point by the current spring length. The
        // position is used as authored here, because the transform's origin is not the centre of
        // mass.
        const vec3 local = wheels[i].position - vec3(0, info.m_raycastInfo.m_suspensionLength, 0);
        // Read from right to left: the wheel spins about its axle first and is then steered, so
        // the axle turns with the steering.
        const quat turn = glm::angleAxis(info.m_steering, vec3(0, 1, 0)) * glm::angleAxis(info.m_rotation, vec3(1, 0, 0));
        visuals_[i]->transform().setPositionAndRotation(t.transformPoint(local), t.rotation() * turn * visualRest_[i]);
    }
}

void VehicleController::OnDisable() {
    if (!vehicle_) return;
    // Bullet would go on applying the last engine force; brake and steering keep their last
    // values.
    for (int i = 0; i < vehicle_->getNumWheels(); ++i) vehicle_->applyEngineForce(0.0f, i);
}

void VehicleController::OnDestroy() {
    if (rb_ && rb_->bulletBody()) bodyRemoving(*rb_, *rb_->bulletBody());
    // Another listener may have taken over since, and that one must stay.
    if (rb_ && rb_->listener() == this) rb_->setListener(nullptr);
    rb_ = nullptr;
}

float VehicleController::wheelSpin(int wheel) const {
    if (!vehicle_ || wheel < 0 || wheel >= vehicle_->getNumWheels()) return 0.0f;
    return vehicle_->getWheelInfo(wheel).m_rotation;
}

// Counts sideways and vertical motion too and has no sign, so a slide still narrows the steering
// lock.
float VehicleController::speedKmh() const { return rb_ ? glm::length(rb_->velocity()) * 3.6f : 0.0f; }

float VehicleController::forwardSpeedKmh() const {
    return rb_ ? glm::dot(rb_->velocity(), transform().forward()) * 3.6f : 0.0f;
}

TravelDirection VehicleController::direction() const {
    return forwardSpeedKmh() < -kBackwardKmh ? TravelDirection::Backward : TravelDirection::Forward;
}

void VehicleController::stopEngine() {
    // The deceleration is fixed by the speed at the first call; repeating the call while slowing
    // down does not alter it. With a distance of 25 m, 72 km/h needs 400 / 50 = 8 m/s².
    if (engineRunning_) stopBrake_ = stopBrakeDeceleration(speedKmh(), stopDistance, stopDeceleration);
    engineRunning_ = false;
}
void VehicleController::startEngine() { engineRunning_ = true; }

int VehicleController::wheelsOnGround() const {
    if (!vehicle_) return 0;
    int n = 0;
    for (int i = 0; i < vehicle_->getNumWheels(); ++i) n += vehicle_->getWheelInfo(i).m_raycastInfo.m_isInContact;
    return n;
}

bool VehicleController::wheelOnGround(int wheel) const {
    return vehicle_ && wheel >= 0 && wheel < vehicle_->getNumWheels() && vehicle_->getWheelInfo(wheel).m_raycastInfo.m_isInContact;
}

float VehicleController::steerLock() const {
    return steerLockDeg(speedKmh(), maxSteerAngle, wheelbase(), steerLateralAccel, steerTightRadius);
}

// Without the tight radius this lock is at most equal to steerLock at the same speed.
float VehicleController::keySteerLock() const {
    return keySteerLockDeg(speedKmh(), maxSteerAngle, wheelbase(), steerLateralAccel);
}

float VehicleController::steerAngle() const {
    if (!vehicle_) return 0.0f;
    // FixedUpdate gives the steered wheels one common angle, so the first of them speaks for the
    // rest.
    for (int i = 0; i < vehicle_->getNumWheels(); ++i)
        if (wheels[i].steer) return glm::degrees(vehicle_->getWheelInfo(i).m_steering);
    return 0.0f;
}

void VehicleController::reflect(Reflect<VehicleController>& r) {
    using V = VehicleController;
    // Holds tuning and the two engine calls; running state such as gear, rpm and key steering
    // stays out. The checks on these values run in Awake, so a later change has to keep to their
    // ranges itself.
    r.field("wheels", &V::wheels)
        .field("engineTorque", &V::engineTorque)
        .field("idleRpm", &V::idleRpm)
        .field("maxRpm", &V::maxRpm)
        .field("shiftUpRpm", &V::shiftUpRpm)
        .field("shiftDownRpm", &V::shiftDownRpm)
        .field("gearRatios", &V::gearRatios)
        .field("reverseRatio", &V::reverseRatio)
        .field("finalDrive", &V::finalDrive)
        .field("topSpeedKmh", &V::topSpeedKmh)
        .field("reverseTopSpeedKmh", &V::reverseTopSpeedKmh)
        .field("reverseEngageKmh", &V::reverseEngageKmh)
        .field("brakeForce", &V::brakeForce)
        .field("stopDistance", &V::stopDistance)
        .field("stopDeceleration", &V::stopDeceleration)
        .field("coastBrake", &V::coastBrake)
        .field("handbrakeForce", &V::handbrakeForce)
        .field("handbrakeGrip", &V::handbrakeGrip)
        .field("boostForce", &V::boostForce)
        .field("boostTopSpeedKmh", &V::boostTopSpeedKmh)
        .field("maxSteerAngle", &V::maxSteerAngle)
        .field("steerLateralAccel", &V::steerLateralAccel)
        .field("steerTightRadius", &V::steerTightRadius)
        .field("steerSpeed", &V::steerSpeed)
        .field("keySteerEaseKmh", &V::keySteerEaseKmh)
        .field("steerReturnSpeed", &V::steerReturnSpeed)
        .field("antiRoll", &V::antiRoll)
        .field("rollInfluence", &V::rollInfluence)
        .field("downforce", &V::downforce)
        .field("airDrag", &V::airDrag)
        .field("airLeveling", &V::airLeveling)
        .field("suspensionTravel", &V::suspensionTravel)
        .field("suspensionForceLimit", &V::suspensionForceLimit)
        .method("stopEngine", &V::stopEngine)
        .method("startEngine", &V::startEngine);
}

}  // namespace eng
