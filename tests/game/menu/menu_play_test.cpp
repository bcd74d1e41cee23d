// The real executable from the menu: a player takes the free car, paints it, swaps a part, opens
// the level map and starts level 0, all by clicking the menu's buttons; the level's car then
// wears what was chosen, read back from the saved store the run left.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/platform/prefs_store.h"
#include "engine/render/mesh_renderer.h"
#include "game/driving/player_extra_task_handler.h"
#include "game/flow/saved_keys.h"
#include "game/level/modification_loader.h"
#include "game/menu/ui_handler.h"
#include "tests/game/level/temp_dir.h"
#include "tests/game/menu/menu_fixture.h"

namespace gametest {
namespace {

// Plays the built game as a separate process with a click script, then examines what it left
// behind. The last line of its output tells which scene it ended in, and its data folder is opened
// by an engine inside the test, which loads level 0 and inspects the car there. The process must
// have ended before that engine reads the store, which lastLine ensures by waiting for it.
constexpr const char* kGame = "./tarvolt";  // the tests run in the build folder

// Gives an empty string when the command cannot start, exits with a failure or prints nothing, so
// callers need a single check. Trailing newlines go first, so that the last remaining newline is
// the one before the final line: "a\nb\n" gives "b".
std::string lastLine(const std::string& command) {
    FILE* out = popen(command.c_str(), "r");
    if (!out) return {};
    std::string text;
    char buf[4096];
    while (size_t n = fread(buf, 1, sizeof buf, out)) text.append(buf, n);
    // Output is read to its end before this call waits for the process, so a full pipe cannot
    // block it.
    if (pclose(out) != 0) return {};
    while (!text.empty() && text.back() == '\n') text.pop_back();
    const size_t nl = text.rfind('\n');
    return nl == std::string::npos ? text : text.substr(nl + 1);
}

using MenuPlay = MenuFixture;

TEST_F(MenuPlay, TheFreeCarPaintedAndDressedInTheMenuIsTheCarOfLevelZero) {
    ASSERT_TRUE(std::filesystem::exists(kGame)) << "build the tarvolt target first";
    TempDir dir;
    const auto script = dir.path() / "menu.txt";
    // Each step onto a garage panel shows the 4 s loading screen first.
    std::ofstream(script) << "time 0.5 click Canvas/MainPanel/Play\n"
                             "time 5.0 click Canvas/ShopBar/BuyButton\n"
                             "time 5.3 click Canvas/ShopBar/NextButton\n"
                             "time 10.0 click Canvas/PaintPanel/Paints0/Paint1\n"
                             "time 10.3 click Canvas/ShopBar/BuyButton\n"
                             "time 10.6 click Canvas/ShopBar/NextButton\n"
                             "time 15.0 click Canvas/PartsPanel/Parts0/Part1\n"
                             "time 15.3 click Canvas/ShopBar/BuyButton\n"
                             "time 15.6 click Canvas/ShopBar/NextButton\n"
                             "time 20.0 click Canvas/LevelMapPanel/Level0\n";
    const std::string data = (dir.path() / "data").string();
    // 1300 frames of 0.02 s make 26 s of game time, which leaves 6 s after the last click at 20.0
    // s for level 0 to load.
    const std::string line = lastLine(std::string(kGame) + " --headless --scene 1 --frames 1300 --frame-seconds 0.02 --data-dir " + data +
                                      " --input-script " + script.string() + " 2>/dev/null");
    ASSERT_FALSE(line.empty()) << "the run failed";
    EXPECT_EQ(nlohmann::json::parse(line).at("scene"), 2) << "level 0 started from the level map";

    makeEngine(data);
    EXPECT_EQ(prefs().getString(game::boughtItemKey(0, 0)), game::kPurchased);
    // The default of -1 keeps a missing key from passing as the stored choice of car 0.
    EXPECT_EQ(prefs().getInt(game::selectedItemKey(0), -1), 0);
    EXPECT_EQ(prefs().getInt(game::appliedVariationKey(0, 0, 0)), 1);
    EXPECT_EQ(prefs().getInt(game::appliedVariationKey(0, 0, 1)), 1);
    EXPECT_EQ(prefs().getInt(game::kPlayerCash), 0) << "the free car, paint and part cost nothing";

    // This static was set by the click in the other process and did not survive it, so it is set
    // here before the level loads.
    game::UIHandler::levelSelected = 0;
    ASSERT_TRUE(engine().scenes().loadNow(kLevel));
    frames(2);
    auto& car = engine().scene().requireObjectOfType<game::PlayerExtraTaskHandler>().gameObject();
    ASSERT_EQ(car.name(), "Vehicle1");
    const auto& mods = car.getComponent<game::ModificationLoader>()->modification_Data.mods;
    const auto& painted = car.findChild("Body")->getComponent<eng::MeshRenderer>()->materials();
    ASSERT_FALSE(painted.empty());
    EXPECT_EQ(painted[0], mods[0].mod_Variations[1].mod_Material);
    // Shows that the car is not simply wearing the default paint.
    EXPECT_NE(painted[0], mods[0].mod_Variations[0].mod_Material);
    EXPECT_TRUE(car.findChild("Spoiler")->activeSelf());
    EXPECT_FALSE(car.findChild("Wing")->activeSelf());
}

}  // namespace
}  // namespace gametest
