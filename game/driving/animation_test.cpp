/*
 * Looks up the Animation on its own object at every update, so one added later works and a missing
 * one does nothing.
 */
#include "game/driving/animation_test.h"

#include "engine/core/engine.h"
#include "engine/ui/clip_animation.h"

namespace game {

void AnimationTest::Update() {
    auto* player = gameObject().getComponent<eng::Animation>();
    if (!player) return;
    const eng::Input& in = engine().input();
    if (in.keyDown(eng::Key::Left)) player->play("Open");
    if (in.keyDown(eng::Key::Right)) player->play("Close");
}

}  // namespace game
