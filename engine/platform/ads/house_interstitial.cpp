#include "engine/platform/ads/house_interstitial.h"

#include "engine/core/log.h"

namespace eng {

HouseInterstitial::HouseInterstitial(HouseAdContext& ctx, std::string adUnitId) : ctx_(ctx), adUnitId_(std::move(adUnitId)) {}

void HouseInterstitial::load(const AdRequest&) {
    load_.start(ctx_.settings.primaryLoadDelay);
}

void HouseInterstitial::show() {
    if (!ad_) {
        ctx_.log.warning("ads: interstitial '" + adUnitId_ + "' asked to show before it loaded; nothing shown");
        return;
    }
    if (!ctx_.stage.pacing().allows()) {
        ctx_.log.info("ads: interstitial '" + adUnitId_ + "' not shown: " + pacingMessage(ctx_.stage.pacing()));
        return;
    }
    const bool up = ctx_.stage.presentInterstitial(*ad_, ctx_.settings.interstitialCloseAfter, [this] {
        ctx_.events.post([this] { closed_.emit(); });
    });
    if (!up) {
        ctx_.log.warning("ads: interstitial '" + adUnitId_ + "' not shown: another full-screen ad is on the screen");
        return;
    }
    ad_.reset();
    ctx_.stage.pacing().recordShown();
}

void HouseInterstitial::advance(float realSeconds) {
    if (!load_.advance(realSeconds)) return;
    // While paced there is nothing to fill with: no fill draw is spent and no creative used up.
    HouseFill f = ctx_.stage.pacing().allows()
                      ? ctx_.fill(adUnitId_, ctx_.settings.interstitialId, ctx_.settings.primaryFillRate)
                      : HouseFill{std::nullopt, pacingMessage(ctx_.stage.pacing())};
    if (f.creative) {
        // A failed reload keeps an ad already loaded; a filled one replaces it.
        ad_ = std::move(f.creative);
        ctx_.events.post([this] { loaded_.emit(); });
    } else {
        ctx_.events.post([this, message = std::move(f.message)] { failedToLoad_.emit(message); });
    }
}

}  // namespace eng
