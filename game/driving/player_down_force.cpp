#include "game/driving/player_down_force.h"

#include "engine/core/engine.h"
#include "engine/render/debug_lines.h"

namespace game {

void PlayerDownForce::Update() {
    auto* lines = engine().find<eng::DebugLines>();
    if (!lines) return;  // no diagnostic view in this run
    const eng::vec3 from = transform().position();
    lines->line(from, from + direction * MaxDistance, eng::Color{0.0f, 1.0f, 0.0f, 1.0f});
}

}  // namespace game
