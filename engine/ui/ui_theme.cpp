/*
 * Builds a theme from built-in colours and sizes, which a JSON document then overrides entry by
 * entry. Parsing is strict and throws at the first fault; load() turns that DataError into a log
 * line and starts again from the built-in theme, so a half-read one never gets out. Colour lookups
 * go to the same table the document filled.
 */
#include "engine/ui/ui_theme.h"

#include "engine/core/json_file.h"

namespace eng {

namespace {
// Bytes run red, green, blue, alpha from the top down: 0xffffff26 is white with alpha 38/255,
// about 0.15.
Color hex(unsigned rgba) {
    return {((rgba >> 24) & 0xff) / 255.0f, ((rgba >> 16) & 0xff) / 255.0f, ((rgba >> 8) & 0xff) / 255.0f, (rgba & 0xff) / 255.0f};
}

void readSize(const json& j, float& out, const std::string& where) {
    if (!j.is_number()) wrongType(where, "a number of reference pixels", j);
    const double v = j.get<double>();
    // The negated range also refuses NaN, which fails both comparisons. 0 passes, 1000 does not.
    if (!(v >= 0.0 && v < 1000.0)) throw DataError(where, "size out of range: expected 0 to 1000 reference pixels");
    out = static_cast<float>(v);
}
}  // namespace

UiTheme::UiTheme()
    : colors_{{"text", hex(0xffffffff)},         {"textShadow", hex(0x0a102a80)},  {"panel", hex(0x1b2a4ee8)},
              {"panelBorder", hex(0xffffff26)},  {"backdrop", hex(0x070c1ca6)},    {"button", hex(0x2f9bffff)},
              {"buttonText", hex(0xffffffff)},   {"accent", hex(0xffc933ff)},      {"accentText", hex(0x3b2500ff)},
              {"success", hex(0x38c958ff)},      {"danger", hex(0xff4d5eff)},      {"disabled", hex(0x7d8597ff)},
              {"disabledText", hex(0xd5d9e2ff)}, {"focus", hex(0xffe066ff)},       {"shadow", hex(0x00000073)},
              {"track", hex(0x0d1530b3)},        {"knob", hex(0xffffffff)},        {"list", hex(0x223257f5)},
              {"highlight", hex(0x2f9bffff)}} {}

UiTheme UiTheme::fromJson(const json& doc) {
    if (!doc.is_object()) wrongType("", "a theme object", doc);
    UiTheme t;
    LoadContext ctx;
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        const std::string& key = it.key();
        const std::string where = "/" + key;
        const json& v = it.value();
        if (key == "colors") {
            if (!v.is_object()) wrongType(where, "an object of named colours", v);
            for (auto c = v.begin(); c != v.end(); ++c) {
                Color col;
                FieldCodec<Color>::read(c.value(), col, ctx, where + "/" + c.key());
                // Replaces a built-in colour or adds a new name. Names are not checked, so a
                // misspelt one becomes an extra entry and the built-in colour stays.
                t.colors_[c.key()] = col;
            }
        } else if (key == "buttonRadius") {
            readSize(v, t.buttonRadius, where);
        } else if (key == "panelRadius") {
            readSize(v, t.panelRadius, where);
        } else if (key == "shadowSize") {
            readSize(v, t.shadowSize, where);
        } else if (key == "shadowOffset") {
            readSize(v, t.shadowOffset, where);
        } else if (key == "buttonLip") {
            readSize(v, t.buttonLip, where);
        } else if (key != "comment") {
            // A "comment" key may hold any value and is skipped.
            throw DataError(where, "unknown key '" + key + "' of a theme");
        }
    }
    return t;
}

UiTheme UiTheme::load(const std::string& path, Log& log) {
    try {
        UiTheme t = fromJson(parseJsonFile(path));
        // fromJson() leaves the log null; until it is set, color() reports nothing.
        t.setLog(&log);
        return t;
    } catch (const DataError& e) {
        log.error(dataErrorLine(path, e) + "; using the built-in theme");
    }
    UiTheme t;
    t.setLog(&log);
    return t;
}

Color UiTheme::color(std::string_view key) const {
    if (auto it = colors_.find(key); it != colors_.end()) return it->second;
    // insert() yields true only for a name not yet reported, so a lookup repeated each frame logs
    // once. Without a log the name is not recorded, and a log set later still gets its report.
    if (log_ && reported_.insert(std::string(key)).second)
        log_->error("ui theme: no colour named '" + std::string(key) + "'; drawing it white");
    return Color{};
}

}  // namespace eng
