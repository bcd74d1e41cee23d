/*
 * Looks a switch up in one source only: a RemoteSwitches service answers alone, even for keys it
 * lacks, before the client is considered.
 */
#include "game/services/remote_switches.h"

#include "engine/core/engine.h"
#include "engine/platform/remote_config.h"

namespace game {

bool remoteSwitch(const eng::Engine& engine, std::string_view key) {
    if (const auto* switches = engine.find<RemoteSwitches>()) return switches->get(key);
    const auto* client = engine.find<eng::RemoteConfig>();
    return client && client->getBool(key);
}

}  // namespace game
