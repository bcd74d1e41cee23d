// The settings panel the menu shares with the level: it opens from the corner button, saves a
// choice at once, plays the menu's click, and its Close clears the menu's open extra panel.
#include <gtest/gtest.h>

#include "engine/audio/audio_service.h"
#include "engine/platform/prefs_store.h"
#include "engine/ui/slider.h"
#include "game/driving/settings_handler.h"
#include "game/flow/saved_keys.h"
#include "game/menu/ui_handler.h"
#include "tests/game/menu/menu_fixture.h"

namespace gametest {
namespace {

class MenuSettings : public MenuFixture {};

TEST_F(MenuSettings, TheSharedPanelOpensSavesAndClosesThroughTheMenu) {
    startMenu();
    click("Canvas/CornerButtons/Settings");
    ASSERT_TRUE(shown("Canvas/SettingsPanel/Card/Controls"));
    EXPECT_EQ(prefs().getString(game::kReverseCamMode), "ON");
    object("Canvas/SettingsPanel/Card/Music").getComponent<eng::Slider>()->setValue(0.5f);
    EXPECT_EQ(prefs().getFloat(game::kGameVolume), 0.5f);
    click("Canvas/SettingsPanel/Card/ReverseCamera");
    EXPECT_EQ(prefs().getString(game::kReverseCamMode), "OFF") << "saved with no drive camera in the scene";

    auto* panel = menu().add_Ons.at(0);
    ASSERT_NE(panel, nullptr);
    auto* handler = panel->getComponent<game::SettingsHandler>();
    ASSERT_NE(handler, nullptr) << "the first add-on is the settings panel";
    auto& mixer = engine().get<eng::AudioService>().mixer();
    const int before = mixer.voicesOf("click");
    handler->PlayButtonClick();
    handler->PlayButtonClick();
    EXPECT_EQ(mixer.voicesOf("click"), before + 2) << "clicks overlap";

    click("Canvas/SettingsPanel/Card/Close");
    EXPECT_FALSE(shown("Canvas/SettingsPanel"));
    EXPECT_EQ(menu().uIPanelsFlow[1].extraPanel, nullptr);
}

}  // namespace
}  // namespace gametest
