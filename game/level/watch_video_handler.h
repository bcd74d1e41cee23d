// The countdown of the continue offer: 10 s of game time shown as a ring and a number; when it
// runs out the game stops and the close button appears. A continue closes the offer with Restart().
#pragma once

#include "engine/core/component.h"

namespace eng {
class Image;
class Text;
}  // namespace eng

namespace game {

class WatchVideoHandler : public eng::Component {
public:
    eng::Text* timerText = nullptr;
    eng::Image* timer_Image = nullptr;
    float totalTime = 10.0f;  // seconds left of the offer
    eng::GameObject* closeButton = nullptr;

    void Update() override;
    void CloseButtonHandler();
    // The offer closed by a continue: the next one counts its full 10 s again with no close button.
    void Restart();

    static void reflect(eng::Reflect<WatchVideoHandler>& r);
};

}  // namespace game
