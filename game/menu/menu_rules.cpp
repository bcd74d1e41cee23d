/*
 * Stateless arithmetic and lookups behind the menu: each result depends on the arguments alone, so
 * callers keep the selection, the panel line and the bar's value themselves.
 */
#include "game/menu/menu_rules.h"

namespace game {

std::string cashText(int amount) { return std::to_string(amount) + "$"; }

std::optional<BrowseStep> browseStep(int selected, int count, std::string_view direction) {
    if (direction == "Right") {
        if (selected < count - 1) return BrowseStep{selected + 1, selected};
        // With 4 items, "Right" from item 3 shows 0 and hides 3.
        return BrowseStep{0, count - 1};
    }
    if (direction == "Left") {
        if (selected < 1) return BrowseStep{count - 1, 0};
        return BrowseStep{selected - 1, selected};
    }
    return std::nullopt;
}

PanelLinks panelLinks(int index, int count) {
    if (index == 0) return {1, 1};
    // With 6 panels, index 5 gives next -1 and previous 4.
    return {index < count - 1 ? index + 1 : -1, index - 1};
}

// The step is not clamped: 59 with dt 0.2 gives 62, and the value then stays there.
float loadingBarValue(float value, float dt) { return value < 60.0f ? value + 15.0f * dt : value; }

std::string_view loadingScreenSwitch(int screenIndex) {
    switch (screenIndex) {
        case 0: return "interstitial_store";
        case 1: return "interstitial_storeparts1";
        case 2: return "interstitial_storeparts2";
        case 3: return "interstitial_levelselection";
        case 4: return "interstitial_gameplayloading";
        default: return {};
    }
}

}  // namespace game
