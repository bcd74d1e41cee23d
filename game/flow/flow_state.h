// The game's process-wide values: the few class-wide fields that outlive a scene load and carry
// the player's way from the menu into a level and back. They are kept here, in the flow, so that
// the level and the menu each depend on the flow and never on one another; the classes that own
// them by name (UIHandler, GameplayHandler, MenuLoadingScreen) alias them as their own members.
// A test puts them back to these starting values around each engine it makes.
#pragma once

namespace game {

struct FlowState {
    static inline int levelSelected = 0;          // 0-based index of the chosen level (UIHandler::levelSelected)
    static inline bool fromNextGButton = false;   // the level was left by "Home" (or "Next" from the 4th level on): the menu steps one panel on
    static inline bool fromNextLButton = false;   // the level was left by "Next" before the 4th level: the menu opens on its level map
    static inline bool escapeStatus = true;       // whether the menu's back key may act (MenuLoadingScreen::escapeStatus)
};

}  // namespace game
