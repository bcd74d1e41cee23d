// The menu's stand-in until the full menu: a button that starts a level at once.
#pragma once

#include "engine/core/component.h"

namespace game {

class MenuQuickStart : public eng::Component {
public:
    int levelScene = 2;  // scene index of the level scene

    void Start() override;
    // Chooses `level` (0-based) and loads the level scene.
    void StartLevel(int level);

    static void reflect(eng::Reflect<MenuQuickStart>& r) {
        r.field("levelScene", &MenuQuickStart::levelScene).method("StartLevel", &MenuQuickStart::StartLevel);
    }
};

}  // namespace game
