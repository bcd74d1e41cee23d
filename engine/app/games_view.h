// The games services on the game's screen: the leaderboard and achievements screens of the engine's
// GamesServices drawn over every canvas, and its pop-ups (the welcome on sign-in, an unlock) at the
// top or bottom of the screen as the client's pop-up gravity says. An overlay of the UiSystem
// (kGamesOverlayLayer, under the house ads), registered by provideServices. A screen is modal: it
// takes every press and key; its close button and the back key close it. Pop-ups take no input.
//
// Sizes are reference pixels of a 1280x720 screen, scaled as the house ads are (adScale); boxes
// are screen pixels from the top left.
#pragma once

#include "engine/app/ad_overlay_layout.h"
#include "engine/platform/games_services.h"
#include "engine/ui/ui_overlay.h"

namespace eng {

class Engine;
class GamesServices;
struct GamesPopup;

inline constexpr int kGamesOverlayLayer = 100;
inline constexpr int kLeaderboardRowsShown = kLeaderboardScreenRows;

struct GamesLayout {
    float scale = 1.0f;  // screen pixels per reference pixel
    UiBox panel;         // the screen's card
    UiBox header;        // title and the signed-in player
    UiBox closeButton;   // the round "×"
    UiBox list;          // the rows
    UiBox footer;        // the player's own place, or the unlocked count
};

GamesLayout layoutGamesScreen(vec2 screen);
// The pop-up's box: centred along the top (kGravityTop) or bottom (kGravityBottom) edge.
UiBox gamesPopupBox(vec2 screen, int gravity);
// A score as the leaderboard shows it: digits grouped by thousands ("-9,223,372,036,854,775,808").
std::string groupedScore(long long score);

class GamesView : public UiOverlay {
public:
    explicit GamesView(Engine& engine) : engine_(engine) {}

    bool active() const override;  // a screen or a pop-up is up
    bool modal() const override;   // a screen is up
    bool takes(vec2 at, vec2 screen) const override;
    bool pointer(const PointerEvent& e, vec2 screen, bool& acted) override;
    bool holdingPress() const override { return holding_; }
    bool back(bool& acted) override;
    void draw(UiPainter& painter, vec2 screen) override;

private:
    GamesServices* client() const;
    void drawFrame(UiPainter& p, const GamesLayout& l, vec2 screen, const char* title, const GamesServices& games) const;
    void drawLeaderboard(UiPainter& p, const GamesLayout& l, const GamesServices& games) const;
    void drawAchievements(UiPainter& p, const GamesLayout& l, const GamesServices& games) const;
    void drawPopup(UiPainter& p, const GamesPopup& popup, vec2 screen, const GamesServices& games) const;

    Engine& engine_;
    bool holding_ = false;    // a press of a shown screen is under way
    bool onClose_ = false;    // and it began on the close button
};

}  // namespace eng
