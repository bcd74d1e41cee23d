// A driver for tests, benchmarks and the level validator: follows the level's track centre line (or
// a line beside it) at the speeds the path asks for (or one steady speed), by pure pursuit. Two kinds
// of driver:
//  - ideal (the default): analogue steering and throttle through the vehicle's input override, acting
//    on what it sees in the same physics step;
//  - human: the keyboard's on/off keys only (W throttle, S brake, A left, D right), pressed and
//    released through the engine's Input as a player's keys are, so they go through VehicleControls
//    and the vehicle's steering ramp; its decisions act on what it saw `reactionSeconds` before;
//  - novice: the same keys as a beginner presses them: later (`noviceReactionSeconds`), holding a
//    steering key until the wheel has gone past where it wanted it and then correcting, and seeing a
//    slower stretch only when it is close, so it brakes a little late.
// Put on the player's vehicle (by AutopilotRun); it takes the vehicle's input until disabled.
#pragma once

#include <deque>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/input.h"

namespace eng {
class VehicleController;
}

namespace game {

class TrackPath;

class Autopilot : public eng::Component {
public:
    float lookAhead = 8.0f;      // metres ahead on the path the car aims at
    float speedScale = 1.0f;     // multiplies the path's speeds
    float maxSteerDegrees = 30.0f;
    bool human = false;          // drive on keys with a reaction delay (see above)
    bool novice = false;         // drive on keys as a beginner (see above); implies the keys
    float reactionSeconds = 0.15f;  // human: how old what it acts on is, in seconds of game time
    float humanLookAhead = 16.0f;   // human and novice: metres ahead it aims at; acting late, it looks further
    float brakeAhead = 7.0f;        // human: m/s² it plans to slow at for a slower stretch it sees ahead
    float noviceBrakeAhead = 8.5f;  // novice: the same; harder than is comfortable, so it brakes late
    float noviceReactionSeconds = 0.25f;  // novice: how old what it acts on is, seconds of game time
    float noviceOvershoot = 0.15f;        // novice: of full lock past the wanted wheel before it lets go of the key
    float noviceSteerSlack = 0.25f;       // novice: of full lock off the wanted wheel before it presses again
    float noviceSpeedLookAhead = 5.0f;    // novice: metres ahead whose speed it drives to (the others: where it aims)
    float noviceBrakeSlack = 3.0f;        // novice: m/s over the wanted speed before it brakes
    float lateralOffset = 0.0f;  // metres right of the centre line (negative: left) of the line it follows
    float steadySpeed = 0.0f;    // metres per second held everywhere; 0 takes the path's speeds

    void Start() override;
    void FixedUpdate() override;
    void OnDisable() override;

    static void reflect(eng::Reflect<Autopilot>& r) {
        r.field("lookAhead", &Autopilot::lookAhead)
            .field("speedScale", &Autopilot::speedScale)
            .field("maxSteerDegrees", &Autopilot::maxSteerDegrees)
            .field("human", &Autopilot::human)
            .field("novice", &Autopilot::novice)
            .field("reactionSeconds", &Autopilot::reactionSeconds)
            .field("humanLookAhead", &Autopilot::humanLookAhead)
            .field("brakeAhead", &Autopilot::brakeAhead)
            .field("noviceBrakeAhead", &Autopilot::noviceBrakeAhead)
            .field("noviceReactionSeconds", &Autopilot::noviceReactionSeconds)
            .field("noviceOvershoot", &Autopilot::noviceOvershoot)
            .field("noviceSteerSlack", &Autopilot::noviceSteerSlack)
            .field("noviceSpeedLookAhead", &Autopilot::noviceSpeedLookAhead)
            .field("noviceBrakeSlack", &Autopilot::noviceBrakeSlack)
            .field("lateralOffset", &Autopilot::lateralOffset)
            .field("steadySpeed", &Autopilot::steadySpeed);
    }

private:
    // What the driver sees of its car at one physics step.
    struct Sight {
        eng::vec3 position{0.0f}, forward{0.0f, 0.0f, 1.0f}, right{1.0f, 0.0f, 0.0f};
        float speed = 0.0f;  // m/s along forward
    };
    // What it means to do: a throttle and steer from -1 to 1, or the path has run out.
    struct Intent {
        float throttle = 0.0f, steer = 0.0f, speedWanted = 0.0f;
        bool pathEnded = false;
    };

    bool onKeys() const { return human || novice; }
    Intent decide(const Sight& seen);
    Sight sightNow() const;
    Sight delayedSight();
    void driveKeys(const Intent& intent, const Sight& seen);
    void hold(eng::Key key, bool down);
    void releaseAll();

    const TrackPath* path_ = nullptr;
    eng::VehicleController* car_ = nullptr;
    size_t at_ = 0;  // index of the path point last nearest
    std::deque<Sight> seen_;  // on keys: the sights of the last reaction time, oldest first
    int steerHeld_ = 0;       // novice: the steering key it holds (+1 right, -1 left, 0 none)
    bool held_[static_cast<size_t>(eng::Key::Count)] = {};
};

// The steer (-1 left .. 1 right) that turns a car facing `forward` with `right` as its right
// towards `target` from `from`, full lock at `maxDegrees`. Steering right turns towards `right`.
float pursuitSteer(eng::vec3 from, eng::vec3 forward, eng::vec3 right, eng::vec3 target, float maxDegrees);

// The horizontal unit vector to the right of travel from `a` to `b` (the world is left-handed:
// +Z ahead has +X on its right); +X when the two points share a column.
eng::vec3 rightOfTravel(eng::vec3 a, eng::vec3 b);

// The on/off key a driver holds to bring a ramped control at `current` towards `wanted` (both -1 to
// 1): +1 (the right or accelerate key), -1 (the other one) or 0 (neither) within `band` of it.
int keyTowards(float current, float wanted, float band);

// The steering key a beginner holds, given the one it holds now (`held`: +1 right, -1 left, 0 none):
// it keeps a key down until the wheel at `current` has passed `wanted` by `overshoot`, and presses
// one only when the wheel is more than `slack` off where it wants it. So it overshoots and corrects.
int noviceSteerKey(int held, float current, float wanted, float overshoot, float slack);

// The speed (m/s) to hold now so that slowing at `deceleration` m/s² brings the car to each later
// stretch's speed by the time it gets there: the least over the stretches of sqrt(v² + 2·a·d), with
// `speeds[i]` held from `distances[i]` metres ahead; `now` when none asks for less.
float speedForStretchesAhead(float now, const std::vector<float>& speeds, const std::vector<float>& distances, float deceleration);

}  // namespace game
