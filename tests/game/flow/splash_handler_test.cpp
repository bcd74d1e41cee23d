// The simpler splash controller: its own key, a panel while that key reads 0, nothing else.
#include "game/flow/splash_handler.h"

#include <gtest/gtest.h>

#include "engine/platform/prefs_store.h"
#include "game/flow/saved_keys.h"
#include "tests/game/driving/test_scene.h"

namespace gametest {
namespace {

TEST(SplashHandler, WritesItsKeyAtTheFirstLaunchAndShowsThePanelWhileItReadsZero) {
    TestScene s("tests/game/flow/data/scenes/splash_handler.json");
    auto& prefs = s.engine().get<eng::PrefsStore>();
    s.frames(1);
    EXPECT_EQ(prefs.getInt(game::kPrivacyAccepted, -1), 0);
    EXPECT_FALSE(s.shown("Panel")) << "the launch that writes the key shows nothing";

    s.reload();
    s.frames(1);
    EXPECT_TRUE(s.shown("Panel"));
    EXPECT_FALSE(s.shown("Loading"));

    prefs.setInt(game::kPrivacyAccepted, 1);
    s.reload();
    s.frames(1);
    EXPECT_FALSE(s.shown("Panel"));
}

}  // namespace
}  // namespace gametest
