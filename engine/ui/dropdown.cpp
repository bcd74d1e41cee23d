/*
 * Keeps a chosen index within a list of options, tells handlers when it changes, and draws the
 * closed box and the open list. Clicks, picks and arrow keys that change the value all go through
 * setValue(), which clamps, stores and then notifies; changes to the options adjust the index
 * silently. The open list's rows come from one layout function that depends only on the box, the
 * option count and the screen height.
 */
#include "engine/ui/dropdown.h"

#include "engine/core/engine.h"
#include "engine/ui/ui_painter.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/ui_theme.h"

namespace eng {

// An index of 5 among 3 options becomes 2. The empty case is split off because std::clamp requires
// its upper bound not to be below its lower one.
int dropdownClamp(int index, int count) { return count <= 0 ? 0 : std::clamp(index, 0, count - 1); }

// Compares how many pixels of the list would fall off each end of the screen, and goes above only
// if that loses strictly less. With a box from y 600 to 650, four options and a 720-pixel screen,
// the list is 200 tall: 130 would be lost below and none above, so it starts at 400. Rows run top
// to bottom either way, so index 0 is the highest row.
std::vector<UiBox> dropdownOptionBoxes(const UiBox& box, int count, float screenHeight) {
    std::vector<UiBox> out;
    if (count <= 0) return out;
    const float h = box.height();
    const float total = h * static_cast<float>(count);
    const float offBelow = std::max(0.0f, box.max.y + total - screenHeight);
    const float offAbove = std::max(0.0f, total - box.min.y);
    const bool above = offBelow > 0.0f && offAbove < offBelow;
    float y = above ? box.min.y - total : box.max.y;
    for (int i = 0; i < count; ++i, y += h) out.push_back({{box.min.x, y}, {box.max.x, y + h}});
    return out;
}

std::string Dropdown::valueText() const {
    return value_ >= 0 && value_ < static_cast<int>(options_.size()) ? options_[static_cast<size_t>(value_)] : std::string();
}

// Loading writes the index field directly, without clamping, so it is brought into range here; no
// handler runs.
void Dropdown::Awake() {
    value_ = dropdownClamp(value_, static_cast<int>(options_.size()));
}

void Dropdown::OnDisable() {
    expanded_ = false;
    Selectable::OnDisable();
}

// The new index is stored before any handler runs, so a handler reading value() sees it, and one
// setting the same index again returns at once. Listeners are called from a copy, so one may add
// or clear listeners during the loop.
void Dropdown::setValue(int index) {
    const int next = dropdownClamp(index, static_cast<int>(options_.size()));
    if (next == value_) return;
    value_ = next;
    invokeBindings(engine(), gameObject(), onValueChanged, next, "onValueChanged");
    const auto listeners = listeners_;
    for (const auto& fn : listeners) engine().guard(*this, "onValueChanged", [&] { fn(next); });
}

void Dropdown::addOptions(const std::vector<std::string>& more) { options_.insert(options_.end(), more.begin(), more.end()); }

void Dropdown::clearOptions() {
    options_.clear();
    value_ = 0;
}

// The index is kept, not the text: index 4 with three new options becomes 2, and index 1 stays 1
// whatever its new label says.
void Dropdown::setOptions(std::vector<std::string> all) {
    options_ = std::move(all);
    value_ = dropdownClamp(value_, static_cast<int>(options_.size()));
}

void Dropdown::activate() {
    expanded_ = !expanded_;
    auto* u = ui();
    if (expanded_ && u) u->dropdownOpened(*this);
}

// The list is closed before the value is set, so handlers find it collapsed. `press` lives until
// the function returns and so spans both the sound and the handlers. Picking the current option
// still closes the list but notifies nobody.
void Dropdown::choose(int index) {
    if (!usable()) return;
    expanded_ = false;
    UiSystem::Press press(ui());
    if (auto* u = ui()) u->playClickSound();
    setValue(index);
}

bool Dropdown::navigate(Key key) {
    // Closed, the arrows move focus on; open, they walk the list.
    if (!expanded_) return false;
    const bool back = key == Key::Left || key == Key::Up;
    const bool next = key == Key::Right || key == Key::Down;
    if (!back && !next) return false;
    // Stepping past either end is clamped to the same value, so no handler runs, yet the key still
    // counts as used.
    setValue(value_ + (next ? 1 : -1));
    return true;
}

void Dropdown::draw(UiPainter& painter, const WidgetFrame& frame) {
    const UiTheme& theme = painter.theme();
    const bool live = usable();
    const UiBox& box = frame.box;
    const float radius = theme.buttonRadius * frame.scale * 0.7f;
    Color shadow = theme.color("shadow");
    painter.softShadow(box, radius, theme.shadowSize * frame.scale * 0.6f, vec2(0.0f, theme.shadowOffset * frame.scale * 0.6f), shadow);
    Color body = live ? theme.color(style) : theme.color("disabled");
    if (live && frame.hovered) body = {body.r * 1.12f, body.g * 1.12f, body.b * 1.12f, body.a};
    painter.rect(box, body, radius);
    painter.rectOutline(box, theme.color("panelBorder"), radius, std::max(1.0f, 2.0f * frame.scale));

    const float pad = box.height() * 0.35f;
    const float chevron = box.height() * 0.42f;
    const Color ink = live ? theme.color("text") : theme.color("disabledText");
    TextStyle s;
    s.size = fontSize * frame.scale;
    s.color = ink;
    s.align = HAlign::Left;
    painter.text({{box.min.x + pad, box.min.y}, {box.max.x - pad - chevron, box.max.y}}, valueText(), s);
    // A chevron that points where the list opens from.
    const vec2 c{box.max.x - pad - chevron * 0.5f, box.center().y};
    // Screen y grows downwards, so a positive rise puts the middle point lowest and the chevron
    // points down when closed; opening flips the sign. A 50-pixel box gives a chevron size of 21,
    // a half width of 9.45 and a rise of 4.62.
    const float half = chevron * 0.45f, rise = chevron * 0.22f * (expanded_ ? -1.0f : 1.0f);
    const vec2 v[] = {c + vec2(-half, -rise), c + vec2(0.0f, rise), c + vec2(half, -rise)};
    painter.polyline(v, live ? theme.color("accent") : theme.color("disabledText"), std::max(2.0f, chevron * 0.16f));
}

void Dropdown::drawList(UiPainter& painter, const WidgetFrame& frame, float screenHeight, int hovered) {
    const UiTheme& theme = painter.theme();
    const auto boxes = dropdownOptionBoxes(frame.box, static_cast<int>(options_.size()), screenHeight);
    if (boxes.empty()) return;
    // Rows are contiguous and ordered top to bottom, so the first one's min and the last one's max
    // enclose the whole list, above or below the box.
    const UiBox all{boxes.front().min, boxes.back().max};
    const float radius = theme.buttonRadius * frame.scale * 0.7f;
    painter.softShadow(all, radius, theme.shadowSize * frame.scale, vec2(0.0f, theme.shadowOffset * frame.scale), theme.color("shadow"));
    painter.rect(all, theme.color(style), radius);
    const float pad = frame.box.height() * 0.35f;
    for (size_t i = 0; i < boxes.size(); ++i) {
        const bool chosen = static_cast<int>(i) == value_;
        const UiBox inner{boxes[i].min + vec2(4.0f * frame.scale), boxes[i].max - vec2(4.0f * frame.scale)};
        // The chosen row keeps its highlight even under the pointer; hover tints only the other
        // rows.
        if (chosen) painter.rect(inner, theme.color("highlight"), radius * 0.8f);
        else if (static_cast<int>(i) == hovered) painter.rect(inner, {1, 1, 1, 0.12f}, radius * 0.8f);
        TextStyle s;
        s.size = fontSize * frame.scale;
        s.color = theme.color("text");
        s.align = HAlign::Left;
        painter.text({{boxes[i].min.x + pad, boxes[i].min.y}, {boxes[i].max.x - pad, boxes[i].max.y}}, options_[i], s);
    }
    // Drawn after the rows so that their fills cannot cover the border.
    painter.rectOutline(all, theme.color("panelBorder"), radius, std::max(1.0f, 2.0f * frame.scale));
}

}  // namespace eng
