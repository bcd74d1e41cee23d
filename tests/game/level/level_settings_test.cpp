// The settings panel in the real level scene, opened from the pause screen: each choice saved at
// once and applied when it should be; the saved choices shown on the panel's first frame.
#include <cmath>

#include <gtest/gtest.h>

#include "engine/audio/audio_service.h"
#include "engine/platform/app_services.h"
#include "engine/platform/prefs_store.h"
#include "engine/render/render_system.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/slider.h"
#include "engine/vehicle/drive_camera.h"
#include "engine/vehicle/vehicle_controls.h"
#include "game/driving/fps60.h"
#include "game/driving/settings_handler.h"
#include "game/flow/saved_keys.h"
#include "tests/game/level/level_fixture.h"

namespace gametest {
namespace {

// Opens the settings over a paused level, works the toggle, sliders and dropdowns, and compares
// three places: the saved preference, the live service or camera, and what the panel shows. Tests
// that need a value saved beforehand make the engine first, write the preference, and then load
// the level. The reverse view, volumes and quality take effect at once, whereas the control type
// waits for the resume. The last test stands apart and builds bare engines without a level.
constexpr std::string_view kCard = "Canvas/SettingsPanel/Card";

// The accessors look their object up on each call, so they follow the scene that is loaded now.
// They dereference the component directly: the named child must exist and carry it.
class Settings : public LevelFixture {
protected:
    // The level, paused, with the settings open: the panel's first frame has run.
    void openSettings(int levelIndex = 0) {
        // An engine made by the test is kept, and with it the preferences written before the level
        // starts.
        if (!engine_) makeEngine();
        loadLevel(levelIndex);
        frames(2);
        act("tap Escape");
        act("click Canvas/PausePanel/Card/Settings");
        // One frame after the click, so that the panel's first-frame set-up has run before a test
        // reads or changes a control.
        frames(1);
        // A failed ASSERT leaves this helper only; the calling test carries on.
        ASSERT_TRUE(shown("Canvas/SettingsPanel"));
    }
    std::string path(std::string_view child) const { return std::string(kCard) + "/" + std::string(child); }
    eng::Dropdown& dropdown(std::string_view name) { return *object(path(name)).getComponent<eng::Dropdown>(); }
    eng::Slider& slider(std::string_view name) { return *object(path(name)).getComponent<eng::Slider>(); }
    eng::DriveCamera& camera() { return *object("ZephCamera").getComponent<eng::DriveCamera>(); }
    game::SettingsHandler& handler() { return *object("Canvas/SettingsPanel").getComponent<game::SettingsHandler>(); }
    float musicDb() const { return *engine().get<eng::AudioService>().mixer().getParameter("MusicVol"); }
};

TEST_F(Settings, FirstStartSavesReverseOnAndTheOptionsAreListed) {
    makeEngine();
    // Shows that nothing was saved beforehand, so the "ON" found below was written while the level
    // and its settings came up.
    ASSERT_FALSE(engine().get<eng::PrefsStore>().hasKey(game::kReverseCamMode));
    openSettings();
    EXPECT_EQ(prefs().getString(game::kReverseCamMode), "ON");
    // The picture is the reverse of the mode: ReverseOff is shown while the mode is ON, and
    // ReverseOn while it is OFF.
    EXPECT_TRUE(shown(path("ReverseCamera/ReverseOff")));
    EXPECT_FALSE(shown(path("ReverseCamera/ReverseOn")));
    EXPECT_TRUE(camera().reverseView()) << "the drive camera looks back while reversing";
    // The order matters, since the index is what gets saved: 1 is Tilt in this list, and 2 is High
    // in the next.
    EXPECT_EQ(dropdown("Controls").options(), (std::vector<std::string>{"Buttons", "Tilt", "Steering"}));
    EXPECT_EQ(dropdown("Quality").options(), (std::vector<std::string>{"Low", "Medium", "High"}));
}

TEST_F(Settings, TogglingTheReverseViewTwiceComesBackToTheFirstState) {
    openSettings();
    act("click " + path("ReverseCamera"));
    EXPECT_EQ(prefs().getString(game::kReverseCamMode), "OFF");
    EXPECT_FALSE(camera().reverseView()) << "the live camera follows at once";
    EXPECT_TRUE(shown(path("ReverseCamera/ReverseOn")));
    EXPECT_FALSE(shown(path("ReverseCamera/ReverseOff")));
    act("click " + path("ReverseCamera"));
    EXPECT_EQ(prefs().getString(game::kReverseCamMode), "ON");
    EXPECT_TRUE(camera().reverseView());
    EXPECT_TRUE(shown(path("ReverseCamera/ReverseOff")));
    EXPECT_FALSE(shown(path("ReverseCamera/ReverseOn")));
}

TEST_F(Settings, AnUnknownSavedModeLeavesTheToggleAlone) {
    makeEngine();
    engine().get<eng::PrefsStore>().setString(game::kReverseCamMode, "MAYBE");
    openSettings();
    // The state before the click is recorded and not assumed, because the test asks just that an
    // unknown mode leaves both pictures as they were.
    const bool on = shown(path("ReverseCamera/ReverseOn")), off = shown(path("ReverseCamera/ReverseOff"));
    act("click " + path("ReverseCamera"));
    EXPECT_EQ(prefs().getString(game::kReverseCamMode), "MAYBE");
    EXPECT_EQ(shown(path("ReverseCamera/ReverseOn")), on);
    EXPECT_EQ(shown(path("ReverseCamera/ReverseOff")), off);
}

TEST_F(Settings, TheMusicSliderSetsDecibelsAndSavesTheGainEvenAtZero) {
    openSettings();
    // Decibels are 20 times the base-10 logarithm of the gain: 0.5 gives 20 * -0.30103 = -6.0206
    // and 0.1 gives -20. At 0 the logarithm would be minus infinity, so the value stops at -80.
    const struct {
        float gain;
        float decibels;
    } cases[] = {{0.5f, -6.0206f}, {1.0f, 0.0f}, {0.1f, -20.0f}, {0.0f, -80.0f}};  // each a change of the slider
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gain);
        slider("Music").setValue(c.gain);
        EXPECT_NEAR(musicDb(), c.decibels, 0.01f);
        EXPECT_TRUE(std::isfinite(musicDb()));
        // The default of -1 tells a missing key from a saved gain of 0.
        EXPECT_EQ(prefs().getFloat(game::kGameVolume, -1.0f), c.gain);
    }
    slider("Music").setValue(0.5f);
    EXPECT_NEAR(musicDb(), -6.02f, 0.01f) << "the music comes back after silence";
    slider("Sounds").setValue(0.5f);
    EXPECT_NEAR(*engine().get<eng::AudioService>().mixer().getParameter("SFXVol"), -6.02f, 0.01f);
    EXPECT_EQ(prefs().getFloat(game::kSFXVolume, -1.0f), 0.5f);
    // Neither a negative gain nor NaN has a usable logarithm; both end at the same floor as
    // silence.
    EXPECT_EQ(game::volumeDecibels(-1.0f), -80.0f);
    EXPECT_EQ(game::volumeDecibels(NAN), -80.0f);
}

TEST_F(Settings, SavedVolumesHoldFromTheLevelsStartAndPresetTheSliders) {
    makeEngine();
    engine().get<eng::PrefsStore>().setFloat(game::kGameVolume, 0.1f);
    // The level is loaded here without openSettings, so the mixer can be checked before the panel
    // has been shown. At a gain of 0.1 the music must already be at -20 dB.
    loadLevel(0);
    frames(1);
    EXPECT_NEAR(musicDb(), -20.0f, 0.01f) << "before the panel was ever shown";
    act("tap Escape");
    act("click Canvas/PausePanel/Card/Settings");
    EXPECT_FLOAT_EQ(slider("Music").value(), 0.1f);
}

TEST_F(Settings, TiltChosenFromThePauseTakesEffectAtResume) {
    openSettings();
    auto& controls = eng::VehicleControls::in(engine());
    ASSERT_EQ(controls.controllerType(), eng::VehicleControls::kButtons);
    // Index 1 is Tilt. The choice goes through two steps: the dropdown saves it, and Resume reads
    // it back and applies it. Closing the settings in between does not apply it.
    dropdown("Controls").choose(1);
    EXPECT_EQ(prefs().getInt(game::kControllerDPDV), 1) << "saved at once";
    EXPECT_EQ(controls.controllerType(), eng::VehicleControls::kButtons) << "but not applied yet";
    act("click " + path("Close"));
    EXPECT_FALSE(shown("Canvas/SettingsPanel"));
    act("click Canvas/PausePanel/Card/Resume");
    EXPECT_EQ(controls.controllerType(), eng::VehicleControls::kTilt);
}

TEST_F(Settings, ASavedQualityOfTwoPresetsHighAndSetsTheLevelAgain) {
    makeEngine();
    engine().get<eng::PrefsStore>().setInt(game::kQualityDPDV, 2);
    // The renderer is set to a level other than the saved 2, so finding 2 later shows that the
    // saved value was applied.
    engine().get<eng::RenderSystem>().setQualityLevel(0);
    openSettings();
    EXPECT_EQ(dropdown("Quality").valueText(), "High");
    EXPECT_EQ(engine().get<eng::RenderSystem>().qualityLevel(), 2);
    dropdown("Quality").choose(1);
    EXPECT_EQ(engine().get<eng::RenderSystem>().qualityLevel(), 1);
    EXPECT_EQ(prefs().getInt(game::kQualityDPDV), 1);
    // The handlers are called directly because the dropdowns have no such entries. Of the three
    // qualities the last index is 2, so 7 must change neither the renderer nor the saved value.
    handler().QualityDPDHandler(7);
    handler().ControllerDPDHandler(-1);
    EXPECT_EQ(engine().get<eng::RenderSystem>().qualityLevel(), 1) << "indices beyond the list are ignored";
    EXPECT_EQ(prefs().getInt(game::kQualityDPDV), 1);
}

TEST_F(Settings, ThePhoneAimsAtThreeHundredFramesAndTheDesktopLeavesVsync) {
    for (const auto kind : {eng::DeviceKind::Phone, eng::DeviceKind::Desktop}) {
        // This local engine hides the fixture's engine() and loads no level. AppServices goes in
        // before FPS60 is added, and no frame runs before the check, so the rate is set as the
        // component is added.
        eng::Engine engine(eng::EngineDef{TARVOLT_SOURCE_DIR "/assets", "", false});
        auto& app = engine.provide(std::make_unique<eng::AppServices>(engine.log(), kind));
        engine.scene().createObject("GameSettings").addComponent<game::FPS60>();
        EXPECT_EQ(app.targetFrameRate(), kind == eng::DeviceKind::Phone ? 300 : 0);
    }
}

}  // namespace
}  // namespace gametest
