/*
 * Update runs the offer's clock down and, once it is at or below zero, stops game time and reveals
 * the close button. The offer ends in one of two ways, and both refill the clock for the next
 * showing: Restart after a continue, or CloseButtonHandler, which brings up the fail panel, hides
 * the offer and calls for an ad.
 */
#include "game/level/watch_video_handler.h"

#include "engine/core/engine.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/level/gameplay_handler.h"
#include "game/level/level_rules.h"
#include "game/services/ads_manager.h"

namespace game {

void WatchVideoHandler::reflect(eng::Reflect<WatchVideoHandler>& r) {
    r.field("timerText", &WatchVideoHandler::timerText)
        .field("timer_Image", &WatchVideoHandler::timer_Image)
        .field("totalTime", &WatchVideoHandler::totalTime)
        .field("closeButton", &WatchVideoHandler::closeButton)
        .method("CloseButtonHandler", &WatchVideoHandler::CloseButtonHandler);
}

void WatchVideoHandler::Update() {
    if (totalTime > 0.0f) {
        totalTime -= engine().time().deltaTime;
        if (!timer_Image || !timerText) throw eng::ContentError("the offer's timer widgets are not set");
        // The ring is measured against the fixed 10 s, not the configured start value: 7.5 s left
        // gives a fill of 0.75.
        timer_Image->setFillAmount(totalTime / kOfferSeconds);
        timerText->setText(wholeNumber(totalTime));
    } else {
        // Set again on each Update while the expired offer stays open, so game time is held at
        // zero.
        engine().time().timeScale = 0.0f;
        if (!closeButton) throw eng::ContentError("closeButton is not set");
        closeButton->setActive(true);
    }
}

void WatchVideoHandler::Restart() {
    totalTime = kOfferSeconds;
    if (closeButton) closeButton->setActive(false);
}

void WatchVideoHandler::CloseButtonHandler() {
    totalTime = kOfferSeconds;
    auto& level = scene().requireObjectOfType<GameplayHandler>();
    // Checked before any panel is switched, so a missing fail panel does not leave the player with
    // neither panel.
    if (!level.levelFailPanel) throw eng::ContentError("levelFailPanel is not set");
    level.levelFailPanel->setActive(true);
    gameObject().setActive(false);
    auto& ads = AdsManager::Instance(engine());
    ads.showVidAdmob();
    ads.hideBanner();
}

}  // namespace game
