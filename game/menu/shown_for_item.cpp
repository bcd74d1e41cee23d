/*
 * Turns the garage's selected index into visibility flags for a list of objects, calling setActive
 * only where the flag differs.
 */
#include "game/menu/shown_for_item.h"

namespace game {

void ShownForItem::LateUpdate() {
    if (!handler) return;
    const int shown = eng::at(handler->purchaseable_Categories, category, "purchaseable_Categories").item_Selected;
    for (size_t i = 0; i < groups.size(); ++i)
        if (groups[i] && groups[i]->activeSelf() != (static_cast<int>(i) == shown)) groups[i]->setActive(static_cast<int>(i) == shown);
}

}  // namespace game
