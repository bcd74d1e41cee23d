// Shows, of `groups`, only the one of the item the garage shows now in `category` (entry I for
// item I), checked after every frame's Update: the modification panels hold one row of variation
// buttons per car, and the row of the car on the turntable is the one the player sees. On an
// object that stays shown (the menu's controller).
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "game/menu/ui_handler.h"

namespace game {

class ShownForItem : public eng::Component {
public:
    UIHandler* handler = nullptr;
    int category = 0;
    std::vector<eng::GameObject*> groups;

    void Start() override { LateUpdate(); }
    void LateUpdate() override;

    static void reflect(eng::Reflect<ShownForItem>& r) {
        r.field("handler", &ShownForItem::handler).field("category", &ShownForItem::category).field("groups", &ShownForItem::groups);
    }
};

}  // namespace game
