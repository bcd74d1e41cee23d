// The settings panel's controller: driving controls, graphics quality, the drive camera's reverse
// view, music and sound-effect volumes and the rumble switch, each saved at once in the store and
// applied (see below). On the panel's root object, in the menu and in the level (the template
// SettingsPanel); the panel's own audio source plays the menu's click sound.
//
// The control type takes effect when the next level starts or play resumes from the pause screen
// (GameplayHandler reads "ControllerDPDV"); quality, volumes and rumble at once; the reverse view at
// once on the scene's drive camera, else when the next drive camera is made.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"

namespace eng {
class AudioSource;
class Dropdown;
class Engine;
class GameObject;
class Slider;
class Toggle;
}  // namespace eng

namespace game {

// The mixer level in decibels for a slider's linear gain: 20 log10(val), held at the mixer's
// silence floor (-80 dB) for 0 and below, so a slider at 0 never reaches minus infinity.
float volumeDecibels(float val);

// Sets the mixer's "MusicVol" and "SFXVol" to the saved "GameVolume" and "SFXVolume".
void applySavedVolumes(eng::Engine& engine);

// Puts the saved "QualityDPDV" (0 Low, 1 Medium, 2 High) on the renderer, so a choice holds from
// the next start on; nothing saved, a value out of range or a quality the launch asked for
// (--quality) leave the renderer as it is. Returns the level the renderer runs at.
int applySavedQuality(eng::Engine& engine);

class SettingsHandler : public eng::Component {
public:
    std::string buttonClickSFX;                // clip name of the click
    eng::Dropdown* control_Selector = nullptr;
    eng::Dropdown* quality_Selector = nullptr;
    std::vector<std::string> controls;         // filled when created: "Buttons", "Tilt", "Steering"
    std::vector<std::string> qualities;        // filled when created: "Low", "Medium", "High"
    eng::AudioSource* audioSource = nullptr;   // the panel's own, taken on the first frame
    eng::GameObject* reverse_On = nullptr;     // shown while the reverse view is "OFF"
    eng::GameObject* reverse_Off = nullptr;    // shown while it is "ON"
    eng::Slider* audioSlider = nullptr;        // music, linear gain 0..1
    eng::Slider* sfxSlider = nullptr;          // sound effects, linear gain 0..1; optional
    eng::Toggle* rumbleToggle = nullptr;       // controller rumble on or off; optional
    eng::GameObject* keysPanel = nullptr;      // the key rebinding list over the panel; optional

    void Awake() override;
    void Start() override;

    void QualityDPDHandler(int index);
    void ControllerDPDHandler(int index);
    void ReverseCameraButtonHandler();
    void Volume_Controller(float val);
    void SFXVolumeController(float val);
    void RumbleToggleHandler(int on);
    void ShowKeys(int show);  // 1 opens the rebinding list, 0 closes it
    void CloseButton();
    void PlayButtonClick();

    static void reflect(eng::Reflect<SettingsHandler>& r);

private:
    void showReverse(bool on);
};

}  // namespace game
