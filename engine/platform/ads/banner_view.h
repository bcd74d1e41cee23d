// A banner of the primary ad network: a strip of ad at a fixed place on the screen. Created and
// owned by its network (PrimaryAdNetwork::createBanner), which it does not outlive; main thread only.
#pragma once

#include <string>

#include "engine/platform/ads/ad_types.h"

namespace eng {

class BannerView {
public:
    virtual ~BannerView() = default;

    virtual const std::string& adUnitId() const = 0;
    virtual BannerSize size() const = 0;
    virtual BannerPosition position() const = 0;

    // Fetches an ad for the strip. A banner raises no events: a failed load leaves it empty, and an
    // empty banner that is shown takes no room on the screen.
    virtual void load(const AdRequest& request) = 0;
    // A banner starts hidden; only show() and hide() change that.
    virtual void show() = 0;
    virtual void hide() = 0;
    virtual bool isShown() const = 0;
};

}  // namespace eng
