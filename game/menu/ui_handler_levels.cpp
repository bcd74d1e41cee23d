// UIHandler's level map: the unlock pass at menu start and the stars of each unlocked level.
#include "engine/core/engine.h"
#include "engine/platform/prefs_store.h"
#include "engine/ui/button.h"
#include "game/flow/saved_keys.h"
#include "game/menu/ui_handler.h"

namespace game {

void UIHandler::unlockPass() {
    // A stored value beyond the map stops the pass with an error line, but not the menu's start:
    // the levels unlocked before the fault stay playable.
    engine().guard(*this, "unlock pass", [&] {
        auto& prefs = engine().get<eng::PrefsStore>();
        for (int L = 0; L <= prefs.getInt(kMaxClearedLevelNo); ++L) {
            LevelsHandler& entry = eng::at(levels_Data, L, "levels_Data");
            show(entry.lockImage, false);
            auto* button = entry.level_Button ? entry.level_Button->getComponent<eng::Button>() : nullptr;
            if (!button) throw eng::ContentError("level " + std::to_string(L) + " of the level map has no button");
            button->setInteractable(true);
            InitializeStars(L);
        }
    });
}

void UIHandler::InitializeStars(int index) {
    auto& prefs = engine().get<eng::PrefsStore>();
    LevelsHandler& entry = eng::at(levels_Data, index, "levels_Data");
    for (int i = 0; i < prefs.getInt(levelStarsKey(index)); ++i) show(eng::at(entry.level_Stars, i, "level_Stars"), true);
}

}  // namespace game
