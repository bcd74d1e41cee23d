/*
 * Start looks up the objects the handlers use, and the trigger callbacks then branch on the tag of
 * the volume met. They share `grounded` with Update, which pulls the body down while it is false.
 * FixedUpdate judges landings separately, from the wheels' contact, and repeats the boost rumble.
 * Finish and boost work in two stages: the trigger acts at once and a delayed call by name runs
 * levelCompleted or TurnOFFBoost.
 */
#include "game/driving/player_extra_task_handler.h"

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/particle_system.h"
#include "engine/platform/rumble.h"
#include "engine/vehicle/vehicle_controller.h"
#include "game/driving/driving_rumble.h"
#include "game/level/gameplay_handler.h"

namespace game {

void PlayerExtraTaskHandler::reflect(eng::Reflect<PlayerExtraTaskHandler>& r) {
    r.field("coin_particle", &PlayerExtraTaskHandler::coin_particle)
        .field("boostParticle", &PlayerExtraTaskHandler::boostParticle)
        .method("levelCompleted", &PlayerExtraTaskHandler::levelCompleted)
        .method("TurnOFFBoost", &PlayerExtraTaskHandler::TurnOFFBoost);
}

namespace {
void play(eng::AudioSource* source) {
    if (!source) throw eng::ContentError("the coin audio source is missing");
    source->Play();
}
// The object is activated before its particles play; one without a particle system is only shown.
void showEffect(eng::GameObject* effect, const char* what) {
    if (!effect) throw eng::ContentError(std::string(what) + " is not set");
    effect->setActive(true);
    if (auto* ps = effect->getComponent<eng::ParticleSystem>()) ps->Play();
}
}  // namespace

// Whatever is not found stays null and is judged at use: the camera and the landing check are
// skipped, while the sounds, the level and the airborne pull throw.
void PlayerExtraTaskHandler::Start() {
    zephCam = scene().find("ZephCamera");
    if (auto* coinSource = scene().find("CoinAudioSource")) coinAudioSource = coinSource->getComponent<eng::AudioSource>();
    gameplayHandler = scene().findObjectOfType<GameplayHandler>();
    rb = gameObject().getComponent<eng::Rigidbody>();
    vehicle_ = gameObject().getComponent<eng::VehicleController>();
}

void PlayerExtraTaskHandler::playOneShot(const char* clip, float volumeScale) {
    if (!coinAudioSource) throw eng::ContentError("the coin audio source is missing");
    coinAudioSource->PlayOneShot(clip, volumeScale);
}

void PlayerExtraTaskHandler::FixedUpdate() {
    if (!vehicle_ || !rb) return;
    // The wheels' contact is that of the last physics step, which is what a landing is heard from.
    if (landedThisStep(air_, vehicle_->wheelsOnGround(), rb->isKinematic(), eng::Time::kFixedDeltaTime)) {
        // Velocity y is negative while falling, so the sign is turned: at -6 both helpers get an
        // impact speed of 6.
        playOneShot(kLandSound, landingVolume(-rb->velocity().y));
        eng::Rumble::in(engine()).pulse(landingRumble(-rb->velocity().y));
    }
    // The wait also runs down without a boost, so a boost that starts long after the last buzz is
    // felt on its first step.
    boostRumbleWait_ -= eng::Time::kFixedDeltaTime;
    if ((vehicle_->boosting() || boostTriggered_) && boostRumbleWait_ <= 0.0f) {
        eng::Rumble::in(engine()).pulse(kBoostRumble);
        boostRumbleWait_ = kBoostRumbleEvery;
    }
}

GameplayHandler& PlayerExtraTaskHandler::level() const {
    if (!gameplayHandler) throw eng::ContentError("the level has no GameplayHandler");
    return *gameplayHandler;
}

// With 0.04 s of simulated steps in the frame, the pull adds 50 × 0.04 = 2 units per second of
// downward speed.
void PlayerExtraTaskHandler::Update() {
    if (grounded) return;
    if (!rb) throw eng::ContentError("the vehicle carries no rigid body");
    // Once a frame, by the game time its physics steps simulated: the body feels the frame's
    // pull at its next step, so a frame with no step pulls nothing and one with two steps pulls
    // for both, and the drive does not depend on the frame length.
    rb->setVelocity(rb->velocity() - eng::vec3(0.0f, kAirbornePull * engine().time().steppedDeltaTime, 0.0f));
}

void PlayerExtraTaskHandler::OnTriggerEnter(eng::Collider& other) {
    eng::GameObject& volume = other.gameObject();
    const std::string& tag = volume.tag();
    if (tag == "MovingHurdles") {
        // As children of the hurdle, the car and its camera are carried along until OnTriggerExit
        // detaches them.
        gameObject().setParent(&volume);
        if (zephCam) zephCam->setParent(&volume);
        playOneShot(kHitSound, kHurdleHitVolume);
        eng::Rumble::in(engine()).pulse(kHurdleRumble);
    } else if (tag == "EndTrigger") {
        // A car bouncing back through the finish completes the level once: the completion
        // silences the car, and a second one would find nothing left to silence.
        if (finishEntered_) return;
        finishEntered_ = true;
        // The timer is switched off at the crossing itself, not after the finish delay.
        level().useTimer = false;
        invoke("levelCompleted", kFinishDelay);
    } else if (tag == "Coin") {
        play(coinAudioSource);
        // Hiding the volume takes the coin out of play, so it is counted once.
        volume.setActive(false);
        // The effect is moved before it is shown, so it plays where the coin was. With no effect
        // set, showEffect throws before the coin is counted.
        if (coin_particle) coin_particle->transform().setPosition(volume.transform().position());
        showEffect(coin_particle, "coin_particle");
        level().coins_Collected += 1;
    } else if (tag == "TimePickup") {
        play(coinAudioSource);
        volume.setActive(false);
        level().IncrementTimer();
    } else if (tag == "Destructible") {
        if (volume.children().empty()) throw eng::ContentError(volume.path() + " has no broken version as its first child");
        eng::GameObject* broken = volume.children().front();
        broken->setActive(true);
        // The broken version is a child of the volume, so it must be detached before the volume is
        // hidden or it would vanish with it.
        broken->setParent(nullptr);
        volume.setActive(false);
        playOneShot(kHitSound, kCrateHitVolume);
        eng::Rumble::in(engine()).pulse(kCrateRumble);
    } else if (tag == "FailTrigger") {
        // Counting as grounded stops Update's extra pull once the fall has been registered.
        grounded = true;
        isfall = true;
        playOneShot(kFallSound, 1.0f);
        level().LevelFailed();
    } else if (tag == "Ground" || tag == "JumpTrigger") {
        grounded = true;
    } else if (tag == "BoostTrigger") {
        showEffect(boostParticle, "boostParticle");
        // The boost's end is timed in game time, which now runs faster: 7 s at 1.3 is about 5.4 s
        // of real time.
        engine().time().timeScale = kBoostTimeScale;
        boostTriggered_ = true;
        invoke("TurnOFFBoost", kBoostSeconds);
    }
}

// Setting the flag again on each stay matters where ground volumes overlap: leaving one clears it
// although the car is still inside the next.
void PlayerExtraTaskHandler::OnTriggerStay(eng::Collider& other) {
    const std::string& tag = other.gameObject().tag();
    if (tag == "Ground" || tag == "JumpTrigger" || tag == "FailTrigger") grounded = true;
}

void PlayerExtraTaskHandler::OnTriggerExit(eng::Collider& other) {
    eng::GameObject& volume = other.gameObject();
    const std::string& tag = volume.tag();
    if (tag == "MovingHurdles") {
        // Both are left without a parent, so they are expected to have none of their own before
        // meeting a hurdle.
        gameObject().setParent(nullptr);
        if (zephCam) zephCam->setParent(nullptr);
    } else if (tag == "Ground") {
        grounded = false;
    } else if (tag == "JumpTrigger") {
        // Leaving a jump volume does not start the pull; that takes leaving a "Ground" volume.
        grounded = true;
    }
}

void PlayerExtraTaskHandler::levelCompleted() { level().PreLevelCompleted(); }

void PlayerExtraTaskHandler::TurnOFFBoost() {
    engine().time().timeScale = 1.0f;
    boostTriggered_ = false;
    if (boostParticle) boostParticle->setActive(false);
}

}  // namespace game
