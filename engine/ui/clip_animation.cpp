/*
 * Loads keyframe tracks from JSON, samples them and writes the results onto scene objects. Reading
 * rejects malformed tracks up front, so sampling can rely on keys in time order. play() puts an
 * entry holding a clip index and a clock in the playing list; Update() advances each clock,
 * applies the clip and then drops finished entries. Applying finds each track's target, samples
 * the track and sets a transform, rectangle, widget or image property.
 */
#include "engine/ui/clip_animation.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_enums.h"
#include "engine/ui/ui_rect.h"

namespace eng {

namespace {
// Names stand in the order of the ClipProperty enumerators, because the lookup result is cast
// straight to the enum; kEases does the same for ClipEase. Reordering one side alone would
// silently remap loaded data.
constexpr const char* kProperties[] = {"position", "scale", "rotation", "alpha", "colorAlpha", "fillAmount", "offset", "size"};
constexpr const char* kEases[] = {"linear", "smooth", "step"};

// Reads one [seconds, value] pair, where the property decides the value's shape. A plain number
// fills every component, which is what lets a scale of 1.5 mean 1.5 on all three axes; position,
// rotation, offset and size need an array.
void readKey(const json& j, ClipProperty p, ClipKey& out, const std::string& where) {
    if (!j.is_array() || j.size() != 2) wrongType(where, "a key [seconds, value]", j);
    if (!j[0].is_number()) wrongType(where + "/0", "a time in seconds", j[0]);
    out.time = readFloat(j[0], where + "/0");
    const int n = clipPropertyComponents(p);
    const json& v = j[1];
    const std::string vw = where + "/1";
    if (v.is_number() && (n == 1 || p == ClipProperty::Scale)) {
        out.value = vec4(readFloat(v, vw));
        return;
    }
    if (n == 1) wrongType(vw, "a number", v);
    // Starts at zero so that components the property lacks stay 0: an offset of [4, 7] is stored
    // as (4, 7, 0, 0).
    float f[4] = {};
    readFloats(v, f, n, vw);
    out.value = vec4(f[0], f[1], f[2], f[3]);
}
}  // namespace

// The default covers the single-number properties alpha, colorAlpha and fillAmount; a new property
// with more components needs its own case, or its arrays are refused on load.
int clipPropertyComponents(ClipProperty p) {
    switch (p) {
        case ClipProperty::Position:
        case ClipProperty::Scale:
        case ClipProperty::Rotation: return 3;
        case ClipProperty::Offset:
        case ClipProperty::Size: return 2;
        default: return 1;
    }
}

void FieldCodec<ClipTrack>::read(const json& j, ClipTrack& out, LoadContext& ctx, const std::string& where) {
    if (!j.is_object()) wrongType(where, "a track object with \"property\" and \"keys\"", j);
    // Starts from defaults, so that path and ease, when absent from the JSON, do not keep values
    // from an earlier read.
    out = ClipTrack{};
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "path" && it.key() != "property" && it.key() != "ease" && it.key() != "keys" && it.key() != "comment")
            throw DataError(where + "/" + it.key(), "unknown key '" + it.key() + "' of a track (path, property, ease, keys)");
    if (!j.contains("property")) throw DataError(where, "a track needs a \"property\"");
    // Must be known before the keys are read, since it sets how many components each key takes.
    out.property = static_cast<ClipProperty>(readEnumName(j["property"], kProperties, where + "/property"));
    if (j.contains("path")) FieldCodec<std::string>::read(j["path"], out.path, ctx, where + "/path");
    if (j.contains("ease")) out.ease = static_cast<ClipEase>(readEnumName(j["ease"], kEases, where + "/ease"));
    // Missing keys become a null value, which fails the array test below and so gives the same
    // error as an empty list.
    const json& keys = j.contains("keys") ? j["keys"] : json();
    if (!keys.is_array() || keys.empty()) throw DataError(where + "/keys", "a track needs an array of at least one key [seconds, value]");
    out.keys.resize(keys.size());
    for (size_t i = 0; i < keys.size(); ++i) {
        const std::string kw = where + "/keys/" + std::to_string(i);
        readKey(keys[i], out.property, out.keys[i], kw);
        // Equal times pass: two keys at the same second make the value jump there.
        if (i > 0 && out.keys[i].time < out.keys[i - 1].time) throw DataError(kw, "keys must be in time order");
    }
}

float AnimationClip::length() const {
    float len = 0.0f;
    for (const auto& t : tracks)
        if (!t.keys.empty()) len = std::max(len, t.keys.back().time);
    return len;
}

vec4 sampleTrack(const ClipTrack& track, float t) {
    const auto& k = track.keys;
    if (k.empty()) return vec4(0.0f);
    if (t <= k.front().time) return k.front().value;
    if (t >= k.back().time) return k.back().value;
    // Finds the first key strictly later than t. The two returns above leave t strictly inside the
    // track, so this key exists and has one before it. With keys at 0, 0.5, 0.5 and 1, t just past
    // 0.5 blends from the second of the pair.
    const auto next = std::upper_bound(k.begin(), k.end(), t, [](float v, const ClipKey& key) { return v < key.time; });
    const ClipKey& b = *next;
    const ClipKey& a = *(next - 1);
    if (track.ease == ClipEase::Step) return a.value;
    const float span = b.time - a.time;
    float u = span > 0.0f ? (t - a.time) / span : 1.0f;
    // Smoothstep, flat at both keys: u 0.25 becomes 0.0625 * 2.5 = 0.156, while 0.5 stays 0.5.
    if (track.ease == ClipEase::Smooth) u = u * u * (3.0f - 2.0f * u);
    return glm::mix(a.value, b.value, u);
}

// The search runs to the end, so among clips sharing a name the last one is played.
void Animation::play(std::string_view name) {
    size_t index = clips.size();
    for (size_t i = 0; i < clips.size(); ++i)
        if (clips[i].name == name) index = i;
    if (index == clips.size()) {
        engine().log().error(gameObject().path() + " Animation: no clip named '" + std::string(name) + "'");
        return;
    }
    const int layer = clips[index].layer;
    // Clears the layer, including an earlier run of this same clip, which is how a replay
    // restarts. The bounds test comes first because clips is public and may have shrunk since an
    // entry was added.
    std::erase_if(playing_, [&](const Playing& p) { return p.clip >= clips.size() || clips[p.clip].layer == layer; });
    playing_.push_back({index, 0.0f, std::vector<bool>(clips[index].tracks.size(), false)});
    apply(playing_.back());
}

void Animation::stop(std::string_view name) {
    std::erase_if(playing_, [&](const Playing& p) { return p.clip >= clips.size() || clips[p.clip].name == name; });
}

void Animation::stopAll() { playing_.clear(); }

bool Animation::isPlaying(std::string_view name) const {
    return std::any_of(playing_.begin(), playing_.end(), [&](const Playing& p) { return p.clip < clips.size() && clips[p.clip].name == name; });
}

// On the first enable started() is still false and Start() does the playing, so the clip is not
// begun twice.
void Animation::OnEnable() {
    // Shown again: the default clip starts over, as a hidden and re-shown effect expects.
    if (started() && !playOnStart.empty()) play(playOnStart);
}

void Animation::Start() {
    if (!playOnStart.empty()) play(playOnStart);
}

void Animation::Update() {
    const Time& time = engine().time();
    const float dt = unscaledTime ? time.unscaledDeltaTime : time.deltaTime;
    for (auto& p : playing_) {
        if (p.clip >= clips.size()) continue;
        const AnimationClip& clip = clips[p.clip];
        const float len = clip.length();
        p.time += dt * clip.speed;
        // Wraps while keeping the overshoot: 0.6 in a 0.5 second loop becomes 0.1. The length test
        // avoids fmod by zero.
        if (clip.loop && len > 0.0f) p.time = std::fmod(p.time, len);
        // A negative speed runs the clock below zero: a 0.5 second loop at -0.1 continues from
        // 0.4, and a clip that does not loop is held at 0.
        if (p.time < 0.0f) p.time = clip.loop && len > 0.0f ? p.time + len : 0.0f;
        apply(p);
    }
    // Removal follows the apply above, so a clip that overshot its end has already been set to its
    // last keys.
    std::erase_if(playing_, [&](const Playing& p) {
        return p.clip >= clips.size() || (!clips[p.clip].loop && p.time >= clips[p.clip].length());
    });
}

void Animation::apply(Playing& p) {
    const AnimationClip& clip = clips[p.clip];
    // The clock may lie past the end on a clip's last update, so it is clamped for sampling only
    // and p.time keeps the overshoot that ends the clip.
    const float t = std::clamp(p.time, 0.0f, clip.length());
    for (size_t i = 0; i < clip.tracks.size(); ++i) {
        const ClipTrack& track = clip.tracks[i];
        GameObject* target = track.path.empty() ? &gameObject() : gameObject().findChild(track.path);
        // Logs a track's problem once per play() rather than on each frame; the flags are new with
        // every playing entry. Other tracks carry on.
        const auto fault = [&](const std::string& what) {
            if (!p.reported[i]) engine().log().error(gameObject().path() + " Animation '" + clip.name + "' track " + std::to_string(i) + ": " + what);
            p.reported[i] = true;
        };
        if (!target) {
            fault("no child '" + track.path + "'");
            continue;
        }
        const vec4 v = sampleTrack(track, t);
        Transform& tr = target->transform();
        switch (track.property) {
            case ClipProperty::Position: tr.setLocalPosition(vec3(v)); break;
            case ClipProperty::Scale: tr.setLocalScale(vec3(v)); break;
            // Blending happens in degrees before the conversion, so keys of 0 and 360 give a full
            // turn, passing 180 halfway.
            case ClipProperty::Rotation: tr.setLocalRotation(eulerDegrees(vec3(v))); break;
            case ClipProperty::Alpha:
            case ClipProperty::Offset:
            case ClipProperty::Size: {
                auto* r = target->getComponent<UiRect>();
                if (!r) {
                    fault("'" + target->name() + "' has no UiRect");
                    break;
                }
                if (track.property == ClipProperty::Alpha) r->alpha = glm::clamp(v.x, 0.0f, 1.0f);
                else if (track.property == ClipProperty::Offset) r->position = vec2(v);
                else r->size = vec2(v);
                break;
            }
            case ClipProperty::ColorAlpha: {
                bool any = false;
                // Sets every widget on the object, not just the first, and faults only when there
                // are none.
                for (auto& c : target->components())
                    if (auto* w = dynamic_cast<Widget*>(c.get())) {
                        w->setColorAlpha(glm::clamp(v.x, 0.0f, 1.0f));
                        any = true;
                    }
                if (!any) fault("'" + target->name() + "' has no widget");
                break;
            }
            case ClipProperty::FillAmount: {
                auto* img = target->getComponent<Image>();
                if (!img) fault("'" + target->name() + "' has no Image");
                else img->setFillAmount(v.x);
                break;
            }
        }
    }
}

}  // namespace eng
