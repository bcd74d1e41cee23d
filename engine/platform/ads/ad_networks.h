// The ad networks service: one primary network and one video network, and for the house networks
// the stage that the UI draws. Owned by the engine context (Engine::provide); at the start of every
// frame (beginFrame, phase 1) it advances them by the frame's real time and they deliver their
// events, so every ad event reaches the game on the main thread before Start and Update.
#pragma once

#include <memory>
#include <string>

#include "engine/core/service.h"
#include "engine/platform/ads/ad_settings.h"
#include "engine/platform/ads/house_ad_stage.h"
#include "engine/platform/ads/primary_ad_network.h"
#include "engine/platform/ads/video_ad_network.h"

namespace eng {

class Engine;
class Log;
struct Time;

enum class AdNetworkKind {
    House,     // the game's own ads on the HouseAdStage
    Scripted,  // the test doubles: nothing shows until a test says so
};

struct AdNetworksDef {
    AdNetworkKind kind = AdNetworkKind::House;
    AdSettings settings;  // usually loadAdSettings(engine.assetPath(kAdSettingsFile), engine.log())
    // The real-time clock of the house networks' pacing, in seconds; none is the engine's real
    // time (Time::unscaledTime), which counts every frame, ads on the screen included.
    AdPacing::Clock realClock{};
    // Where the house networks keep their pacing across launches (the data folder's
    // kAdPacingFileName); empty keeps nothing, so every run paces as for a new player.
    std::string keptPacing{};
    // Whether the player is driving now; the house banners are not drawn then. None: never.
    HouseAdStage::DrivingView drivingView{};
};

class AdNetworks : public Service {
public:
    // The networks `def` asks for, reading the frame length from `engine`'s time and writing to its log.
    static std::unique_ptr<AdNetworks> create(Engine& engine, const AdNetworksDef& def);
    // Networks made by the caller (a test keeping pointers to its doubles); `stage` is the one the
    // house networks among them draw on, or none.
    AdNetworks(Time& time, AdSettings settings, std::unique_ptr<HouseAdStage> stage,
               std::unique_ptr<PrimaryAdNetwork> primary, std::unique_ptr<VideoAdNetwork> video);
    ~AdNetworks() override;  // keeps the house networks' pacing

    PrimaryAdNetwork& primary() { return *primary_; }
    VideoAdNetwork& video() { return *video_; }
    // The house networks' screen and the player's actions on it; null for the scripted networks.
    HouseAdStage* houseStage() { return stage_.get(); }
    const AdSettings& settings() const { return settings_; }

    void beginFrame() override;  // also keeps the pacing now and then

private:
    Time& time_;  // a full-screen ad holds game time still, as a phone holds a covered app
    AdSettings settings_;
    std::unique_ptr<HouseAdStage> stage_;  // declared before the networks, which point into it
    std::unique_ptr<PrimaryAdNetwork> primary_;
    std::unique_ptr<VideoAdNetwork> video_;
};

}  // namespace eng
