// The menu's short timed loading screen (the menu's extra panel 5): while shown it fills its bar
// for show and blocks the menu's back key; 3 s in it may show an interstitial under the remote
// switch of its screenIndex; 4 s in it closes itself, or loads the level scene when a level was
// chosen (screenIndex 4). The only one in the menu scene; the menu sets screenIndex right after
// showing it. Times are seconds of game time.
#pragma once

#include "engine/core/component.h"
#include "engine/ui/slider.h"
#include "game/flow/flow_state.h"

namespace game {

class MenuLoadingScreen : public eng::Component {
public:
    eng::Slider* loadingSlider = nullptr;  // the bar, filled by time
    int screenIndex = 0;                   // 0 garage, 1 and 2 modification panels, 3 level map, 4 a level chosen
    static inline bool& escapeStatus = FlowState::escapeStatus;  // process-wide: whether the menu's back key may act
    int levelScene = 2;                    // scene index loaded for screenIndex 4

    void OnEnable() override;  // shown: blocks the back key, StopSlider in 2 s
    void Update() override;    // fills the bar
    void StopSlider();
    void ShowRequiredAD();
    void CloseLoadingScreen();

    static void reflect(eng::Reflect<MenuLoadingScreen>& r) {
        r.field("loadingSlider", &MenuLoadingScreen::loadingSlider)
            .field("screenIndex", &MenuLoadingScreen::screenIndex)
            .field("levelScene", &MenuLoadingScreen::levelScene)
            .method("StopSlider", &MenuLoadingScreen::StopSlider)
            .method("ShowRequiredAD", &MenuLoadingScreen::ShowRequiredAD)
            .method("CloseLoadingScreen", &MenuLoadingScreen::CloseLoadingScreen);
    }
};

}  // namespace game
