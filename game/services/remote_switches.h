// The remote switches the game reads at its ad events: booleans under string keys, false unless
// fetched values say otherwise. An engine service (engine.provide) that tests set by hand; without
// it the switches are those of the engine's remote-configuration client, and without that every
// switch is off.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

namespace eng {
class Engine;
}

namespace game {

class RemoteSwitches {
public:
    void set(std::string key, bool on) { values_[std::move(key)] = on; }
    bool get(std::string_view key) const {
        const auto it = values_.find(std::string(key));
        return it != values_.end() && it->second;
    }

private:
    std::unordered_map<std::string, bool> values_;
};

// The switch `key` of the engine's RemoteSwitches, else of its RemoteConfig; false without either.
bool remoteSwitch(const eng::Engine& engine, std::string_view key);

}  // namespace game
