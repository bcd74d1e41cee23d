/*
 * Maps the ad enumerations to banner sizes and to printable names. The switches have no default
 * label, so a compiler can warn when a new enumerator lacks its case. The names are string
 * literals, so callers may keep the pointers.
 */
#include "engine/platform/ads/ad_types.h"

namespace eng {

AdSizeDp bannerSizeDp(BannerSize size) {
    switch (size) {
        case BannerSize::Standard: return {320, 50};
        case BannerSize::Large: return {320, 100};
        case BannerSize::MediumRectangle: return {300, 250};
    }
    return {320, 50};
}

const char* bannerPositionName(BannerPosition p) {
    switch (p) {
        case BannerPosition::Top: return "top";
        case BannerPosition::Bottom: return "bottom";
        case BannerPosition::TopLeft: return "top-left";
        case BannerPosition::TopRight: return "top-right";
        case BannerPosition::BottomLeft: return "bottom-left";
        case BannerPosition::BottomRight: return "bottom-right";
        case BannerPosition::Centre: return "centre";
    }
    return "top";
}

const char* bannerSizeName(BannerSize size) {
    switch (size) {
        case BannerSize::Standard: return "standard";
        case BannerSize::Large: return "large";
        case BannerSize::MediumRectangle: return "medium-rectangle";
    }
    return "standard";
}

const char* showResultName(ShowResult result) {
    switch (result) {
        case ShowResult::Failed: return "Failed";
        case ShowResult::Skipped: return "Skipped";
        case ShowResult::Finished: return "Finished";
    }
    // Reached only by a value outside the enumeration, such as 7 cast to ShowResult; it then reads
    // as a failure, not as a video that earned something.
    return "Failed";
}

}  // namespace eng
