/*
 * Runs one banner strip. load() only starts a countdown; when advance() sees it complete, it asks
 * the context for the outcome and hands the creative to the stage. Being shown and being filled
 * are independent, so a banner can load while hidden.
 */
#include "engine/platform/ads/house_banner.h"

#include "engine/core/log.h"

namespace eng {

HouseBanner::HouseBanner(HouseAdContext& ctx, std::string adUnitId, BannerSize size, BannerPosition position)
    : ctx_(ctx), adUnitId_(std::move(adUnitId)), size_(size), position_(position), strip_(ctx.stage.addBanner(position, size)) {}

void HouseBanner::load(const AdRequest&) {
    load_.start(ctx_.settings.primaryLoadDelay);
}

void HouseBanner::show() {
    shown_ = true;
    ctx_.stage.setBannerShown(strip_, true);
}

// `shownFor_` is kept: hidden 20 s into a 30 s refresh, the banner has 10 s to go when shown
// again.
void HouseBanner::hide() {
    shown_ = false;
    ctx_.stage.setBannerShown(strip_, false);
}

void HouseBanner::advance(float realSeconds) {
    if (load_.advance(realSeconds)) {
        HouseFill f = ctx_.fill(adUnitId_, ctx_.settings.bannerId, ctx_.settings.primaryFillRate);
        // A failed reload changes nothing here, so a banner filled earlier keeps its creative and
        // goes on refreshing.
        if (f.creative) {
            filled_ = true;
            shownFor_ = 0.0;
            ctx_.stage.setBannerCreative(strip_, *f.creative);
        } else {
            ctx_.log.info("ads: banner " + std::string(bannerPositionName(position_)) + " got no ad: " + f.message);
        }
    }
    const double refresh = ctx_.settings.bannerRefresh;
    // Only time on the screen counts towards the refresh: not while the driving view leaves it undrawn.
    if (!shown_ || !filled_ || refresh <= 0.0 || !ctx_.stage.bannersDrawn()) return;
    shownFor_ += realSeconds;
    if (!timeReached(shownFor_, refresh)) return;
    shownFor_ = 0.0;
    // A refresh takes the next creative without a fill draw, so it cannot miss by chance.
    if (auto next = ctx_.nextCreative()) ctx_.stage.setBannerCreative(strip_, *next);
}

}  // namespace eng
