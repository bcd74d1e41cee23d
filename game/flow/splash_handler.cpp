/*
 * Decides once, at start, whether the privacy panel appears, from a single saved int.
 */
#include "game/flow/splash_handler.h"

#include "engine/core/engine.h"
#include "engine/platform/prefs_store.h"
#include "game/flow/saved_keys.h"

namespace game {

void SplashHandler::reflect(eng::Reflect<SplashHandler>& r) {
    r.field("PrivacyPanel", &SplashHandler::PrivacyPanel)
        .field("loadingPanel", &SplashHandler::loadingPanel)
        .field("CrossCount", &SplashHandler::CrossCount);
}

void SplashHandler::Start() {
    auto& prefs = engine().get<eng::PrefsStore>();
    if (!prefs.hasKey(kPrivacyAccepted)) {
        prefs.setInt(kPrivacyAccepted, 0);
        return;
    }
    // Nothing here writes a value other than 0, so the panel returns at later starts until other
    // code stores one.
    if (prefs.getInt(kPrivacyAccepted) == 0) PrivacyPanel->setActive(true);
}

}  // namespace game
