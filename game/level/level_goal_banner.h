// The level's goals over the driving screen as the level starts: the time limit of the finish and
// what each star takes, faded out after a few seconds of game time. A component on the banner's
// own object under the driving panel; its texts come from the level record the level controller
// plays, through the star rules, so they always say what the completion will pay.
#pragma once

#include <string>

#include "engine/core/component.h"

namespace eng {
class Text;
class UiRect;
}  // namespace eng

namespace game {

struct LevelGoals {
    std::string headline;  // "Reach the finish in 25 s"
    std::string stars;     // "★ finish  ·  ★ 7 of 10 coins  ·  ★ 9 s left"
};

// The goals of a level counting `totalCoins` coins with a limit of `totalTime` seconds. A star that
// a level gives away (no coins counted, no time limit) joins the finish's star.
LevelGoals levelGoals(int totalCoins, float totalTime);
// The banner's opacity `elapsed` seconds after it appeared: 1, then down to 0 over the last `fade`
// seconds of `shown`; 0 from `shown` on.
float goalBannerAlpha(float elapsed, float shown, float fade);

class LevelGoalBanner : public eng::Component {
public:
    eng::Text* headlineText = nullptr;
    eng::Text* starsText = nullptr;
    float showSeconds = 3.0f;  // seconds of game time the banner stays; a pause holds it
    float fadeSeconds = 0.4f;  // the last seconds of those, over which it fades out

    void Start() override;   // writes the goals of the level being played
    void Update() override;  // fades, and at the end hides its object

    static void reflect(eng::Reflect<LevelGoalBanner>& r);

private:
    float elapsed_ = 0.0f;  // seconds of game time since the first frame
    eng::UiRect* rect_ = nullptr;
};

}  // namespace game
