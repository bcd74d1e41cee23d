// The remote switches the game reads at its ad events: booleans under string keys, false unless
// fetched values say otherwise. An engine service (engine.provide) that tests set by hand; without
// it the switches are those of the engine's remote-configuration client, and without that every
// switch is off.
#pragma once

#include <array>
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

// Every switch the game knows, each off by default: the start-up registers them all as defaults.
inline constexpr std::array<std::string_view, 14> kRemoteSwitchKeys = {
    "interstitial_splashloading", "interstitial_gameplayloading", "interstitial_modeselection",
    "interstitial_levelselection", "interstitial_store",           "interstitial_storeparts1",
    "interstitial_storeparts2",   "interstitial_storeparts3",     "interstitial_dailyreward",
    "interstitial_setting",       "interstitial_userprofile",     "interstitial_extra1",
    "interstitial_extra2",        "interstitial_extra3",
};

// The switch `key` of the engine's RemoteSwitches, else of its RemoteConfig; false without either.
bool remoteSwitch(const eng::Engine& engine, std::string_view key);

}  // namespace game
