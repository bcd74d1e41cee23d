// The menu's rules as pure functions: cash text, garage browsing, the panel line and the loading
// screen's bar and ad switches. Used by UIHandler and MenuLoadingScreen; unit-tested without a scene.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace game {

// Cash and prices as the player reads them: plain decimal followed by "$" (0$, 250$, -5$).
std::string cashText(int amount);

// One garage browse among `count` items from the shown item `selected`: "Right" or "Left"
// (exactly), wrapping at both ends; any other text browses nowhere.
struct BrowseStep {
    int shown;   // the item now shown
    int hidden;  // the item hidden
};
std::optional<BrowseStep> browseStep(int selected, int count, std::string_view direction);

// Where the next and previous steps of panel `index` of a line of `count` panels lead: the first
// panel leads to panel 1 both ways, the last has no next panel (-1).
struct PanelLinks {
    int next;
    int previous;
};
PanelLinks panelLinks(int index, int count);

// The loading screen's bar after `dt` seconds of game time: it rises by 15 a second while below 60.
float loadingBarValue(float value, float dt);

// The remote switch whose interstitial the loading screen shows for `screenIndex`; empty for none.
std::string_view loadingScreenSwitch(int screenIndex);

}  // namespace game
