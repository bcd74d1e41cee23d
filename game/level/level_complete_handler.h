// The animated number of the complete panel: counts from the shown value to a new target in
// 1 / animationTime seconds of game time and lands exactly on it.
#pragma once

#include "engine/core/component.h"

namespace eng {
class Text;
}

namespace game {

class LevelCompleteHandler : public eng::Component {
public:
    eng::Text* target_Text = nullptr;  // found on its own object on the first frame
    float animationTime = 1.5f;        // speed factor
    float desiredNumber = 0.0f;
    float initialNumber = 0.0f;
    float currentNumber = 0.0f;
    bool freeToUse = false;

    void SetNumber(float value);
    void AddNumber(float value);
    void Start() override;
    void Update() override;

    static void reflect(eng::Reflect<LevelCompleteHandler>& r);
};

}  // namespace game
