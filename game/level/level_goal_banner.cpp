/*
 * Tells the player at the start of a level what each star takes, then fades away. Start turns the
 * level's figures into two lines of text through levelGoals, and Update feeds the elapsed game
 * time to goalBannerAlpha until the banner is gone.
 */
#include "game/level/level_goal_banner.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "game/flow/flow_state.h"
#include "game/level/gameplay_handler.h"
#include "game/level/level_rules.h"

namespace game {

namespace {
constexpr const char* kStar = "\u2605";  // baked into the UI font with the other stars
constexpr const char* kGap = "  \u00b7  ";

std::string stars(int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += kStar;
    return s;
}

eng::Text& text(eng::Text* t, const char* field) {
    if (!t) throw eng::ContentError(std::string("text widget ") + field + " is not set");
    return *t;
}
}  // namespace

LevelGoals levelGoals(int totalCoins, float totalTime) {
    const int coins = coinsForCoinStar(totalCoins);
    const int seconds = secondsForTimeStar(totalTime);
    LevelGoals g;
    g.headline = "Reach the finish in " + wholeNumber(totalTime) + " s";
    // A threshold of 0 is met by finishing alone, so its star joins the first group: with no coins
    // counted and a 25 s limit the line opens with two stars for the finish, and no coin part
    // follows.
    g.stars = stars(1 + (coins == 0 ? 1 : 0) + (seconds == 0 ? 1 : 0)) + " finish";
    if (coins > 0) g.stars += kGap + stars(1) + " " + std::to_string(coins) + " of " + std::to_string(totalCoins) + " coins";
    if (seconds > 0) g.stars += kGap + stars(1) + " " + std::to_string(seconds) + " s left";
    return g;
}

float goalBannerAlpha(float elapsed, float shown, float fade) {
    // Tested before the fade, so a banner without one drops straight from 1 to 0, and the division
    // below never meets a zero. With 3 s shown and a 0.4 s fade, 2.8 s gives 0.5.
    if (!(elapsed < shown)) return 0.0f;
    if (fade <= 0.0f) return 1.0f;
    return std::clamp((shown - elapsed) / fade, 0.0f, 1.0f);
}

void LevelGoalBanner::reflect(eng::Reflect<LevelGoalBanner>& r) {
    r.field("headlineText", &LevelGoalBanner::headlineText)
        .field("starsText", &LevelGoalBanner::starsText)
        .field("showSeconds", &LevelGoalBanner::showSeconds)
        .field("fadeSeconds", &LevelGoalBanner::fadeSeconds);
}

void LevelGoalBanner::Start() {
    // The coin star is rated against the controller's count, the time star against the record.
    const GameplayHandler& level = scene().requireObjectOfType<GameplayHandler>();
    const auto& record = eng::at(level.levels_Data, FlowState::levelSelected, "levels_Data");
    const LevelGoals goals = levelGoals(level.currentLevel_Tcoins, record.total_Time);
    text(headlineText, "headlineText").setText(goals.headline);
    text(starsText, "starsText").setText(goals.stars);
    rect_ = gameObject().getComponent<eng::UiRect>();
}

void LevelGoalBanner::Update() {
    elapsed_ += engine().time().deltaTime;
    const float alpha = goalBannerAlpha(elapsed_, showSeconds, fadeSeconds);
    if (rect_) rect_->alpha = alpha;
    if (alpha <= 0.0f) gameObject().setActive(false);
}

}  // namespace game
