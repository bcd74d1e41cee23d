/*
 * Connects the settings widgets to the store and to the engine systems they control. Start fills
 * the widgets from the store and the running engine, and afterwards each widget's handler applies
 * its change, saves it, or does both. The two applySaved functions need no panel: they read the
 * same keys and put the saved values on the mixer and renderer. Volumes are stored as linear gain
 * and become decibels only on their way to the mixer.
 */
#include "game/driving/settings_handler.h"

#include <cmath>

#include "engine/audio/audio_levels.h"
#include "engine/audio/audio_service.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/platform/prefs_store.h"
#include "engine/platform/rumble.h"
#include "engine/render/render_system.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "engine/vehicle/drive_camera.h"
#include "game/flow/saved_keys.h"

namespace game {

namespace {
// Both dropdowns offer three entries, so 0 to 2 is the valid range for either; adding an entry
// means widening this.
bool choice(int index) { return index >= 0 && index <= 2; }

// Without an audio service this does nothing, and callers that save the gain still do so.
void setMixer(eng::Engine& engine, const char* parameter, float val) {
    if (auto* audio = engine.find<eng::AudioService>()) audio->mixer().setParameter(parameter, volumeDecibels(val));
}
}  // namespace

float volumeDecibels(float val) {
    // Written as a negated test so that NaN also ends at silence, along with 0 and negative gains.
    if (!(val > 0.0f)) return eng::kSilenceDecibels;
    // A gain of 1 gives 0 dB and 0.5 about -6 dB; 0.00001 would give -100 dB and is raised to the
    // floor.
    return std::max(eng::kSilenceDecibels, 20.0f * std::log10(val));
}

void applySavedVolumes(eng::Engine& engine) {
    const auto& prefs = engine.get<eng::PrefsStore>();
    setMixer(engine, "MusicVol", prefs.getFloat(kGameVolume, kGameVolumeDefault));
    setMixer(engine, "SFXVol", prefs.getFloat(kSFXVolume, kGameVolumeDefault));
}

int applySavedQuality(eng::Engine& engine) {
    auto& render = engine.get<eng::RenderSystem>();
    const auto& prefs = engine.get<eng::PrefsStore>();
    // A quality asked for at launch wins over the saved one, and the saved value stays in the
    // store untouched.
    if (!render.qualityFromLaunch() && prefs.hasKey(kQualityDPDV)) {
        const int saved = prefs.getInt(kQualityDPDV);
        if (choice(saved)) render.setQualityLevel(saved);
    }
    return render.qualityLevel();
}

void SettingsHandler::reflect(eng::Reflect<SettingsHandler>& r) {
    using C = SettingsHandler;
    r.field("buttonClickSFX", &C::buttonClickSFX)
        .field("control_Selector", &C::control_Selector)
        .field("quality_Selector", &C::quality_Selector)
        .field("controls", &C::controls)
        .field("qualities", &C::qualities)
        .field("reverse_On", &C::reverse_On)
        .field("reverse_Off", &C::reverse_Off)
        .field("audioSlider", &C::audioSlider)
        .field("sfxSlider", &C::sfxSlider)
        .field("rumbleToggle", &C::rumbleToggle)
        .field("keysPanel", &C::keysPanel)
        .method("QualityDPDHandler", &C::QualityDPDHandler)
        .method("ControllerDPDHandler", &C::ControllerDPDHandler)
        .method("ReverseCameraButtonHandler", &C::ReverseCameraButtonHandler)
        .method("Volume_Controller", &C::Volume_Controller)
        .method("SFXVolumeController", &C::SFXVolumeController)
        .method("RumbleToggleHandler", &C::RumbleToggleHandler)
        .method("ShowKeys", &C::ShowKeys)
        .method("CloseButton", &C::CloseButton)
        .method("PlayButtonClick", &C::PlayButtonClick);
}

// Replaces whatever the scene's content put in these two reflected lists. Start copies them into
// the dropdowns, so they must be filled before it runs.
void SettingsHandler::Awake() {
    controls = {"Buttons", "Tilt", "Steering"};
    qualities = {"Low", "Medium", "High"};
}

void SettingsHandler::Start() {
    audioSource = gameObject().getComponent<eng::AudioSource>();
    if (!control_Selector || !quality_Selector) throw eng::ContentError("control_Selector or quality_Selector is not set");
    control_Selector->addOptions(controls);
    quality_Selector->addOptions(qualities);
    auto& prefs = engine().get<eng::PrefsStore>();
    // Writes the default on first use, because ReverseCameraButtonHandler refuses to toggle unless
    // the stored text is exactly one of the two known modes.
    if (!prefs.hasKey(kReverseCamMode)) prefs.setString(kReverseCamMode, kOn);
    const std::string mode = prefs.getString(kReverseCamMode);
    if (mode == kOff) showReverse(false);
    else if (mode == kOn) showReverse(true);
    if (!audioSlider) throw eng::ContentError("audioSlider is not set");
    audioSlider->setValue(prefs.getFloat(kGameVolume, kGameVolumeDefault));
    if (sfxSlider) sfxSlider->setValue(prefs.getFloat(kSFXVolume, kGameVolumeDefault));
    // Set without notifying, so that showing the present state does not count as a change by the
    // player. The state comes from the rumble system itself, not from the store.
    if (rumbleToggle) rumbleToggle->setIsOnWithoutNotify(eng::Rumble::in(engine()).enabled());
}

// The names run opposite to the state: with the view on, `reverse_Off` shows and `reverse_On`
// hides.
void SettingsHandler::showReverse(bool on) {
    if (reverse_Off) reverse_Off->setActive(on);
    if (reverse_On) reverse_On->setActive(!on);
}

void SettingsHandler::QualityDPDHandler(int index) {
    if (!choice(index)) return;
    engine().get<eng::RenderSystem>().setQualityLevel(index);
    // The renderer takes `index`, but the selector's own value is what gets saved when there is a
    // selector; `index` is saved only without one.
    engine().get<eng::PrefsStore>().setInt(kQualityDPDV, quality_Selector ? quality_Selector->value() : index);
}

void SettingsHandler::ControllerDPDHandler(int index) {
    if (!choice(index)) return;
    // Only saved: nothing in the running level changes here.
    engine().get<eng::PrefsStore>().setInt(kControllerDPDV, control_Selector ? control_Selector->value() : index);
}

void SettingsHandler::ReverseCameraButtonHandler() {
    auto* camera = scene().findObjectOfType<eng::DriveCamera>();
    auto& prefs = engine().get<eng::PrefsStore>();
    const std::string mode = prefs.getString(kReverseCamMode);
    if (mode != kOff && mode != kOn) return;
    // The stored text is the state being toggled. From kOff, `on` becomes true, `reverse_Off`
    // shows, kOn is saved and the camera, if the scene has one, switches at once.
    const bool on = mode == kOff;
    showReverse(on);
    prefs.setString(kReverseCamMode, on ? kOn : kOff);
    if (camera) camera->setReverseView(on);
}

void SettingsHandler::Volume_Controller(float val) {
    setMixer(engine(), "MusicVol", val);
    // Saves the linear gain, not the decibels, since applySavedVolumes converts it again and the
    // slider is set from it directly.
    engine().get<eng::PrefsStore>().setFloat(kGameVolume, val);
}

void SettingsHandler::SFXVolumeController(float val) {
    setMixer(engine(), "SFXVol", val);
    engine().get<eng::PrefsStore>().setFloat(kSFXVolume, val);
}

void SettingsHandler::RumbleToggleHandler(int on) {
    eng::Rumble::in(engine()).setEnabled(on != 0);
    engine().get<eng::PrefsStore>().setString(eng::kRumbleKey, on != 0 ? kOn : kOff);
}

void SettingsHandler::ShowKeys(int show) {
    if (keysPanel) keysPanel->setActive(show != 0);
}

void SettingsHandler::CloseButton() {
    // The rebinding list has its own active state, so it is closed too; otherwise it would still
    // be open when the settings are next shown.
    ShowKeys(0);
    gameObject().setActive(false);
}

void SettingsHandler::PlayButtonClick() {
    // `audioSource` is filled in Start and may be null if the object carries none; the click is
    // then silent.
    if (audioSource && !buttonClickSFX.empty()) audioSource->PlayOneShot(buttonClickSFX);
}

}  // namespace game
