/*
 * Runs the real game engine frame by frame at a fixed length, so that a test decides exactly how
 * much time passes between an action and a check. makeEngine() builds the engine, loadLevel()
 * builds one if there is none and opens the scene, and the other helpers then step frames or look
 * up objects in the current scene. Values kept in static members outlive an engine, so they are
 * reset both before a test and whenever an engine ends.
 */
#include "tests/game/level/level_fixture.h"

#include <stdexcept>

#include "engine/app/engine_setup.h"
#include "engine/physics/rigidbody.h"
#include "engine/platform/ads/ad_networks.h"
#include "engine/platform/ads/scripted_primary_network.h"
#include "engine/platform/ads/scripted_video_network.h"
#include "engine/platform/prefs_store.h"
#include "game/driving/player_extra_task_handler.h"
#include "game/game_classes.h"
#include "tests/game/class_wide_values.h"
#include "game/level/gameplay_handler.h"
#include "game/menu/ui_handler.h"
#include "game/services/ad_initialize.h"
#include "game/services/ads_manager.h"

namespace gametest {

void LevelFixture::SetUp() {
    resetClassWideValues();
    ASSERT_EQ(game::AdsManager::_instance, nullptr) << "an ad manager outlived its engine";
}

// Works without an engine too, as resetting an empty pointer does nothing; tests call it to start
// over, and TearDown calls it again.
void LevelFixture::endEngine() {
    // Destroyed first, because the check below is about what its destruction leaves behind.
    engine_.reset();
    EXPECT_EQ(game::AdsManager::_instance, nullptr) << "the ad manager stayed registered after its engine ended";
    // Cleared even when the check has failed, so one leak doesn't fail the tests that follow.
    game::AdsManager::_instance = nullptr;
    resetClassWideValues();
    // Frame numbers belong to one engine; an old one would make act() wait for a tap that the new
    // engine never had.
    tapReleaseFrame_ = -1;
}

eng::Engine& LevelFixture::makeEngine(const std::string& dataDir, bool houseAds) {
    // Assigning builds the new engine before the old one is destroyed, so call endEngine() first
    // when replacing one.
    engine_ = std::make_unique<eng::Engine>(eng::EngineDef{TARVOLT_SOURCE_DIR "/assets", dataDir, false});
    eng::provideServices(*engine_, eng::ServicesDef{nullptr, -1, dataDir.empty(), !houseAds, "", adSettings});
    game::registerGameClasses(*engine_);
    // The order gives the scene numbers: kMenuScene is 1 and kLevelScene is 2.
    engine_->scenes().setBuildList({"scenes/splash.json", "scenes/menu.json", "scenes/level.json"});
    return *engine_;
}

void LevelFixture::loadLevel(int levelIndex) {
    if (!engine_) makeEngine();
    game::UIHandler::levelSelected = levelIndex;
    if (!engine_->scenes().loadNow(kLevelScene)) throw std::runtime_error("the level scene did not load");
}

void LevelFixture::frames(int n) {
    for (int i = 0; i < n; ++i) engine_->runFrame(kFrame);
}

void LevelFixture::runGame(double seconds) {
    const double end = engine_->time().time + seconds;
    // The small margin absorbs rounding in the summed frame times, which could otherwise add a
    // 51st frame to one second.
    while (engine_->time().time < end - 1e-9) {
        const double before = engine_->time().time;
        engine_->runFrame(kFrame);
        if (engine_->time().time == before) return;  // paused: game time no longer passes
    }
}

// Tests before each frame, so a condition that already holds costs no frame, and once more after
// the last.
bool LevelFixture::runUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        engine_->runFrame(kFrame);
    }
    return done();
}

void LevelFixture::act(std::string_view action) {
    // A new script replaces the old one: let a tap still holding its key go first.
    if (engine_->time().frameCount < tapReleaseFrame_) frames(1);
    // With the count at 10, "tap R" is scripted for frame 11 and lets go in frame 12. This call
    // ends at 11, so a following act() first runs one more frame.
    const long long next = engine_->time().frameCount + 1;
    engine_->setInputScript(eng::InputScript::parse("frame " + std::to_string(next) + " " + std::string(action)));
    if (action.starts_with("tap ")) tapReleaseFrame_ = next + 1;
    frames(1);
}

game::GameplayHandler& LevelFixture::level() const { return engine_->scene().requireObjectOfType<game::GameplayHandler>(); }

game::PlayerExtraTaskHandler& LevelFixture::player() const {
    return engine_->scene().requireObjectOfType<game::PlayerExtraTaskHandler>();
}

eng::GameObject& LevelFixture::vehicle() const { return player().gameObject(); }

eng::Rigidbody& LevelFixture::body() const {
    auto* rb = vehicle().getComponent<eng::Rigidbody>();
    if (!rb) throw std::runtime_error("the vehicle carries no rigid body");
    return *rb;
}

eng::PrefsStore& LevelFixture::prefs() const { return engine_->get<eng::PrefsStore>(); }

eng::ScriptedPrimaryNetwork& LevelFixture::primaryAds() const {
    // The cast throws std::bad_cast when the engine was made with the house networks.
    return dynamic_cast<eng::ScriptedPrimaryNetwork&>(engine_->get<eng::AdNetworks>().primary());
}

eng::ScriptedVideoNetwork& LevelFixture::videoAds() const {
    return dynamic_cast<eng::ScriptedVideoNetwork&>(engine_->get<eng::AdNetworks>().video());
}

eng::GameObject& LevelFixture::object(std::string_view path) const {
    if (auto* go = engine_->scene().findPath(path)) return *go;
    throw std::runtime_error("no object at " + std::string(path));
}

// A path that leads nowhere throws instead of reading as hidden, so a misspelt one can't satisfy
// an EXPECT_FALSE.
bool LevelFixture::shown(std::string_view path) const { return object(path).activeInHierarchy(); }

void LevelFixture::teleport(eng::vec3 where) {
    // The quaternion is written w first, so this is no rotation at all. Both velocities are
    // cleared below, or the car would carry its old motion to the new place.
    vehicle().transform().setPositionAndRotation(where, eng::quat(1.0f, 0.0f, 0.0f, 0.0f));
    body().setVelocity(eng::vec3(0.0f));
    body().setAngularVelocity(eng::vec3(0.0f));
}

float LevelFixture::timeScale() const { return engine_->time().timeScale; }

int LevelFixture::logged(std::string_view line) const {
    int n = 0;
    for (const auto& l : engine_->log().lines()) n += l == line ? 1 : 0;
    return n;
}

std::vector<std::string> LevelFixture::levelNames() {
    loadLevel(0);
    std::vector<std::string> names;
    for (const auto& record : level().levels_Data) names.push_back(record.name);
    return names;
}

}  // namespace gametest
