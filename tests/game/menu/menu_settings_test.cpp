// The settings panel the menu shares with the level: it opens from the corner button, saves a
// choice at once, plays the menu's click, and its Close clears the menu's open extra panel.
#include <gtest/gtest.h>

#include "engine/audio/audio_service.h"
#include "engine/platform/prefs_store.h"
#include "engine/render/render_system.h"
#include "engine/ui/dropdown.h"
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

// The saved quality holds from the menu's start, not from the first opening of the settings; a
// first start shows the quality the renderer runs at, and saves nothing for it; a launch's
// --quality holds for that run.
TEST_F(MenuSettings, TheSavedQualityHoldsFromTheMenuStartAndTheListShowsWhatRuns) {
    struct Case {
        const char* name;
        int saved;  // -1: nothing saved
        int launch;
        int runs;   // the renderer's level after the menu start, and the one the list shows
    };
    const Case cases[] = {{"first start", -1, -1, 1}, {"Low", 0, -1, 0}, {"Medium", 1, -1, 1}, {"High", 2, -1, 2},
                          {"damaged", 7, -1, 1},      {"launch High over a saved Low", 0, 2, 2}, {"launch Low, nothing saved", -1, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        endEngine();
        makeEngine("", c.launch);
        if (c.saved >= 0) prefs().setInt(game::kQualityDPDV, c.saved);
        startMenu();
        auto& render = engine().get<eng::RenderSystem>();
        EXPECT_EQ(render.qualityLevel(), c.runs) << "at the menu's start";
        click("Canvas/CornerButtons/Settings");
        frames(1);
        const auto& list = *object("Canvas/SettingsPanel/Card/Quality").getComponent<eng::Dropdown>();
        EXPECT_EQ(list.value(), c.runs);
        EXPECT_EQ(render.qualityLevel(), c.runs) << "opening the settings changes nothing";
        EXPECT_EQ(prefs().hasKey(game::kQualityDPDV), c.saved >= 0);
    }
}

}  // namespace
}  // namespace gametest
