#include "engine/platform/ads/ad_networks.h"

#include "engine/core/engine.h"
#include "engine/platform/ads/house_primary_network.h"
#include "engine/platform/ads/house_video_network.h"
#include "engine/platform/ads/scripted_primary_network.h"
#include "engine/platform/ads/scripted_video_network.h"

namespace eng {

std::unique_ptr<AdNetworks> AdNetworks::create(Engine& engine, const AdNetworksDef& def) {
    Log& log = engine.log();
    if (def.kind == AdNetworkKind::Scripted) {
        return std::make_unique<AdNetworks>(engine.time(), def.settings, nullptr, std::make_unique<ScriptedPrimaryNetwork>(log),
                                            std::make_unique<ScriptedVideoNetwork>(log));
    }
    AdPacing::Clock clock = def.realClock;
    if (!clock) clock = [&time = engine.time()] { return time.unscaledTime; };
    AdPacing pacing({def.settings.graceSeconds, def.settings.frequencyCap}, std::move(clock), def.keptPacing, log);
    auto stage = std::make_unique<HouseAdStage>(std::move(pacing), def.drivingView, def.settings.bannersWhileDriving);
    auto primary = std::make_unique<HousePrimaryNetwork>(def.settings, *stage, log);
    auto video = std::make_unique<HouseVideoNetwork>(def.settings, *stage, log);
    return std::make_unique<AdNetworks>(engine.time(), def.settings, std::move(stage), std::move(primary), std::move(video));
}

AdNetworks::AdNetworks(Time& time, AdSettings settings, std::unique_ptr<HouseAdStage> stage,
                       std::unique_ptr<PrimaryAdNetwork> primary, std::unique_ptr<VideoAdNetwork> video)
    : time_(time), settings_(std::move(settings)), stage_(std::move(stage)), primary_(std::move(primary)), video_(std::move(video)) {}

AdNetworks::~AdNetworks() {
    if (stage_) stage_->pacing().keep();
}

void AdNetworks::beginFrame() {
    const float dt = time_.unscaledDeltaTime;
    // The stage first: a video that ends in this frame reports to its network before the network delivers.
    if (stage_) {
        stage_->advance(dt);
        stage_->pacing().tick();
    }
    primary_->pump(dt);
    video_->pump(dt);
    // While an interstitial or a video covers the screen the game stands still from the next
    // frame on, as a phone suspends the app an ad covers; the ads themselves run on real time.
    time_.suspended = stage_ && stage_->fullScreenBusy();
}

}  // namespace eng
