/*
 * Turns a JSON document into AdSettings, all or nothing. The text is parsed first, then
 * readSettings() walks it section by section with one Reader per object, each writing checked
 * values over the defaults. A fault anywhere is thrown as a SettingsError carrying its place, and
 * parseAdSettings() alone catches it, logs it and returns untouched defaults. Loading from a path
 * only adds reading the file before that same route.
 */
#include "engine/platform/ads/ad_settings.h"

#include <cmath>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/core/json_file.h"
#include "engine/core/log.h"

namespace eng {

namespace {

using json = nlohmann::json;

// A fault in the document: `where` is a line and column for syntax, a JSON pointer for content.
struct SettingsError : std::runtime_error {
    SettingsError(std::string where, const std::string& what) : std::runtime_error(what), where(std::move(where)) {}
    std::string where;
};

// Walks one object of the document, refusing keys it does not know.
class Reader {
public:
    // Unknown keys are refused because a misspelt one would otherwise leave its default in force
    // without a word. The Reader keeps a reference to `j`, so the document must outlive it.
    // `where` is the JSON pointer of this object, empty for the root, so that a key "video" there
    // is reported as "/video".
    Reader(const json& j, std::string where, std::initializer_list<const char*> keys) : j_(j), where_(std::move(where)) {
        if (!j_.is_object()) throw SettingsError(place(), std::string("expected an object, found ") + j_.type_name());
        for (const auto& item : j_.items()) {
            bool known = false;
            for (const char* k : keys) known = known || item.key() == k;
            if (!known) throw SettingsError(where_ + "/" + item.key(), "unknown key \"" + item.key() + "\"");
        }
    }

    // Null means the key was left out, and the readers below then leave `out` alone, which is how
    // defaults survive. A key that is present with a JSON null is not left out: it fails the type
    // check.
    const json* member(const char* key) const {
        auto it = j_.find(key);
        return it == j_.end() ? nullptr : &*it;
    }
    std::string path(const char* key) const { return where_ + "/" + key; }

    void text(const char* key, std::string& out) const {
        if (const json* v = member(key)) {
            if (!v->is_string()) wrongType(key, "a string", *v);
            out = v->get<std::string>();
        }
    }
    // A finite number in [lo, hi].
    template <class T>
    void number(const char* key, T& out, double lo, double hi) const {
        if (const json* v = member(key)) {
            if (!v->is_number()) wrongType(key, "a number", *v);
            const double d = v->get<double>();
            // The range is checked on the double, before the cast, so a value too large for a
            // float T is refused and never narrowed. `out` is written only after every check has
            // passed.
            if (!std::isfinite(d) || d < lo || d > hi) {
                std::ostringstream what;
                what << key << " is " << d << ", expected a number from " << lo << " to " << hi;
                throw SettingsError(path(key), what.str());
            }
            out = static_cast<T>(d);
        }
    }
    // An array of non-empty strings.
    void texts(const char* key, std::vector<std::string>& out) const {
        if (const json* v = member(key)) {
            if (!v->is_array()) wrongType(key, "an array of strings", *v);
            // Gathered apart and moved in at the end, so the array replaces the default list and
            // does not add to it. An empty array is accepted and leaves no entries at all.
            std::vector<std::string> read;
            for (std::size_t i = 0; i < v->size(); ++i) {
                const json& item = (*v)[i];
                const std::string where = path(key) + "/" + std::to_string(i);
                if (!item.is_string()) throw SettingsError(where, std::string("expected a string, found ") + item.type_name());
                if (item.get<std::string>().empty()) throw SettingsError(where, "expected a placement name, found an empty string");
                read.push_back(item.get<std::string>());
            }
            out = std::move(read);
        }
    }
    void flag(const char* key, bool& out) const {
        if (const json* v = member(key)) {
            if (!v->is_boolean()) wrongType(key, "true or false", *v);
            out = v->get<bool>();
        }
    }
    void unsignedInteger(const char* key, std::uint64_t& out) const {
        if (const json* v = member(key)) {
            // The JSON library stores a whole number without a minus sign as unsigned, so -1 and
            // 3.0 are both refused here, and so is a number too big for 64 bits, which it reads as
            // floating point.
            if (!v->is_number_unsigned()) wrongType(key, "a whole number of 0 or more", *v);
            out = v->get<std::uint64_t>();
        }
    }

private:
    // The root's pointer is an empty string, which would leave a gap in the error line.
    std::string place() const { return where_.empty() ? "(root)" : where_; }
    [[noreturn]] void wrongType(const char* key, const char* expected, const json& v) const {
        throw SettingsError(path(key), std::string("expected ") + expected + ", found " + v.type_name());
    }

    const json& j_;
    std::string where_;
};

constexpr double kLongest = 3600.0;  // seconds; anything longer is a typo, not a setting

// Works on a local copy of the defaults, so a throw halfway through drops the values already read
// and no half-applied settings can get out.
AdSettings readSettings(const json& doc) {
    AdSettings s;
    // "comment" is allowed so that the file can carry a note; its value is never read. A new
    // section has to be added to this list as well as read below, or files that use it are
    // refused.
    const Reader root(doc, "", {"comment", "adUnits", "primary", "video", "playback", "seed", "pacing", "creatives"});
    if (const json* units = root.member("adUnits")) {
        const Reader r(*units, "/adUnits", {"banner", "interstitial", "rewarded"});
        r.text("banner", s.bannerId);
        r.text("interstitial", s.interstitialId);
        r.text("rewarded", s.rewardedId);
    }
    if (const json* primary = root.member("primary")) {
        const Reader r(*primary, "/primary", {"loadDelay", "fillRate", "bannerRefresh", "interstitialCloseAfter", "reward"});
        r.number("loadDelay", s.primaryLoadDelay, 0.0, kLongest);
        r.number("fillRate", s.primaryFillRate, 0.0, 1.0);
        r.number("bannerRefresh", s.bannerRefresh, 0.0, kLongest);
        r.number("interstitialCloseAfter", s.interstitialCloseAfter, 0.0, kLongest);
        if (const json* reward = r.member("reward")) {
            const Reader rr(*reward, "/primary/reward", {"type", "amount"});
            rr.text("type", s.reward.type);
            rr.number("amount", s.reward.amount, 0.0, 1e9);
        }
    }
    if (const json* video = root.member("video")) {
        const Reader r(*video, "/video", {"gameId", "loadDelay", "fillRate", "rewardedPlacements"});
        r.text("gameId", s.videoGameId);
        r.number("loadDelay", s.videoLoadDelay, 0.0, kLongest);
        r.number("fillRate", s.videoFillRate, 0.0, 1.0);
        r.texts("rewardedPlacements", s.rewardedPlacements);
    }
    if (const json* playback = root.member("playback")) {
        const Reader r(*playback, "/playback", {"length", "skipAfter"});
        r.number("length", s.videoLength, 0.0, kLongest);
        r.number("skipAfter", s.skipAfter, 0.0, kLongest);
        // The range check lets 0 through, since its lower bound is inclusive, so a length of 0 is
        // turned away here. With "length" left out the default of 15 passes.
        if (s.videoLength <= 0.0f) throw SettingsError("/playback/length", "length must be more than 0 seconds");
    }
    root.unsignedInteger("seed", s.seed);
    if (const json* pacing = root.member("pacing")) {
        const Reader r(*pacing, "/pacing", {"graceSeconds", "frequencyCap", "bannersWhileDriving"});
        r.number("graceSeconds", s.graceSeconds, 0.0, kLongest);
        r.number("frequencyCap", s.frequencyCap, 0.0, kLongest);
        r.flag("bannersWhileDriving", s.bannersWhileDriving);
    }
    if (const json* creatives = root.member("creatives")) {
        if (!creatives->is_array())
            throw SettingsError("/creatives", std::string("expected an array, found ") + creatives->type_name());
        for (std::size_t i = 0; i < creatives->size(); ++i) {
            // The index goes into the pointer, so a fault in the third creative's title is
            // reported at "/creatives/2/title".
            const std::string where = "/creatives/" + std::to_string(i);
            const Reader r((*creatives)[i], where, {"title", "body"});
            HouseCreative c;
            r.text("title", c.title);
            r.text("body", c.body);
            // A missing title and an empty one both end up here, as `c` starts with empty strings.
            // The body may be left out.
            if (c.title.empty()) throw SettingsError(where + "/title", "a creative needs a title");
            s.creatives.push_back(std::move(c));
        }
    }
    return s;
}

}  // namespace

AdSettings parseAdSettings(std::string_view text, const std::string& source, Log& log) {
    try {
        json doc;
        try {
            doc = parseJsonText(text);
        } catch (const DataError& e) {
            // Rethrown as a SettingsError so that syntax and content faults share the one error
            // line below. The outer try catches it, because this handler lies inside that try
            // block.
            throw SettingsError(e.location().empty() ? "(root)" : e.location(), e.what());
        }
        return readSettings(doc);
    } catch (const SettingsError& e) {
        log.error(source + ": " + e.where + ": " + e.what() + "; using the default ad settings");
    }
    return {};
}

AdSettings loadAdSettings(const std::string& path, Log& log) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened gets its own message; otherwise its empty text would be
    // reported as a JSON fault.
    if (!in) {
        log.error(path + ": cannot read the ad settings; using the default ad settings");
        return {};
    }
    std::ostringstream text;
    text << in.rdbuf();
    return parseAdSettings(text.str(), path, log);
}

}  // namespace eng
