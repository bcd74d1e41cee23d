/*
 * Folds the panels' own flags into one and copies it to the target when they differ.
 */
#include "game/menu/shown_with_panels.h"

#include "engine/core/game_object.h"

namespace game {

void ShownWithPanels::LateUpdate() {
    if (!target) return;
    bool any = false;
    for (const eng::GameObject* p : panels) any = any || (p && p->activeSelf());
    if (target->activeSelf() != any) target->setActive(any);
}

}  // namespace game
