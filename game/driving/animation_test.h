// A keyboard check of an object's clip animations: the left arrow plays "Open", the right arrow
// "Close". Without a keyboard (a phone) it never acts.
#pragma once

#include "engine/core/component.h"

namespace game {

class AnimationTest : public eng::Component {
public:
    void Update() override;
    static void reflect(eng::Reflect<AnimationTest>&) {}
};

}  // namespace game
