// The small records and enumerations shared by every ad network client: where a banner sits, how
// big it is, what a request carries, what a rewarded video pays and how a video showing ended.
// Plain values; no owner.
#pragma once

#include <string>

namespace eng {

// Where a banner sits on the screen; the numbers are the networks' own.
enum class BannerPosition { Top = 0, Bottom = 1, TopLeft = 2, TopRight = 3, BottomLeft = 4, BottomRight = 5, Centre = 6 };

enum class BannerSize { Standard, Large, MediumRectangle };

struct AdSizeDp {
    int width = 0;   // density-independent pixels
    int height = 0;  // density-independent pixels
};

// An ad request: the game asks for no targeting, keywords, test devices or extras.
struct AdRequest {};

// What a rewarded video pays when watched to the end.
struct AdReward {
    std::string type;     // e.g. "coins"
    double amount = 0.0;  // in units of `type`
};

// How a showing of the video network ended; the numbers are the network's own.
enum class ShowResult { Failed = 0, Skipped = 1, Finished = 2 };

// Names a subscription to an ad event, for unsubscribing; never 0.
using SubscriptionId = int;

AdSizeDp bannerSizeDp(BannerSize size);          // 320x50, 320x100, 300x250
const char* bannerPositionName(BannerPosition p);  // "top", "bottom", "top-left", ... "centre"
const char* bannerSizeName(BannerSize size);       // "standard", "large", "medium-rectangle"
const char* showResultName(ShowResult result);     // "Failed", "Skipped", "Finished"

}  // namespace eng
