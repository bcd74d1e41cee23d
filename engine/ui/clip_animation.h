// Clip animation: named clips of keyframes that move, scale and turn an object or its children
// and fade, fill and slide their UI (panels popping in, a pulsing coin, a countdown ring). The
// `Animation` component plays one clip per layer at a time; clips are data:
//
//   {"type": "Animation", "playOnStart": "PopIn", "unscaledTime": true, "clips": [
//     {"name": "PopIn", "layer": 0, "tracks": [
//       {"property": "scale", "ease": "smooth", "keys": [[0, 0.6], [0.18, 1.08], [0.3, 1]]},
//       {"path": "Title", "property": "alpha", "keys": [[0, 0], [0.3, 1]]}]}]}
//
// Properties (values): position, scale, rotation (local transform; [x, y, z], a scale may be one
// number, rotation in Euler degrees); alpha (the UiRect's subtree opacity), colorAlpha (the alpha
// multiplier of the object's widgets' colours), fillAmount (its Image), offset and size (its
// UiRect's position and size, [x, y] reference pixels). Keys are [seconds, value], in time order.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/reflect.h"

namespace eng {

enum class ClipProperty { Position, Scale, Rotation, Alpha, ColorAlpha, FillAmount, Offset, Size };
enum class ClipEase { Linear, Smooth, Step };

struct ClipKey {
    float time = 0.0f;  // seconds from the clip's start
    vec4 value{0.0f};   // the property's components from x on
};

struct ClipTrack {
    std::string path;  // a child path from the animated object; empty: the object itself
    ClipProperty property = ClipProperty::Position;
    ClipEase ease = ClipEase::Linear;  // between keys: straight, eased in and out, or held
    std::vector<ClipKey> keys;
};

// Keys are checked against their property's number of components and their time order.
template <>
struct FieldCodec<ClipTrack> {
    static void read(const json& j, ClipTrack& out, LoadContext& ctx, const std::string& where);
};

struct AnimationClip {
    std::string name;
    int layer = 0;        // a clip started on a layer stops the one playing there
    bool loop = false;    // wraps at its end instead of holding the last keys and stopping
    float speed = 1.0f;   // playback rate
    std::vector<ClipTrack> tracks;
    float length() const;  // seconds: the time of its last key

    static void reflect(RecordReflect<AnimationClip>& r) {
        r.field("name", &AnimationClip::name)
            .field("layer", &AnimationClip::layer)
            .field("loop", &AnimationClip::loop)
            .field("speed", &AnimationClip::speed)
            .field("tracks", &AnimationClip::tracks);
    }
};

// The track's value at `t` seconds: the first key's before it, the last key's after it.
vec4 sampleTrack(const ClipTrack& track, float t);
// How many value components `p` has (3 position, 1 alpha, 2 offset, ...).
int clipPropertyComponents(ClipProperty p);

class Animation : public Component {
public:
    std::vector<AnimationClip> clips;
    std::string playOnStart;    // a clip started on the first frame and each time the object is shown again; empty: none
    bool unscaledTime = false;  // plays on real time, so it runs while the game is paused

    // Starts `name` from its beginning, stopping whatever plays on its layer; an unknown name is
    // one error line and changes nothing. The clip's first keys apply at once.
    void play(std::string_view name);
    void stop(std::string_view name);
    void stopAll();
    bool isPlaying(std::string_view name) const;
    bool isPlaying() const { return !playing_.empty(); }
    void Play(std::string name) { play(name); }
    void Stop() { stopAll(); }

    void Start() override;
    void OnEnable() override;
    void Update() override;

    static void reflect(Reflect<Animation>& r) {
        r.field("clips", &Animation::clips)
            .field("playOnStart", &Animation::playOnStart)
            .field("unscaledTime", &Animation::unscaledTime)
            .method("Play", &Animation::Play)
            .method("Stop", &Animation::Stop);
    }

private:
    struct Playing {
        size_t clip;
        float time;
        std::vector<bool> reported;  // per track: its fault was logged
    };
    void apply(Playing& p);
    std::vector<Playing> playing_;
};

}  // namespace eng
