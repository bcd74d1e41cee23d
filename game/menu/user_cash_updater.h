// Keeps a cash label showing the saved "PlayerCash" followed by "$", read from the store every
// frame so the label follows every change within one frame. On the label's own object.
#pragma once

#include "engine/core/component.h"

namespace eng {
class Text;
}

namespace game {

class UserCashUpdater : public eng::Component {
public:
    eng::Text* uc = nullptr;  // the text widget of its own object, taken on the first frame

    void Start() override;
    void Update() override;

    static void reflect(eng::Reflect<UserCashUpdater>&) {}
};

}  // namespace game
