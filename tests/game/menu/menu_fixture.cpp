/*
 * Builds a headless engine on the real assets, opens the menu scene and steps it at a fixed frame
 * length. The helpers share engine_ and use it unchecked, so makeEngine or startMenu must come
 * before them. Values that outlive an engine are reset both before a test and whenever an engine
 * ends, which lets one test run several engines in turn.
 */
#include "tests/game/menu/menu_fixture.h"

#include <stdexcept>

#include "engine/app/engine_setup.h"
#include "engine/platform/ads/ad_networks.h"
#include "engine/platform/ads/scripted_primary_network.h"
#include "engine/platform/prefs_store.h"
#include "game/game_classes.h"
#include "tests/game/class_wide_values.h"
#include "game/level/gameplay_handler.h"
#include "game/menu/menu_loading_screen.h"
#include "game/menu/ui_handler.h"
#include "game/services/ad_initialize.h"
#include "game/services/ads_manager.h"

namespace gametest {

void MenuFixture::SetUp() {
    resetClassWideValues();
    ASSERT_EQ(game::AdsManager::_instance, nullptr) << "an ad manager outlived its engine";
}

void MenuFixture::endEngine() {
    engine_.reset();
    // Cleared after the engine is destroyed, so the class-wide pointer cannot carry over into the
    // next engine or trip the check in SetUp.
    game::AdsManager::_instance = nullptr;
    resetClassWideValues();
    // Frame counts belong to one engine; a release frame kept from the old one would make the next
    // act run an extra frame.
    tapReleaseFrame_ = -1;
}

eng::Engine& MenuFixture::makeEngine(const std::string& dataDir, int quality) {
    engine_ = std::make_unique<eng::Engine>(eng::EngineDef{TARVOLT_SOURCE_DIR "/assets", dataDir, false});
    eng::provideServices(*engine_, eng::ServicesDef{nullptr, quality, dataDir.empty(), true});
    game::registerGameClasses(*engine_);
    // The order gives the scene indexes: kMenu is 1 and kLevel is 2.
    engine_->scenes().setBuildList({"scenes/splash.json", "scenes/menu.json", "scenes/level.json"});
    return *engine_;
}

void MenuFixture::startMenu() {
    if (!engine_) makeEngine();
    if (!engine_->scenes().loadNow(kMenu)) throw std::runtime_error("the menu scene did not load");
    frames(1);
}

void MenuFixture::frames(int n) {
    for (int i = 0; i < n; ++i) engine_->runFrame(kMenuFrame);
}

void MenuFixture::runGame(double seconds) {
    // Counts game time, so it must be advancing for the loop to end. The 1e-9 slack below keeps
    // rounding from adding a frame: 1 s stays 50 frames.
    const double end = engine_->time().time + seconds;
    while (engine_->time().time < end - 1e-9) engine_->runFrame(kMenuFrame);
}

void MenuFixture::act(std::string_view action) {
    // A tap is released one frame after its press, and that frame must run before a new script is
    // set. A tap sent at frame 10 presses in 11 and releases in 12; the next act finds frame 11,
    // runs 12, then scripts 13.
    if (engine_->time().frameCount < tapReleaseFrame_) frames(1);
    const long long next = engine_->time().frameCount + 1;
    engine_->setInputScript(eng::InputScript::parse("frame " + std::to_string(next) + " " + std::string(action)));
    if (action.starts_with("tap ")) tapReleaseFrame_ = next + 1;
    frames(1);
}

game::UIHandler& MenuFixture::menu() const { return engine_->scene().requireObjectOfType<game::UIHandler>(); }

game::MenuLoadingScreen& MenuFixture::loading() const {
    auto* screen = object("Canvas/LoadingScreen").getComponent<game::MenuLoadingScreen>();
    if (!screen) throw std::runtime_error("the loading screen carries no MenuLoadingScreen");
    return *screen;
}

eng::PrefsStore& MenuFixture::prefs() const { return engine_->get<eng::PrefsStore>(); }

eng::ScriptedPrimaryNetwork& MenuFixture::primaryAds() const {
    // The reference cast throws std::bad_cast if the primary network is not the scripted double.
    return dynamic_cast<eng::ScriptedPrimaryNetwork&>(engine_->get<eng::AdNetworks>().primary());
}

eng::GameObject& MenuFixture::object(std::string_view path) const {
    if (auto* go = engine_->scene().findPath(path)) return *go;
    throw std::runtime_error("no object at " + std::string(path));
}

bool MenuFixture::shown(std::string_view path) const { return object(path).activeInHierarchy(); }

// A negative index turns into a huge size_t, so at() throws for it as for one past the end.
bool MenuFixture::panelShown(int index) const { return menu().uIPanels.at(static_cast<size_t>(index))->activeSelf(); }

bool MenuFixture::extraShown(int index) const { return menu().extraUIPanels.at(static_cast<size_t>(index))->activeSelf(); }

int MenuFixture::logged(std::string_view line) const {
    int n = 0;
    // Counts exact matches of the whole line, not lines that merely contain the text.
    for (const auto& l : engine_->log().lines()) n += l == line ? 1 : 0;
    return n;
}

int MenuFixture::errorsLogged() const {
    int n = 0;
    for (const auto& l : engine_->log().lines()) n += l.rfind("error", 0) == 0 ? 1 : 0;
    return n;
}

}  // namespace gametest
