// The mix: a fixed pool of voices playing clips, routed through groups ("Master", "Music", "SFX")
// whose levels are set by exposed parameters in decibels, summed onto the master bus and held under
// full scale by its limiter (PeakLimiter), so that loud one-shots duck the mix rather than clip it.
// Owned by the Audio service; the main
// thread starts and steers voices while the audio device's thread calls render().
// Every method takes the mixer's own lock, so either thread may call it; render() allocates nothing.
#pragma once

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_levels.h"
#include "engine/audio/peak_limiter.h"
#include "engine/core/log.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

using GroupId = int;                          // index of a group in MixerDef::groups
inline constexpr GroupId kDefaultGroup = -1;  // the group MixerDef::defaultGroup names

struct MixerGroupDef {
    std::string name{};
    std::string parent{};  // an earlier group whose level also applies; empty for the root
};

struct ExposedParameterDef {
    std::string name{};   // what setParameter calls it, e.g. "MusicVol"
    std::string group{};  // the group whose level, in decibels, it sets
};

struct MixerDef {
    std::vector<MixerGroupDef> groups = {{"Master", ""}, {"Music", "Master"}, {"SFX", "Master"}};
    std::vector<ExposedParameterDef> parameters = {
        {"MasterVol", "Master"}, {"MusicVol", "Music"}, {"SFXVol", "SFX"}};
    std::string defaultGroup = "SFX";  // where a voice goes unless told otherwise
    int maxVoices = 64;                // voices sounding at once, 1..1024
    LimiterDef limiter{};              // the master bus limiter; its look-ahead delays the whole mix
};

// Names one voice. It turns stale when the voice ends or is stopped (or its slot is reused);
// a stale handle is safe to use: queries answer "not playing" and changes do nothing.
struct VoiceHandle {
    std::uint32_t slot = UINT32_MAX;
    std::uint32_t generation = 0;

    bool valid() const { return slot != UINT32_MAX; }  // was ever given a voice (it may be stale)
    friend bool operator==(const VoiceHandle&, const VoiceHandle&) = default;
};

struct VoiceDef {
    std::shared_ptr<const AudioClip> clip{};  // none plays silence
    float volume = 1.0f;                    // linear, 0..1
    float pitch = 1.0f;                     // playback-rate factor, 0..8: 2 is an octave up and twice as fast
    bool loop = false;                      // repeats the clip until stopped
    GroupId group = kDefaultGroup;          // from Mixer::findGroup
    bool spatial = false;                   // falls off with distance from the listener
    glm::vec3 position{0.0f};               // metres, world space; used when spatial
    float minDistance = 1.0f;               // metres within which a spatial voice is at full level
    float maxDistance = 500.0f;             // metres at which its rolloff ends
    Rolloff rolloff = Rolloff::Inverse;
};

class Mixer {
public:
    static constexpr int kStopFadeFrames = kMixerRate / 200;  // 5 ms fade that keeps a stop from clicking

    // Checks `def` once: a group whose parent is not an earlier group is attached to the root, a
    // parameter of an unknown group is dropped, each with an error line.
    explicit Mixer(Log& log, MixerDef def = {});
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    // The group called `name`; an unknown name is an error line and the default group.
    GroupId findGroup(std::string_view name) const;

    // Starts a voice. When all voices are busy the oldest one-shot gives way; when every voice
    // loops, nothing starts, an invalid handle comes back and a warning is written (once).
    VoiceHandle play(const VoiceDef& def);
    // Starts a voice that never loops at volume × `volumeScale` (≥ 0, may pass 1). One-shots of
    // the same clip overlap: each is a voice of its own.
    VoiceHandle playOneShot(const VoiceDef& def, float volumeScale);
    void stop(VoiceHandle voice);  // fades out over kStopFadeFrames; the handle is stale at once
    void stopAll();

    bool isPlaying(VoiceHandle voice) const;  // true from play until it ends or is stopped, paused or not
    // Changes to a playing voice; false (and no change) for a stale handle.
    bool setVolume(VoiceHandle voice, float volume);  // linear 0..1; eased over the next render
    bool setPitch(VoiceHandle voice, float pitch);    // 0..8
    bool setLoop(VoiceHandle voice, bool loop);
    bool setPosition(VoiceHandle voice, glm::vec3 position);  // metres, world space
    bool setVoicePaused(VoiceHandle voice, bool paused);      // holds its place, silent
    int activeVoices() const;                                 // voices sounding or fading out
    int voicesOf(std::string_view clipName) const;            // of those, the ones playing the clip of that name

    void setListenerPosition(glm::vec3 position);  // metres, world space

    // Sets the level of the group that exposed parameter `name` drives, in decibels: 0 is unity,
    // kSilenceDecibels and below silence, clamped to [kSilenceDecibels, kMaxDecibels]. An unknown
    // name or a value that is not a number is an error line and changes nothing (false).
    bool setParameter(std::string_view name, float decibels);
    std::optional<float> getParameter(std::string_view name) const;  // decibels; nothing if unknown

    // The whole mix stops where it is and renders silence while paused (as when the window loses focus).
    void setPaused(bool paused);
    bool paused() const;

    // Overwrites `frames` stereo frames (left, right interleaved) at kMixerRate with the mix, and
    // moves every sounding voice on by that much. Level changes are eased across the call. What
    // comes out is the limited mix of latencyFrames() earlier: never past full scale, never clipped.
    void render(float* stereoInterleaved, int frames);
    int latencyFrames() const { return limiter_.latencyFrames(); }  // the limiter's look-ahead
    float limiterReductionDecibels() const;  // 0 while the mix is under full scale, negative while it is held down
    // Moves every voice on by `frames` as render would, without making sound (the null output).
    void advance(int frames);
    std::uint64_t framesRendered() const;  // since creation, paused or not

private:
    enum class State : std::uint8_t { Free, Playing, Stopping };

    struct Voice {
        std::shared_ptr<const AudioClip> clip;  // released on the main thread only, when the slot is reused
        std::uint32_t generation = 1;
        State state = State::Free;
        bool loop = false;
        bool paused = false;
        bool fresh = true;       // takes its level at once on its first render, without easing
        double position = 0.0;   // frames into the clip
        float volume = 1.0f;
        float scale = 1.0f;      // one-shot volume scale
        float pitch = 1.0f;
        float appliedGain = 0.0f;
        int fadeLeft = 0;        // frames of stop fade still to go
        GroupId group = 0;
        bool spatial = false;
        glm::vec3 position3{0.0f};
        float minDistance = 1.0f;
        float maxDistance = 500.0f;
        Rolloff rolloff = Rolloff::Inverse;
        std::uint64_t serial = 0;  // start order, for giving way when the pool is full
    };

    struct Group {
        std::string name;
        GroupId parent = -1;
        float decibels = 0.0f;
    };

    struct Parameter {
        std::string name;
        GroupId group = 0;
    };

    Voice* live(VoiceHandle voice);
    const Voice* live(VoiceHandle voice) const;
    VoiceHandle start(const VoiceDef& def, float scale, bool loop);
    float targetGain(const Voice& v) const;
    void retire(Voice& v);

    Log& log_;
    mutable std::mutex mutex_;
    std::vector<Group> groups_;
    std::vector<float> groupGains_;  // linear, parents included; refreshed by each render
    std::vector<Parameter> parameters_;
    GroupId defaultGroup_ = 0;
    std::vector<Voice> voices_;
    glm::vec3 listener_{0.0f};
    bool paused_ = false;
    bool fullReported_ = false;
    std::uint64_t nextSerial_ = 1;
    std::uint64_t framesRendered_ = 0;
    PeakLimiter limiter_;
};

}  // namespace eng
