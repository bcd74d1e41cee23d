// The second, simpler splash controller: it shows its privacy panel while the saved int
// "PrivacyAccepted" reads 0, and nothing else; it neither records consent nor goes on to the menu
// (a scene that uses it binds its panel's buttons elsewhere). The game's splash uses SplashHnadler.
#pragma once

#include "engine/core/component.h"

namespace game {

class SplashHandler : public eng::Component {
public:
    eng::GameObject* PrivacyPanel = nullptr;
    eng::GameObject* loadingPanel = nullptr;  // kept for the scene's data; unused
    int CrossCount = 0;                       // kept for the scene's data; unused

    // An absent key is written 0 and nothing more happens at this launch; a 0 read shows the panel.
    void Start() override;

    static void reflect(eng::Reflect<SplashHandler>& r);
};

}  // namespace game
