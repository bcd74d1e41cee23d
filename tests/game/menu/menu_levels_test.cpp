// The level map on the real menu scene: the unlock pass and the stars at menu start.
#include <string>

#include "engine/platform/prefs_store.h"
#include "engine/ui/button.h"
#include "game/flow/saved_keys.h"
#include "game/menu/ui_handler.h"
#include "tests/game/menu/menu_fixture.h"

namespace gametest {
namespace {

// Starts the real menu with chosen values in the preference store, then compares each level
// button, its lock and its stars with what those values imply. Order matters in these tests: the
// engine is made first, the keys are stored, and only then does the menu start, because that start
// is when the unlock pass reads the store. The level count is taken from the menu's own
// levels_Data, so the checks follow the length of the map.
struct UnlockCase {
    const char* name;
    int maxCleared;  // below -100: absent; kLast: the last level of the map
    int unlocked;    // levels 0 .. unlocked-1; kLast: all
};

// Stands for the end of the map, whose length is known only once a menu has started: as maxCleared
// it turns into n - 1, as unlocked into n.
constexpr int kLast = 1000;

class LevelMapUnlock : public MenuFixture, public testing::WithParamInterface<UnlockCase> {};

std::string level(int i) { return "Canvas/LevelMapPanel/Level" + std::to_string(i); }

TEST_P(LevelMapUnlock, UnlocksLevelsUpToTheStoredValue) {
    const UnlockCase c = GetParam();
    makeEngine();
    startMenu();
    const int n = static_cast<int>(menu().levels_Data.size());
    // The case One opens levels 0 and 1, so a third level is needed to see one that stays locked.
    ASSERT_GE(n, 3);
    endEngine();
    makeEngine();
    if (c.maxCleared > -100) prefs().setInt(game::kMaxClearedLevelNo, c.maxCleared == kLast ? n - 1 : c.maxCleared);
    startMenu();
    // Covers the Absent case too, where the test itself stores nothing.
    EXPECT_TRUE(prefs().hasKey(game::kMaxClearedLevelNo));
    for (int i = 0; i < n; ++i) {
        const bool open = i < (c.unlocked == kLast ? n : c.unlocked);
        EXPECT_EQ(object(level(i)).getComponent<eng::Button>()->interactable(), open) << i;
        EXPECT_EQ(object(level(i) + "/Lock").activeSelf(), !open) << i;
    }
    EXPECT_EQ(errorsLogged(), 0);
}

INSTANTIATE_TEST_SUITE_P(Stored, LevelMapUnlock,
                         testing::Values(UnlockCase{"Absent", -1000, 1}, UnlockCase{"BelowZero", -1, 0}, UnlockCase{"Zero", 0, 1},
                                         UnlockCase{"One", 1, 2}, UnlockCase{"TheLastLevel", kLast, kLast}),
                         [](const testing::TestParamInfo<UnlockCase>& info) { return std::string(info.param.name); });

using LevelMap = MenuFixture;

TEST_F(LevelMap, ShowsTheStarsOfEachUnlockedLevel) {
    makeEngine();
    // Opens levels 0 to 2, the three whose stars are read below.
    prefs().setInt(game::kMaxClearedLevelNo, 2);
    prefs().setInt(game::levelStarsKey(0), 3);
    prefs().setInt(game::levelStarsKey(1), 2);
    prefs().setInt(game::levelStarsKey(2), 0);
    startMenu();
    const int expected[3] = {3, 2, 0};
    for (int l = 0; l < 3; ++l)
        for (int s = 0; s < 3; ++s)
            EXPECT_EQ(object(level(l) + "/Star" + std::to_string(s)).activeSelf(), s < expected[l]) << "level " << l << " star " << s;
}

TEST_F(LevelMap, AStoredValueBeyondTheMapStopsAtTheLastEntryWithAnError) {
    makeEngine();
    prefs().setInt(game::kMaxClearedLevelNo, 400);
    prefs().setInt(game::levelStarsKey(0), 1);
    startMenu();
    const int n = static_cast<int>(menu().levels_Data.size());
    EXPECT_GE(errorsLogged(), 1);
    EXPECT_EQ(menu().uIPanelsFlow.size(), 6u) << "the rest of the menu's start still runs";
    for (int i = 0; i < n; ++i) EXPECT_FALSE(object(level(i) + "/Lock").activeSelf()) << "the entries before the fault stay unlocked";
    EXPECT_TRUE(object(level(0) + "/Star0").activeSelf());
}

}  // namespace
}  // namespace gametest
