#include "game/services/remote_switches.h"

#include "engine/core/engine.h"

namespace game {

bool remoteSwitch(const eng::Engine& engine, std::string_view key) {
    const auto* switches = engine.find<RemoteSwitches>();
    return switches && switches->get(key);
}

}  // namespace game
