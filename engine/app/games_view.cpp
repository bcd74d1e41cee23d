/*
 * Draws the leaderboard or achievements screen and the pop-up of the engine's GamesServices, and
 * turns presses and the back key into closing a shown screen. It keeps no copy of what is shown:
 * drawing and input look the services up in the engine and read their present state. The layout is
 * worked out afresh from the screen size both when drawing and when a press arrives, so the close
 * button is hit exactly where it is painted. The one thing remembered between calls is the press
 * under way, in holding_ and onClose_.
 */
#include "engine/app/games_view.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "engine/app/ad_overlay_art.h"
#include "engine/core/engine.h"
#include "engine/platform/games_services.h"
#include "engine/ui/ui_painter.h"
#include "engine/ui/ui_sprites.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/ui_theme.h"

namespace eng {

namespace {
constexpr Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Color kSoft{0.80f, 0.85f, 0.96f, 1.0f};
constexpr Color kDim{0.55f, 0.60f, 0.72f, 1.0f};

// Drops the theme colour's own alpha, so the dimmed game behind does not show through the card.
Color opaque(Color c) { return {c.r, c.g, c.b, 1.0f}; }
// Scales the alpha instead of replacing it, so a colour that is already translucent stays in
// proportion: alpha 0.5 faded by 0.8 gives 0.4.
Color faded(Color c, float a) { return {c.r, c.g, c.b, c.a * a}; }

TextStyle style(float size, bool bold, Color color, HAlign align = HAlign::Left) {
    TextStyle st;
    st.size = size;
    st.bold = bold;
    st.color = color;
    st.align = align;
    st.shadow = true;
    st.shadowColor = {0.0f, 0.0f, 0.0f, 0.35f};
    return st;
}

UiBox box(float x0, float y0, float x1, float y1) { return {{x0, y0}, {x1, y1}}; }

// A round badge with the first letter of `name` (a whole character, upper-cased when it is ASCII).
void avatar(UiPainter& p, vec2 centre, float radius, const std::string& name, Color fill) {
    p.circle(centre, radius, fill);
    // firstChars cuts by character, so a result of one byte is a plain ASCII one; a longer UTF-8
    // sequence must not go through toupper byte by byte. The cast to unsigned char is needed
    // because toupper is undefined for negative values.
    std::string initial = name.empty() ? "?" : firstChars(name, 1);
    if (initial.size() == 1) initial[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(initial[0])));
    p.text(box(centre.x - radius, centre.y - radius, centre.x + radius, centre.y + radius), initial,
           style(radius * 1.1f, true, p.theme().color("accentText"), HAlign::Center));
}
}  // namespace

// At scale 1 on a 1280x720 screen the panel is 900x620, from (190, 50) to (1090, 670). The header
// then spans y 70 to 180, the footer 598 to 654, and the list gets what lies between them less 8
// pixels at each end, 188 to 590.
GamesLayout layoutGamesScreen(vec2 screen) {
    GamesLayout l;
    l.scale = adScale(screen);
    const float s = l.scale;
    // On a small screen the panel shrinks to leave 20 reference pixels on each side.
    const vec2 size(std::min(900.0f * s, screen.x - 40.0f * s), std::min(620.0f * s, screen.y - 40.0f * s));
    const vec2 c = screen * 0.5f;
    l.panel = {c - size * 0.5f, c + size * 0.5f};
    const float inset = 32.0f * s;
    l.header = box(l.panel.min.x + inset, l.panel.min.y + 20.0f * s, l.panel.max.x - inset, l.panel.min.y + 130.0f * s);
    const float close = 64.0f * s;
    // The button hangs a quarter of its size, 16 reference pixels, over the panel's top right
    // corner. That is less than the 20 kept free around the panel, so it stays on the screen.
    l.closeButton = box(l.panel.max.x - close * 0.75f, l.panel.min.y - close * 0.25f, l.panel.max.x + close * 0.25f, l.panel.min.y + close * 0.75f);
    l.footer = box(l.header.min.x, l.panel.max.y - 72.0f * s, l.header.max.x, l.panel.max.y - 16.0f * s);
    // Depends on the header and the footer, so both must be set first.
    l.list = box(l.header.min.x, l.header.max.y + 8.0f * s, l.header.max.x, l.footer.min.y - 8.0f * s);
    return l;
}

// Every gravity other than kGravityBottom puts the box at the top. At scale 1 on 1280x720 it is
// 560 wide from x 360, with its top at y 28, or at 604 (720 - 28 - 88) for the bottom.
UiBox gamesPopupBox(vec2 screen, int gravity) {
    const float s = adScale(screen);
    const vec2 size(std::min(560.0f * s, screen.x - 20.0f * s), 88.0f * s);
    const float margin = 28.0f * s;
    const float y = gravity == kGravityBottom ? screen.y - margin - size.y : margin;
    const float x = (screen.x - size.x) * 0.5f;
    return box(x, y, x + size.x, y + size.y);
}

std::string groupedScore(long long score) {
    // The magnitude as unsigned, so the lowest 64-bit value keeps its digits.
    unsigned long long m = score < 0 ? 0ull - static_cast<unsigned long long>(score) : static_cast<unsigned long long>(score);
    std::string digits = std::to_string(m), out;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes before a digit when the digits left, this one included, are a multiple of
        // three: "1234567" gets one with 6 left and one with 3 left, giving "1,234,567". The test
        // on i keeps "123" from starting with a comma.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    // The sign is added after the grouping, so it is not counted as a digit.
    return score < 0 ? "-" + out : out;
}

// Null when the engine has no games services; the callers check for that and then act as if
// nothing were shown.
GamesServices* GamesView::client() const { return engine_.find<GamesServices>(); }

bool GamesView::active() const {
    const GamesServices* g = client();
    return g && (g->screen() != GamesScreen::None || g->popup());
}

bool GamesView::modal() const {
    const GamesServices* g = client();
    return g && g->screen() != GamesScreen::None;
}

// The position does not matter: a shown screen takes presses outside its panel too, while a pop-up
// alone lets them through.
bool GamesView::takes(vec2, vec2) const { return modal(); }

// Returns whether the event is taken; `acted` becomes true only when the release closes the
// screen.
bool GamesView::pointer(const PointerEvent& e, vec2 screen, bool& acted) {
    acted = false;
    GamesServices* g = client();
    if (!g || g->screen() == GamesScreen::None) {
        // The screen may have gone while a press was held, for instance through the back key. The
        // next event is then still taken if a press was under way, and the press is forgotten.
        const bool was = holding_;
        holding_ = onClose_ = false;
        return was;
    }
    const bool onClose = layoutGamesScreen(screen).closeButton.contains(e.position);
    switch (e.kind) {
        case PointerEvent::Kind::Down:
            holding_ = true;
            onClose_ = onClose;
            return true;
        // A move leaves onClose_ alone, so a press that slides off the close button and back onto
        // it before the release still closes the screen.
        case PointerEvent::Kind::Move: return true;
        case PointerEvent::Kind::Up:
            // The close button acts when the press and the release both land on it, as buttons do.
            if (holding_ && onClose_ && onClose) {
                g->closeScreen();
                acted = true;
            }
            // Cleared whether or not the screen closed, so a later release without its own press
            // does nothing.
            holding_ = onClose_ = false;
            return true;
    }
    return true;
}

bool GamesView::back(bool& acted) {
    acted = false;
    GamesServices* g = client();
    // With only a pop-up showing, the back key is left untaken.
    if (!g || g->screen() == GamesScreen::None) return false;
    g->closeScreen();
    acted = true;
    return true;
}

void GamesView::draw(UiPainter& p, vec2 screen) {
    const GamesServices* g = client();
    if (!g) return;
    if (g->screen() != GamesScreen::None) {
        const GamesLayout l = layoutGamesScreen(screen);
        // The list is chosen by whether a leaderboard is shown, not by the value of screen(): null
        // draws the achievements.
        if (const LeaderboardDef* board = g->shownLeaderboard()) {
            drawFrame(p, l, screen, board->name.c_str(), *g);
            drawLeaderboard(p, l, *g);
        } else {
            drawFrame(p, l, screen, "Achievements", *g);
            drawAchievements(p, l, *g);
        }
    }
    // Drawn last, so a pop-up lies over an open screen.
    if (const GamesPopup* popup = g->popup()) drawPopup(p, *popup, screen, *g);
}

void GamesView::drawFrame(UiPainter& p, const GamesLayout& l, vec2 screen, const char* title, const GamesServices& games) const {
    const UiTheme& theme = p.theme();
    const float s = l.scale;
    // Dims the whole game behind the card, so it has to come before the panel and its shadow.
    p.rect({vec2(0.0f), screen}, {0.02f, 0.04f, 0.10f, 0.72f});
    const float r = theme.panelRadius * s;
    p.softShadow(l.panel, r, theme.shadowSize * 1.5f * s, vec2(0.0f, theme.shadowOffset * s), theme.color("shadow"));
    p.rect(l.panel, opaque(theme.color("panel")), r);
    p.rectOutline(l.panel, theme.color("panelBorder"), r, 2.0f * s);

    const UiBox& h = l.header;
    const float titleW = h.width() * 0.6f;
    p.text(box(h.min.x, h.min.y, h.min.x + titleW, h.min.y + h.height() * 0.62f), title, style(p.fittingSize(title, 48.0f * s, true, titleW), true, kWhite));
    p.text(box(h.min.x, h.min.y + h.height() * 0.58f, h.min.x + titleW, h.max.y - 6.0f * s), "Games services",
           style(22.0f * s, false, kDim));
    // The signed-in player, on the right of the title.
    const float rad = 26.0f * s;
    // What the title and the badge leave over: at scale 1 with a header 836 wide, 836 - 501.6 - 52
    // - 30 gives 252.4 for the name.
    const float nameW = h.width() - titleW - 2.0f * rad - 30.0f * s;
    // The extra 20 keeps the badge clear of the close button. In the 1280x720 case the badge ends
    // at x 1038 and the button begins at 1042.
    const vec2 at(h.max.x - rad - 20.0f * s, h.center().y);
    avatar(p, at, rad, games.playerName(), theme.color("accent"));
    const std::string name = shortenedName(games.playerName());
    p.text(box(at.x - rad - 14.0f * s - nameW, h.min.y, at.x - rad - 14.0f * s, h.center().y + 4.0f * s), name,
           style(p.fittingSize(name, 30.0f * s, true, nameW), true, kWhite, HAlign::Right));
    p.text(box(at.x - rad - 14.0f * s - nameW, h.center().y + 4.0f * s, at.x - rad - 14.0f * s, h.max.y - 16.0f * s), "signed in",
           style(20.0f * s, false, kDim, HAlign::Right));
    p.rect(box(h.min.x, h.max.y - 2.0f * s, h.max.x, h.max.y), faded(theme.color("panelBorder"), 0.8f));
    drawAdClose(p, l.closeButton, s);
}

void GamesView::drawLeaderboard(UiPainter& p, const GamesLayout& l, const GamesServices& games) const {
    const UiTheme& theme = p.theme();
    const float s = l.scale;
    const auto& rows = games.shownRows();
    const float headH = 34.0f * s;
    const float rankW = 110.0f * s, scoreW = 300.0f * s;
    const UiBox& list = l.list;
    // Used for the heading line only. The rows below repeat the same column edges by hand, so a
    // change of widths must be made in both places.
    auto columns = [&](float y0, float y1, const std::string& rank, const std::string& name, const std::string& score, float size, bool bold, Color c) {
        p.text(box(list.min.x + 16.0f * s, y0, list.min.x + rankW, y1), rank, style(size, bold, c));
        p.text(box(list.min.x + rankW, y0, list.max.x - scoreW, y1), name, style(p.fittingSize(name, size, bold, list.width() - rankW - scoreW), bold, c));
        p.text(box(list.max.x - scoreW, y0, list.max.x - 16.0f * s, y1), score, style(size, bold, c, HAlign::Right));
    };
    columns(list.min.y, list.min.y + headH, "RANK", "PLAYER", "SCORE", 20.0f * s, true, kDim);
    if (rows.empty()) {
        p.text(box(list.min.x, list.min.y + headH, list.max.x, list.max.y), "No scores yet. Be the first on the board!",
               style(30.0f * s, false, kSoft, HAlign::Center));
    }
    // Divided by the fixed number of places, not by the rows present, so a short board keeps the
    // same row height. The list must hold no more rows than that, or they would run into the
    // footer.
    const float rowH = (list.height() - headH) / static_cast<float>(kLeaderboardRowsShown);
    for (size_t i = 0; i < rows.size(); ++i) {
        const auto& row = rows[i];
        const float y0 = list.min.y + headH + rowH * static_cast<float>(i), y1 = y0 + rowH - 4.0f * s;
        const UiBox band = box(list.min.x, y0, list.max.x, y1);
        // The player's own row is highlighted in place of the striping, whichever index it has.
        if (row.you) p.rect(band, faded(theme.color("accent"), 0.28f), 10.0f * s);
        else if (i % 2 == 0) p.rect(band, {1.0f, 1.0f, 1.0f, 0.05f}, 10.0f * s);
        // The top three carry medal colours on their rank.
        const Color medal = i == 0 ? theme.color("gold") : i == 1 ? Color{0.78f, 0.80f, 0.86f, 1.0f} : i == 2 ? Color{0.80f, 0.52f, 0.30f, 1.0f} : kWhite;
        const float size = 28.0f * s;
        // The centre, 16 + 22 from the left, is the middle of the 44 wide text box below, so the
        // rank sits in the middle of its disc. The dark ink there is for legibility on the medal
        // colours.
        if (i < 3) p.circle({list.min.x + 16.0f * s + 22.0f * s, (y0 + y1) * 0.5f}, 20.0f * s, faded(medal, 0.9f));
        p.text(box(list.min.x + 16.0f * s, y0, list.min.x + 16.0f * s + 44.0f * s, y1), std::to_string(row.rank),
               style(size, true, i < 3 ? Color{0.1f, 0.1f, 0.15f, 1.0f} : kWhite, HAlign::Center));
        // The name is shortened before the mark is added, so a long name cannot push "(you)" out.
        const std::string name = row.you ? shortenedName(row.player) + "  (you)" : shortenedName(row.player);
        p.text(box(list.min.x + rankW, y0, list.max.x - scoreW, y1), name, style(p.fittingSize(name, size, row.you, list.width() - rankW - scoreW), row.you, kWhite));
        p.text(box(list.max.x - scoreW, y0, list.max.x - 16.0f * s, y1), groupedScore(row.score), style(size, true, theme.color("accent"), HAlign::Right));
    }
    const LeaderboardEntry& own = games.shownOwnEntry();
    // A rank of 0 or less stands for no score. Rank 12 with a score of 45300 reads "Your best: #12
    // 45,300".
    const std::string mine = own.rank > 0 ? "Your best: #" + std::to_string(own.rank) + "   " + groupedScore(own.score) : "You have no score on this board yet";
    p.text(l.footer, mine, style(26.0f * s, true, kSoft, HAlign::Center));
}

void GamesView::drawAchievements(UiPainter& p, const GamesLayout& l, const GamesServices& games) const {
    const UiTheme& theme = p.theme();
    const float s = l.scale;
    const auto& all = games.shownAchievements();
    const UiBox& list = l.list;
    // The list does not scroll, so all achievements share its height. Up to five each take a
    // fifth, 80.4 of 402 pixels; eight take 50.25 each.
    const int slots = std::max<int>(5, static_cast<int>(all.size()));
    const float rowH = list.height() / static_cast<float>(slots);
    int done = 0;
    for (size_t i = 0; i < all.size(); ++i) {
        const AchievementView& a = all[i];
        done += a.unlocked ? 1 : 0;
        const float y0 = list.min.y + rowH * static_cast<float>(i), y1 = y0 + rowH - 6.0f * s;
        const UiBox band = box(list.min.x, y0, list.max.x, y1);
        p.rect(band, a.unlocked ? faded(theme.color("success"), 0.20f) : Color{1.0f, 1.0f, 1.0f, 0.05f}, 12.0f * s);
        // The icon shrinks with its row once there are many: a band 44.25 high gives a radius of
        // 17.7 instead of 30.
        const float rad = std::min(30.0f * s, band.height() * 0.4f);
        const vec2 icon(band.min.x + 16.0f * s + rad, band.center().y);
        p.circle(icon, rad, a.unlocked ? theme.color("gold") : Color{0.30f, 0.33f, 0.42f, 1.0f});
        const float side = rad * 1.1f;
        drawSprite(p, a.unlocked ? SpriteKind::Star : SpriteKind::Lock, box(icon.x - side * 0.5f, icon.y - side * 0.5f, icon.x + side * 0.5f, icon.y + side * 0.5f),
                   a.unlocked ? Color{0.35f, 0.22f, 0.02f, 1.0f} : kDim, 0.0f, 0.0f);

        const float textX = icon.x + rad + 18.0f * s, rightW = 210.0f * s;
        const Color ink = a.unlocked ? kWhite : kSoft;
        p.text(box(textX, band.min.y + 4.0f * s, band.max.x - rightW, band.center().y + 2.0f * s), a.def->name, style(28.0f * s, true, ink));
        p.text(box(textX, band.center().y, band.max.x - rightW, band.max.y - 4.0f * s), a.def->description, style(20.0f * s, false, kDim));

        const UiBox right = box(band.max.x - rightW, band.min.y, band.max.x - 16.0f * s, band.max.y);
        if (a.unlocked) {
            p.text(right, "Unlocked", style(24.0f * s, true, theme.color("success"), HAlign::Right));
        } else if (a.def->incremental()) {
            const UiBox bar = box(right.min.x, right.center().y + 4.0f * s, right.max.x, right.center().y + 16.0f * s);
            p.rect(bar, theme.color("track"), bar.height() * 0.5f);
            // percent runs from 0 to 100 and is clamped so that the fill never leaves its track:
            // 35 fills 67.9 of a track 194 wide.
            const float share = static_cast<float>(std::clamp(a.percent / 100.0, 0.0, 1.0));
            // At zero nothing is drawn, as a rounded bar without width has no sensible shape.
            if (share > 0.0f) p.rect(box(bar.min.x, bar.min.y, bar.min.x + bar.width() * share, bar.max.y), theme.color("accent"), bar.height() * 0.5f);
            const std::string steps = std::to_string(a.steps) + " / " + std::to_string(a.def->totalSteps);
            p.text(box(right.min.x, right.min.y, right.max.x, bar.min.y - 2.0f * s), steps, style(22.0f * s, true, kSoft, HAlign::Right));
        } else {
            p.text(right, "Locked", style(24.0f * s, true, kDim, HAlign::Right));
        }
    }
    const std::string count = std::to_string(done) + " of " + std::to_string(all.size()) + " unlocked";
    p.text(l.footer, count, style(26.0f * s, true, kSoft, HAlign::Center));
}

void GamesView::drawPopup(UiPainter& p, const GamesPopup& popup, vec2 screen, const GamesServices& games) const {
    const UiTheme& theme = p.theme();
    const float s = adScale(screen);
    const UiBox b = gamesPopupBox(screen, games.popupGravity());
    // Fades in and out over its first and last quarter second.
    p.setAlpha(std::clamp(popup.secondsLeft / 0.25f, 0.0f, 1.0f));
    const float r = b.height() * 0.5f;
    p.softShadow(b, r, 16.0f * s, vec2(0.0f, 4.0f * s), theme.color("shadow"));
    p.rect(b, {0.07f, 0.09f, 0.18f, 0.96f}, r);
    p.rectOutline(b, faded(theme.color("accent"), 0.9f), r, 2.0f * s);
    const float rad = b.height() * 0.34f;
    // One corner radius in from the left, so the icon shares its centre with the rounded end of
    // the box.
    const vec2 icon(b.min.x + r, b.center().y);
    if (popup.kind == GamesPopup::Kind::Unlocked) {
        p.circle(icon, rad, theme.color("gold"));
        const float side = rad * 1.15f;
        drawSprite(p, SpriteKind::Star, box(icon.x - side * 0.5f, icon.y - side * 0.5f, icon.x + side * 0.5f, icon.y + side * 0.5f), {0.35f, 0.22f, 0.02f, 1.0f}, 0.0f, 0.0f);
    } else {
        // Any kind other than an unlock shows the player's badge, as the welcome does.
        avatar(p, icon, rad, games.playerName(), theme.color("accent"));
    }
    // The text stops short of the right edge, where the rounded end would cut into it.
    const float x0 = icon.x + rad + 18.0f * s, x1 = b.max.x - r * 0.6f;
    p.text(box(x0, b.min.y + 8.0f * s, x1, b.center().y + 2.0f * s), popup.title, style(p.fittingSize(popup.title, 28.0f * s, true, x1 - x0), true, kWhite));
    p.text(box(x0, b.center().y, x1, b.max.y - 10.0f * s), popup.text, style(p.fittingSize(popup.text, 22.0f * s, false, x1 - x0), false, kSoft));
    // The alpha stays set on the painter, so without this everything drawn afterwards would be
    // faded too.
    p.setAlpha(1.0f);
}

}  // namespace eng
