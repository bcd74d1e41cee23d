// Turns the trigger volumes the player's vehicle meets into game events by their tags: coins,
// time pickups, boosts, breakable props, moving hurdles, ground, fail and end volumes. Sits on
// the vehicle's root object; other components find the player through it. It also sounds the
// car's knocks: a hit on a crate or a hurdle, and a landing after a jump (driving_sounds.h),
// through the level's coin audio source.
#pragma once

#include "engine/core/component.h"
#include "game/driving/driving_sounds.h"

namespace eng {
class AudioSource;
class Rigidbody;
class VehicleController;
}  // namespace eng

namespace game {

class GameplayHandler;

class PlayerExtraTaskHandler : public eng::Component {
public:
    static constexpr float kAirbornePull = 50.0f;   // units per second squared
    static constexpr float kBoostTimeScale = 1.3f;
    static constexpr float kBoostSeconds = 7.0f;    // game time
    static constexpr float kFinishDelay = 1.0f;     // game time

    eng::GameObject* zephCam = nullptr;
    eng::AudioSource* coinAudioSource = nullptr;
    eng::GameObject* coin_particle = nullptr;
    GameplayHandler* gameplayHandler = nullptr;
    bool isfall = false;
    eng::Rigidbody* rb = nullptr;
    bool grounded = true;
    eng::GameObject* boostParticle = nullptr;

    void Start() override;
    void FixedUpdate() override;  // watches the wheels for a landing
    void Update() override;
    void OnTriggerEnter(eng::Collider& other) override;
    void OnTriggerStay(eng::Collider& other) override;
    void OnTriggerExit(eng::Collider& other) override;

    void levelCompleted();
    void TurnOFFBoost();
    // The finish was entered: the level is won and completing, whatever befalls the car after.
    bool finishEntered() const { return finishEntered_; }

    static void reflect(eng::Reflect<PlayerExtraTaskHandler>& r);

private:
    GameplayHandler& level() const;
    void playOneShot(const char* clip, float volumeScale);

    eng::VehicleController* vehicle_ = nullptr;  // the vehicle package's car on this object, if any
    AirTime air_;
    bool finishEntered_ = false;                 // the finish was entered: the level is completing
    bool boostTriggered_ = false;                // a boost volume's speed-up runs
    float boostRumbleWait_ = 0.0f;               // seconds of game time to the next boost buzz
};

}  // namespace game
