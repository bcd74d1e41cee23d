/*
 * Carries one drive of a level from the scene's start to its result. Awake prepares the level, the
 * clock and the coin list; Update then refreshes the counters, reads pause and retry, and runs the
 * clock down. An expired clock leads to LevelFailed, which freezes the car and puts up the video
 * offer, and VideoWatchedTest lets the drive go on with extra time. PreLevelCompleted starts the
 * winning path, whose later steps follow through delayed calls by method name. The level index
 * comes from FlowState, while rating, unlock and cash go to PrefsStore.
 */
#include "game/level/gameplay_handler.h"

#include <functional>

#include <nlohmann/json.hpp>

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/platform/prefs_store.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "game/driving/driving_sounds.h"
#include "game/driving/player_extra_task_handler.h"
#include "game/driving/track_path.h"
#include "game/driving/vehicle_package.h"
#include "game/flow/saved_keys.h"
#include "game/ghost/ghost_racer.h"
#include "game/flow/saved_values.h"
#include "game/level/level_complete_handler.h"
#include "game/level/level_rules.h"
#include "game/level/retry_action.h"
#include "game/level/watch_video_handler.h"
#include "game/services/ads_manager.h"

namespace game {

namespace {
// An unset object is an error in the content here, not something to pass over. Callers for whom an
// object is optional test the pointer themselves and do not come through this helper.
void show(eng::GameObject* go, bool on) {
    if (!go) throw eng::ContentError("a panel or object of the level controller is not set");
    go->setActive(on);
}
eng::Text& text(eng::Text* t, const char* field) {
    if (!t) throw eng::ContentError(std::string("text widget ") + field + " is not set");
    return *t;
}
}  // namespace

// Probes the names upward from Vehicle1 and stops at the first gap: with Vehicle1, Vehicle2 and
// Vehicle4 present the result is 2.
int vehicleTemplateCount(const eng::Resources& resources) {
    int n = 0;
    while (resources.exists("Vehicle" + std::to_string(n + 1))) ++n;
    return n;
}

// These strings are names used elsewhere: invoke calls such as "LevelCompleted" use the method
// names, and levelRecordCount looks for "levels_Data" in the scene document. Rename a member and
// its string together with those uses.
void GameplayHandler::reflect(eng::Reflect<GameplayHandler>& r) {
    r.field("pausePanel", &GameplayHandler::pausePanel)
        .field("levelFailPanel", &GameplayHandler::levelFailPanel)
        .field("levelCompletePanel", &GameplayHandler::levelCompletePanel)
        .field("gameplaypanel", &GameplayHandler::gameplaypanel)
        .field("watchVideoPanel", &GameplayHandler::watchVideoPanel)
        .field("settingsPanel", &GameplayHandler::settingsPanel)
        .field("loadingPanel", &GameplayHandler::loadingPanel)
        .field("coinsText", &GameplayHandler::coinsText)
        .field("timerText", &GameplayHandler::timerText)
        .field("coinsCollectedText", &GameplayHandler::coinsCollectedText)
        .field("totalCashText", &GameplayHandler::totalCashText)
        .field("remainingTimeText", &GameplayHandler::remainingTimeText)
        .field("stars", &GameplayHandler::stars)
        .field("levels_Data", &GameplayHandler::levels_Data)
        .field("timerAnimated", &GameplayHandler::timerAnimated)
        .field("endingPoint", &GameplayHandler::endingPoint)
        .field("playerCar", &GameplayHandler::playerCar)
        .field("levelCompleteButtons", &GameplayHandler::levelCompleteButtons)
        .field("completeCollider", &GameplayHandler::completeCollider)
        .field("starAnimationSound", &GameplayHandler::starAnimationSound)
        .field("musicAudioSource", &GameplayHandler::musicAudioSource)
        .field("winParticleEffect", &GameplayHandler::winParticleEffect)
        .field("noVideoFound", &GameplayHandler::noVideoFound)
        .field("videoSkippedNotice", &GameplayHandler::videoSkippedNotice)
        .method("Paused", &GameplayHandler::Paused)
        .method("GenericButtonHandler", &GameplayHandler::GenericButtonHandler)
        .method("SettingCloseButton", &GameplayHandler::SettingCloseButton)
        .method("IncrementTimer", &GameplayHandler::IncrementTimer)
        .method("ChangeController", &GameplayHandler::ChangeController)
        .method("ChangeCameraMode", &GameplayHandler::ChangeCameraMode)
        .method("ShowAD", &GameplayHandler::ShowAD)
        .method("InstantiateVehicle", &GameplayHandler::InstantiateVehicle)
        .method("PreLevelCompleted", &GameplayHandler::PreLevelCompleted)
        .method("LevelCompleted", &GameplayHandler::LevelCompleted)
        .method("CompleteSequence1Star", &GameplayHandler::CompleteSequence1Star)
        .method("CompleteSequence2Star", &GameplayHandler::CompleteSequence2Star)
        .method("CompleteSequence3Star", &GameplayHandler::CompleteSequence3Star)
        .method("EnableCompleteButtons", &GameplayHandler::EnableCompleteButtons)
        .method("LevelFailed", &GameplayHandler::LevelFailed)
        .method("WatchVideoForRespawn", &GameplayHandler::WatchVideoForRespawn)
        .method("VideoWatchedTest", &GameplayHandler::VideoWatchedTest)
        .method("Respawn", &GameplayHandler::Respawn)
        .method("NOVideoFound", &GameplayHandler::NOVideoFound)
        .method("VideoSkipped", &GameplayHandler::VideoSkipped)
        .method("PlayFailSound", &GameplayHandler::PlayFailSound);
}

void GameplayHandler::Awake() {
    // A restart from the pause panel reloads the scene with the scale still at 0, so each level
    // start must set the game running again.
    engine().time().timeScale = 1.0f;
    const auto& level = eng::at(levels_Data, FlowState::levelSelected, "levels_Data");
    engine().resources().require(level.name + "Data");
    InstantiateVehicle(0);
    eng::GameObject& marker = scene().requireWithTag("EndingPosition");
    if (!endingPoint) throw eng::ContentError("endingPoint is not set");
    endingPoint->transform().setPosition(marker.transform().position());
    endingPoint->transform().setRotation(marker.transform().rotation());
    // The list is gathered once, and RotateCoins and Respawn go on using its pointers, so the coin
    // objects must last as long as this handler does.
    coins = scene().findGameObjectsWithTag("Coin");
    currentLevel_Tcoins = level.total_Coins;
    currentLevel_Ttime = level.total_Time;
    text(timerText, "timerText").setText(floatText(level.total_Time));
    useTimer = true;
    ChangeController();
    AdsManager::Instance(engine()).showBanner();
}

// The saved choice is read against the number of templates that exist. It counts from 0 while the
// template names count from 1, so item 2 asks for "Vehicle3".
void GameplayHandler::InstantiateVehicle(int category_Selected) {
    const int item = readIndex(engine().get<eng::PrefsStore>(), selectedItemKey(category_Selected),
                               vehicleTemplateCount(engine().resources()), 0, "the vehicle templates", engine().log());
    vehicle_ = item;
    engine().resources().require("Vehicle" + std::to_string(item + 1));
}

void GameplayHandler::Update() {
    text(coinsText, "coinsText").setText(std::to_string(coins_Collected) + "/" + std::to_string(currentLevel_Tcoins));
    if (engine().input().backPressed() || engine().input().actionDown(eng::Action::Pause)) Paused();
    // Home and Next raise the loading panel while the level is being left; a retry during that
    // time is ignored so that it does not reload the level in the middle of the change.
    if (retryPressed(engine().input()) && !(loadingPanel && loadingPanel->activeInHierarchy())) GenericButtonHandler("Restart");
    // While the driving screen is up the arrow keys steer; over a panel or paused they pick buttons.
    if (auto* ui = engine().find<eng::UiSystem>())
        ui->setArrowNavigation(engine().time().timeScale == 0.0f || !gameplaypanel || !gameplaypanel->activeInHierarchy());
    RotateCoins();
    Timer();
}

void GameplayHandler::RotateCoins() {
    // One turn for every coin, made once a frame rather than once a coin.
    const eng::quat turn = eng::eulerDegrees({0.0f, 0.0f, kCoinSpin * engine().time().deltaTime});
    // Multiplying on the right applies the turn about the coin's own z axis, so a coin placed at
    // an angle spins in place and does not swing about a world axis.
    for (auto* coin : coins) coin->transform().setLocalRotation(coin->transform().localRotation() * turn);
}

void GameplayHandler::Timer() {
    // The clock is tested before it is reduced, so the failure comes one frame after the time runs
    // out: with 0.01 s left and a frame of 0.02 s it drops to -0.01, and the next frame calls
    // LevelFailed.
    if (engine().time().timeScale != 0.0f && useTimer) {
        if (currentLevel_Ttime > 0.0f)
            currentLevel_Ttime -= engine().time().deltaTime;
        else
            LevelFailed();
    }
    text(timerText, "timerText").setText(wholeNumber(currentLevel_Ttime));
}

void GameplayHandler::Paused() {
    // While one of these panels is up, the pause key does nothing. Toggling there could set the
    // time scale back to 1 under an open panel; settings opened over the pause panel must
    // therefore be closed before the game can resume.
    for (auto* panel : {levelFailPanel, levelCompletePanel, watchVideoPanel, settingsPanel})
        if (panel && panel->activeInHierarchy()) return;
    if (!pausePanel) throw eng::ContentError("pausePanel is not set");
    // One method both opens and closes the pause: the key, the Back button and "Resume" all arrive
    // here, and the panel's own state decides which way it goes. The ad belongs to the opening
    // side alone.
    if (pausePanel->activeSelf()) {
        pausePanel->setActive(false);
        engine().time().timeScale = 1.0f;
    } else {
        pausePanel->setActive(true);
        engine().time().timeScale = 0.0f;
        AdsManager::Instance(engine()).showVidAdmob();
    }
}

void GameplayHandler::ChangeController() {
    const int type = engine().get<eng::PrefsStore>().getInt(kControllerDPDV);
    // Only 0, 1 and 2 are passed on; a damaged saved value is logged and leaves the current
    // controls in force.
    if (indexWithin(type, 3)) setControllerType(engine(), type);
    else engine().log().warning("saved value " + std::to_string(type) + " under \"" + std::string(kControllerDPDV) +
                                "\" names no control type (0 to 2); the controls stay as they are");
}

// Home and Next load nothing themselves: they set a process-wide flag, which outlives this scene,
// and raise the loading panel. A name that matches no branch is ignored.
void GameplayHandler::GenericButtonHandler(std::string Name) {
    if (Name == "Home") {
        fromNextGButton = true;
        show(loadingPanel, true);
    } else if (Name == "Restart") {
        engine().scenes().loadScene(engine().scenes().activeSceneIndex());
    } else if (Name == "Resume") {
        Paused();
        // The control type may have been changed in the settings during the pause, so it is read
        // again on the way back.
        ChangeController();
    } else if (Name == "Next") {
        // Levels 0 to 2 set fromNextLButton; from level 3 on, Next sets the same flag as Home.
        if (FlowState::levelSelected < 3)
            fromNextLButton = true;
        else
            fromNextGButton = true;
        show(loadingPanel, true);
    } else if (Name == "SettingsButton") {
        show(settingsPanel, true);
    }
}

void GameplayHandler::SettingCloseButton() { show(settingsPanel, false); }

void GameplayHandler::IncrementTimer() {
    currentLevel_Ttime += kTimePickupBonus;
    // Switching on an object that is already on changes nothing, so it goes off first; a second
    // pickup during the animation then starts it again.
    show(timerAnimated, false);
    show(timerAnimated, true);
}

// A wrapper without arguments, so that LevelCompleted can schedule it by name; ShowAD serves
// EnableCompleteButtons in the same way.
void GameplayHandler::ChangeCameraMode() { setCameraMode(engine(), kCinematicCameraMode); }

void GameplayHandler::ShowAD() { AdsManager::Instance(engine()).showVidAdmob(); }

void GameplayHandler::PreLevelCompleted() {
    // The ghost's run is closed here, at the finish, and not in LevelCompleted, which comes three
    // seconds later. The component is optional: a level without a ghost completes just the same.
    if (auto* ghost = gameObject().getComponent<GhostRacer>()) ghost->finishRun();
    show(winParticleEffect, true);
    stopVehicleEngine(engine());
    invoke("LevelCompleted", 3.0f);
}

void GameplayHandler::LevelCompleted() {
    const int level = FlowState::levelSelected;
    auto& prefs = engine().get<eng::PrefsStore>();
    AdsManager::Instance(engine()).hideBanner();
    show(winParticleEffect, false);
    scene().require("All Audio Sources").setActive(false);
    show(levelCompletePanel, true);
    const std::string starsKey = levelStarsKey(level);
    {
        // The unlock and the rating are one result: a kill in between must not keep half of it.
        eng::PrefsStore::Batch result(prefs);
        const int unlocked =
            readIndex(prefs, kMaxClearedLevelNo, kUnlockCeiling + 2, 0, "the unlockable levels", engine().log());
        prefs.setInt(kMaxClearedLevelNo, unlockAfter(level, unlocked));
        // Finishing earns the first star. This replaces the rating of an earlier drive before the
        // two additions below; adding to the old value instead would push a replayed level past 3,
        // which the switch further down does not handle. A full set of coins without the time star
        // gives 1 + 1 = 2.
        prefs.setInt(starsKey, 1);
        if (coinStarEarned(coins_Collected, currentLevel_Tcoins)) addToSaved(prefs, starsKey, 1, engine().log());
        if (timeStarEarned(currentLevel_Ttime, eng::at(levels_Data, level, "levels_Data").total_Time))
            addToSaved(prefs, starsKey, 1, engine().log());
    }
    text(remainingTimeText, "remainingTimeText").setText(game::remainingTimeText(currentLevel_Ttime));
    show(gameplaypanel, false);
    invoke("ChangeCameraMode", 0.5f);
    // The rating is read back after the batch has closed, so the stars shown are the stars saved.
    // The sequence chosen here runs its first step at once.
    switch (prefs.getInt(starsKey)) {
        case 1: CompleteSequence1Star(); break;
        case 2: CompleteSequence2Star(); break;
        case 3: CompleteSequence3Star(); break;
        default: break;
    }
}

// The counter component sits on the same object as the text it drives. Both ways of failing name
// the field, so the message points to the widget that needs wiring.
LevelCompleteHandler& GameplayHandler::counterOf(eng::Text* t, const char* field) const {
    auto* counter = text(t, field).gameObject().getComponent<LevelCompleteHandler>();
    if (!counter) throw eng::ContentError(std::string(field) + " carries no LevelCompleteHandler");
    return *counter;
}

// Each call performs one step and schedules the next by the name in `self`, with `count` as the
// position. For two stars: star 0 at once, star 1 at 0.5 s, the coin count at 1.0 s, the reward at
// 2.0 s and the buttons at 3.0 s. `self` must name the wrapper that passes this same `n`, or the
// steps would change sequence halfway.
void GameplayHandler::completeSequence(int n, const char* self) {
    if (count < n) {
        show(eng::at(stars, count, "stars"), true);
        if (!musicAudioSource) throw eng::ContentError("musicAudioSource is not set");
        musicAudioSource->PlayOneShot(starAnimationSound, 3.0f);
        invoke(self, 0.5f);
    } else if (count == n) {
        counterOf(coinsCollectedText, "coinsCollectedText").SetNumber(static_cast<float>(coins_Collected));
        invoke(self, 1.0f);
    } else if (count == n + 1) {
        const int reward = levelReward(coins_Collected);
        counterOf(totalCashText, "totalCashText").SetNumber(static_cast<float>(reward));
        // The cash is paid in this step alone. `count` moves past n + 1 right after it and is not
        // reset here, so a stray further call matches no branch and cannot pay twice.
        addToSaved(engine().get<eng::PrefsStore>(), kPlayerCash, reward, engine().log());
        invoke("EnableCompleteButtons", 1.0f);
    }
    ++count;
}

void GameplayHandler::EnableCompleteButtons() {
    // The list must hold at least three buttons, all set; anything further in it is left as it
    // was.
    for (int i = 0; i < 3; ++i) {
        eng::Button* b = eng::at(levelCompleteButtons, i, "levelCompleteButtons");
        if (!b) throw eng::ContentError("a button of levelCompleteButtons is not set");
        b->setInteractable(true);
    }
    invoke("ShowAD", 0.1f);
}

// The search runs anew on every call, so methods that need the car more than once keep the
// reference they get.
eng::GameObject& GameplayHandler::player() const {
    return scene().requireObjectOfType<PlayerExtraTaskHandler>().gameObject();
}

void GameplayHandler::LevelFailed() {
    eng::GameObject& car = player();
    const auto* handler = car.getComponent<PlayerExtraTaskHandler>();
    // Past the finish the level is won: a fall off the run-off only stops the car, with no offer
    // of a continue before the complete panel.
    if (handler && handler->finishEntered()) {
        // A kinematic body no longer answers to gravity or forces, so the car stays where it is
        // until VideoWatchedTest clears the flag.
        if (auto* rb = car.getComponent<eng::Rigidbody>()) rb->setKinematic(true);
        return;
    }
    show(completeCollider, false);
    if (auto* rb = car.getComponent<eng::Rigidbody>()) rb->setKinematic(true);
    show(watchVideoPanel, true);
    show(gameplaypanel, false);
    // A time-out fails again every frame until the game stops: one jingle per failure. After a
    // fall it waits for the fall's whoosh to pass.
    if (failSounded_) return;
    failSounded_ = true;
    // The fall flag is still set at this point; VideoWatchedTest is what clears it, after using it
    // to choose whether the car must be moved.
    if (handler && handler->isfall)
        invoke("PlayFailSound", kFailAfterFall);
    else
        PlayFailSound();
}

void GameplayHandler::PlayFailSound() {
    if (!musicAudioSource) throw eng::ContentError("musicAudioSource is not set");
    musicAudioSource->PlayOneShot(kFailSound, kFailVolume);
}

// Nothing is granted here. The continue itself happens in VideoWatchedTest, while VideoSkipped and
// NOVideoFound only put up a notice.
void GameplayHandler::WatchVideoForRespawn() {
    // A new try at a video: what the last one said no longer holds.
    if (videoSkippedNotice) videoSkippedNotice->setActive(false);
    AdsManager::Instance(engine()).ShowRewardedVidADS();
}

void GameplayHandler::VideoWatchedTest() {
    eng::GameObject& car = player();
    // The body is freed before Respawn runs, since Respawn goes on to set its velocities.
    if (auto* rb = car.getComponent<eng::Rigidbody>()) rb->setKinematic(false);
    if (!watchVideoPanel) throw eng::ContentError("watchVideoPanel is not set");
    // The offer is reset while its panel is still up, so that the next failure begins it afresh.
    if (auto* offer = watchVideoPanel->getComponentInChildren<WatchVideoHandler>(true)) offer->Restart();
    show(watchVideoPanel, false);
    if (videoSkippedNotice) videoSkippedNotice->setActive(false);
    // A video watched after the offer ran out (which stopped the game) continues the level too:
    // a continue always leaves the game running.
    engine().time().timeScale = 1.0f;
    show(gameplaypanel, true);
    // The bonus is added to what is left, not put in its place: after a fall the remaining seconds
    // are kept, and after a time-out the clock starts from the bonus less the small overshoot
    // below zero.
    currentLevel_Ttime += kContinueBonus;
    failSounded_ = false;
    auto* handler = car.getComponent<PlayerExtraTaskHandler>();
    // Only a fall moves the car; after a time-out it drives on from where it stopped. The flag is
    // cleared so that a later time-out is not taken for another fall.
    if (handler->isfall) {
        handler->isfall = false;
        Respawn();
    }
}

void GameplayHandler::Respawn() {
    eng::GameObject& car = player();
    std::vector<eng::vec3> places;
    // One place per coin in the same order, so the index that nearestCoin returns is good for
    // `coins` too. Nearest is measured from where the car ended up after the fall.
    for (auto* c : coins) places.push_back(c->transform().position());
    const int i = nearestCoin(car.transform().position(), places);
    eng::GameObject* coin = eng::at(coins, i, "coins");
    // The coin is raised before the placement is worked out, because the placement starts from the
    // coin's new position.
    coin->transform().setPosition(coin->transform().position() + eng::vec3(0.0f, kRespawnLift, 0.0f));
    // On the centre line facing along the track, at rest: a player who paid for the continue
    // drives on down the road, not off it.
    const auto* track = scene().findObjectOfType<TrackPath>();
    // A scene without a TrackPath passes an empty span, leaving respawnPlacement with the coin's
    // position alone. Otherwise the span only views the track's points, which must stay unchanged
    // during the call.
    const Placement at = respawnPlacement(coin->transform().position(), track ? std::span<const eng::vec3>(track->points)
                                                                              : std::span<const eng::vec3>());
    car.transform().setPositionAndRotation(at.position, at.rotation);
    if (auto* rb = car.getComponent<eng::Rigidbody>()) {
        // Without this the speed and spin gathered in the fall would carry on from the new place.
        rb->setVelocity(eng::vec3(0.0f));
        rb->setAngularVelocity(eng::vec3(0.0f));
    }
    // The lifted coin's volume is static: the physics world takes its new place at once.
    if (auto* physics = engine().find<eng::PhysicsWorld>()) physics->syncTransforms();
    // The video's result may come after the camera has moved for this frame: the frame drawn next
    // shows the car from behind, not the place it fell to.
    placeDriveCameraBehind(engine());
}

void GameplayHandler::NOVideoFound() { show(noVideoFound, true); }

void GameplayHandler::VideoSkipped() {
    // The two notices contradict each other, so the older one is hidden first. It is optional
    // here, while the notice being shown must be set.
    if (noVideoFound) noVideoFound->setActive(false);
    show(videoSkippedNotice, true);
}

int levelRecordCount(const eng::json& levelScene) {
    // The records sit on the one GameplayHandler, anywhere in the object tree.
    // Any value may stand anywhere in a damaged file: only members of the expected kinds are looked at.
    auto member = [](const eng::json& j, const char* key) -> const eng::json* {
        if (!j.is_object()) return nullptr;
        const auto it = j.find(key);
        return it != j.end() ? &*it : nullptr;
    };
    // A std::function, because the lambda calls itself for the children and a plain `auto` lambda
    // cannot name itself in its own body.
    std::function<int(const eng::json*)> search = [&](const eng::json* objects) {
        if (!objects || !objects->is_array()) return 0;
        for (const auto& o : *objects) {
            if (const eng::json* components = member(o, "components"); components && components->is_array())
                for (const auto& c : *components) {
                    const eng::json* type = member(c, "type");
                    const eng::json* levels = member(c, "levels_Data");
                    // The first handler with a non-empty array decides. An empty array returns 0,
                    // which the caller cannot tell from finding nothing, so the search then moves
                    // on to the next object.
                    if (type && *type == "GameplayHandler" && levels && levels->is_array())
                        return static_cast<int>(levels->size());
                }
            // Depth first: an object's own components are looked at before its children, and its
            // children before its next sibling. Any count other than 0 ends the search at every
            // level.
            if (const int n = search(member(o, "children"))) return n;
        }
        return 0;
    };
    return search(member(levelScene, "objects"));
}

}  // namespace game
