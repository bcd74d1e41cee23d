/*
 * Mixes a fixed pool of voices into a stereo block and lets callers steer them through handles.
 * The constructor settles the group tree, the parameters and the pool size, which stay fixed
 * afterwards; only the group levels change. A voice goes from Free to Playing in start(), may pass
 * through Stopping while it fades, and is freed by retire(), usually from render() or advance().
 * Each slot carries a generation that a handle must match, so ending or stopping a voice cuts off
 * its old handle. The setters only store values under the mutex; render() turns them into gains,
 * sums the voices and runs the limiter last.
 */
#include "engine/audio/mixer.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

constexpr float kMaxPitch = 8.0f;
constexpr float kMaxScale = 16.0f;

// A caller's number brought into range; a NaN becomes `ifNaN` rather than poisoning the mix.
float clampOr(float v, float lo, float hi, float ifNaN) { return std::isnan(v) ? ifNaN : std::clamp(v, lo, hi); }

}  // namespace

// Leaves three things the other methods index by without checking: at least one group, a parent
// index lower than the child's, and a valid defaultGroup_. Bad definitions are logged and repaired
// rather than refused.
Mixer::Mixer(Log& log, MixerDef def) : log_(log), limiter_(def.limiter, kMixerRate) {
    if (def.groups.empty()) {
        log_.error("audio mixer: no groups defined; using a single \"Master\" group");
        def.groups = {{"Master", ""}};
    }
    for (const MixerGroupDef& g : def.groups) {
        Group group{g.name, -1, 0.0f};
        const bool duplicate = std::any_of(groups_.begin(), groups_.end(), [&](const Group& o) { return o.name == g.name; });
        if (duplicate) log_.error("audio mixer: group \"" + g.name + "\" is defined twice; the later one is unreachable by name");
        if (!groups_.empty()) {
            // The root is set first as the fallback, so the error branches below need only log.
            // With the default groups, "Music" finds "Master" at index 0.
            group.parent = 0;
            if (g.parent.empty()) {
                log_.error("audio mixer: group \"" + g.name + "\" has no parent; attached to \"" + groups_[0].name + "\"");
            } else {
                auto it = std::find_if(groups_.begin(), groups_.end(), [&](const Group& o) { return o.name == g.parent; });
                if (it == groups_.end())
                    log_.error("audio mixer: group \"" + g.name + "\" names parent \"" + g.parent +
                               "\", which is not an earlier group; attached to \"" + groups_[0].name + "\"");
                else
                    group.parent = static_cast<GroupId>(it - groups_.begin());
            }
        } else if (!g.parent.empty()) {
            log_.error("audio mixer: the first group \"" + g.name + "\" is the root and cannot have parent \"" + g.parent + "\"");
        }
        // Added only after the parent search, so a group can neither name itself nor a later group
        // as its parent. The single pass over the groups in render() depends on this order.
        groups_.push_back(std::move(group));
    }
    groupGains_.assign(groups_.size(), 1.0f);

    const auto groupNamed = [&](std::string_view name) -> GroupId {
        for (size_t i = 0; i < groups_.size(); ++i)
            if (groups_[i].name == name) return static_cast<GroupId>(i);
        return -1;
    };
    for (const ExposedParameterDef& p : def.parameters) {
        const GroupId g = groupNamed(p.group);
        if (g < 0) {
            log_.error("audio mixer: parameter \"" + p.name + "\" drives unknown group \"" + p.group + "\"; dropped");
            continue;
        }
        parameters_.push_back({p.name, g});
    }
    defaultGroup_ = groupNamed(def.defaultGroup);
    if (defaultGroup_ < 0) {
        log_.error("audio mixer: default group \"" + def.defaultGroup + "\" is unknown; using \"" + groups_[0].name + "\"");
        defaultGroup_ = 0;
    }
    // For example, 0 becomes 1 and 5000 becomes 1024, so the pool always has at least one slot.
    const int voices = std::clamp(def.maxVoices, 1, 1024);
    if (voices != def.maxVoices)
        log_.error("audio mixer: maxVoices " + std::to_string(def.maxVoices) + " is outside 1..1024; using " +
                   std::to_string(voices));
    // The pool is never resized after this, which keeps slot numbers in handles valid as indexes.
    voices_.resize(static_cast<size_t>(voices));
}

// Takes no lock: it reads only the group names and the default group, which do not change after
// construction.
GroupId Mixer::findGroup(std::string_view name) const {
    for (size_t i = 0; i < groups_.size(); ++i)
        if (groups_[i].name == name) return static_cast<GroupId>(i);
    log_.error("audio mixer: unknown group \"" + std::string(name) + "\"; using \"" + groups_[static_cast<size_t>(defaultGroup_)].name + "\"");
    return defaultGroup_;
}

// The caller must hold the mutex, and the pointer is good only while it does. A default handle
// fails the bounds check, and a voice that is fading out is not live even though it still sounds.
Mixer::Voice* Mixer::live(VoiceHandle voice) {
    if (voice.slot >= voices_.size()) return nullptr;
    Voice& v = voices_[voice.slot];
    return v.generation == voice.generation && v.state == State::Playing ? &v : nullptr;
}

const Mixer::Voice* Mixer::live(VoiceHandle voice) const {
    return const_cast<Mixer*>(this)->live(voice);
}

// Raising the generation makes outstanding handles stale; 0 is skipped on wrap-around because a
// default handle carries it. The clip pointer is left in place, since render() calls this and
// dropping the last reference there could free memory on the audio thread.
void Mixer::retire(Voice& v) {
    v.state = State::Free;
    if (++v.generation == 0) v.generation = 1;
}

// Takes the lock itself, picks a slot, then overwrites each setting the previous voice left there.
VoiceHandle Mixer::start(const VoiceDef& def, float scale, bool loop) {
    std::unique_lock lock(mutex_);
    Voice* slot = nullptr;
    for (Voice& v : voices_)
        if (v.state == State::Free) {
            slot = &v;
            break;
        }
    if (!slot) {
        // Give way: a voice already fading out first, then the oldest one-shot.
        for (Voice& v : voices_) {
            if (v.state == State::Playing && v.loop) continue;
            // A stopping voice beats a playing one, and within the same state the lower serial
            // wins. With playing 5, stopping 9 and playing 3 in slot order, 5 is taken first, 9
            // replaces it, and 3 cannot replace 9 because the states differ.
            const bool better = !slot || (v.state == State::Stopping && slot->state != State::Stopping) ||
                                (v.state == slot->state && v.serial < slot->serial);
            if (better) slot = &v;
        }
        if (!slot) {
            // The flag is read and set under the lock, but the message is written after unlocking
            // so that logging does not hold up render().
            const bool report = !fullReported_;
            fullReported_ = true;
            lock.unlock();
            if (report)
                log_.warning("audio mixer: all " + std::to_string(voices_.size()) +
                             " voices are looping; a new voice was not started (further ones are not reported)");
            return {};
        }
        // A stopping voice had its generation raised when it was stopped, so only a playing one
        // still has a live handle to cut off.
        if (slot->state == State::Playing) retire(*slot);
    }
    Voice& v = *slot;
    v.clip = def.clip;
    v.state = State::Playing;
    v.loop = loop;
    v.paused = false;
    v.fresh = true;
    v.position = 0.0;
    // A NaN volume or scale gives silence, while a NaN pitch gives normal speed. The scale may
    // exceed 1, so volume 0.5 with scale 2 plays at full level.
    v.volume = clampOr(def.volume, 0.0f, 1.0f, 0.0f);
    v.scale = clampOr(scale, 0.0f, kMaxScale, 0.0f);
    v.pitch = clampOr(def.pitch, 0.0f, kMaxPitch, 1.0f);
    v.appliedGain = 0.0f;
    v.fadeLeft = 0;
    // kDefaultGroup is -1, so it takes the same fallback as an index past the end.
    v.group = def.group >= 0 && static_cast<size_t>(def.group) < groups_.size() ? def.group : defaultGroup_;
    v.spatial = def.spatial;
    v.position3 = def.position;
    v.minDistance = def.minDistance;
    v.maxDistance = def.maxDistance;
    v.rolloff = def.rolloff;
    v.serial = nextSerial_++;
    return {static_cast<std::uint32_t>(slot - voices_.data()), v.generation};
}

VoiceHandle Mixer::play(const VoiceDef& def) { return start(def, 1.0f, def.loop); }

VoiceHandle Mixer::playOneShot(const VoiceDef& def, float volumeScale) { return start(def, volumeScale, false); }

// The generation changes at once but the slot stays in use until the fade has run. A second stop
// with the same handle finds nothing live, so it cannot restart the fade.
void Mixer::stop(VoiceHandle voice) {
    std::lock_guard lock(mutex_);
    if (Voice* v = live(voice)) {
        v->state = State::Stopping;
        v->fadeLeft = kStopFadeFrames;
        if (++v->generation == 0) v->generation = 1;
    }
}

void Mixer::stopAll() {
    std::lock_guard lock(mutex_);
    for (Voice& v : voices_) {
        // Voices already stopping are skipped, or their fade would start over.
        if (v.state != State::Playing) continue;
        v.state = State::Stopping;
        v.fadeLeft = kStopFadeFrames;
        if (++v.generation == 0) v.generation = 1;
    }
}

bool Mixer::isPlaying(VoiceHandle voice) const {
    std::lock_guard lock(mutex_);
    return live(voice) != nullptr;
}

bool Mixer::setVolume(VoiceHandle voice, float volume) {
    std::lock_guard lock(mutex_);
    Voice* v = live(voice);
    if (v) v->volume = clampOr(volume, 0.0f, 1.0f, 0.0f);
    return v != nullptr;
}

// At pitch 0 the position stands still, so even a one-shot stays live until it is stopped, gives
// way or gets a new pitch.
bool Mixer::setPitch(VoiceHandle voice, float pitch) {
    std::lock_guard lock(mutex_);
    Voice* v = live(voice);
    if (v) v->pitch = clampOr(pitch, 0.0f, kMaxPitch, 1.0f);
    return v != nullptr;
}

// Clearing the flag lets the current pass run to the clip's end; it also makes the voice a
// candidate to give way when the pool is full.
bool Mixer::setLoop(VoiceHandle voice, bool loop) {
    std::lock_guard lock(mutex_);
    Voice* v = live(voice);
    if (v) v->loop = loop;
    return v != nullptr;
}

bool Mixer::setPosition(VoiceHandle voice, glm::vec3 position) {
    std::lock_guard lock(mutex_);
    Voice* v = live(voice);
    if (v) v->position3 = position;
    return v != nullptr;
}

bool Mixer::setVoicePaused(VoiceHandle voice, bool paused) {
    std::lock_guard lock(mutex_);
    Voice* v = live(voice);
    if (v) v->paused = paused;
    return v != nullptr;
}

int Mixer::activeVoices() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.state != State::Free; }));
}

int Mixer::voicesOf(std::string_view clipName) const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(std::count_if(voices_.begin(), voices_.end(), [&](const Voice& v) {
        return v.state != State::Free && v.clip && v.clip->name == clipName;
    }));
}

float Mixer::limiterReductionDecibels() const {
    std::lock_guard lock(mutex_);
    return limiter_.gainReductionDecibels();
}

void Mixer::setListenerPosition(glm::vec3 position) {
    std::lock_guard lock(mutex_);
    listener_ = position;
}

bool Mixer::setParameter(std::string_view name, float decibels) {
    std::unique_lock lock(mutex_);
    auto it = std::find_if(parameters_.begin(), parameters_.end(), [&](const Parameter& p) { return p.name == name; });
    // NaN has to be refused here because std::clamp would let it through into the group level.
    if (it == parameters_.end() || std::isnan(decibels)) {
        lock.unlock();
        log_.error("audio mixer: cannot set parameter \"" + std::string(name) + "\" to " + std::to_string(decibels) +
                   (std::isnan(decibels) ? " dB: not a number" : " dB: no such exposed parameter"));
        return false;
    }
    groups_[static_cast<size_t>(it->group)].decibels = std::clamp(decibels, kSilenceDecibels, kMaxDecibels);
    return true;
}

std::optional<float> Mixer::getParameter(std::string_view name) const {
    std::lock_guard lock(mutex_);
    for (const Parameter& p : parameters_)
        if (p.name == name) return groups_[static_cast<size_t>(p.group)].decibels;
    return std::nullopt;
}

void Mixer::setPaused(bool paused) {
    std::lock_guard lock(mutex_);
    paused_ = paused;
}

bool Mixer::paused() const {
    std::lock_guard lock(mutex_);
    return paused_;
}

std::uint64_t Mixer::framesRendered() const {
    std::lock_guard lock(mutex_);
    return framesRendered_;
}

// Needs the mutex held and groupGains_ up to date. Volume 0.5, scale 2 and group gain 0.5 give
// 0.5, before any distance falloff.
float Mixer::targetGain(const Voice& v) const {
    float gain = v.volume * v.scale * groupGains_[static_cast<size_t>(v.group)];
    if (v.spatial) gain *= distanceGain(glm::distance(v.position3, listener_), v.minDistance, v.maxDistance, v.rolloff);
    return gain;
}

void Mixer::render(float* out, int frames) {
    if (frames <= 0) return;
    // Clearing first means a paused mix can return early with silence, and voices can simply add
    // to the buffer.
    std::fill(out, out + 2 * static_cast<size_t>(frames), 0.0f);
    std::lock_guard lock(mutex_);
    framesRendered_ += static_cast<std::uint64_t>(frames);
    if (paused_) {
        // What the look-ahead still holds would come out stale after the pause.
        limiter_.reset();
        return;
    }
    // Parents come before their children, so one pass gives every group its whole chain.
    for (size_t g = 0; g < groups_.size(); ++g) {
        const float own = decibelsToGain(groups_[g].decibels);
        // A group at gain 0.5 under a root at 0.5 ends up at 0.25.
        groupGains_[g] = groups_[g].parent >= 0 ? own * groupGains_[static_cast<size_t>(groups_[g].parent)] : own;
    }

    const float invFrames = 1.0f / static_cast<float>(frames);
    for (Voice& v : voices_) {
        // Pausing applies only while playing: a paused voice that is stopped is processed again,
        // so its fade can finish and free the slot.
        if (v.state == State::Free || (v.paused && v.state == State::Playing)) continue;
        const float target = targetGain(v);
        const float from = v.fresh ? target : v.appliedGain;
        v.fresh = false;
        v.appliedGain = target;
        const AudioClip* clip = v.clip.get();
        const int n = clip ? clip->frames() : 0;
        if (n == 0) {
            retire(v);
            continue;
        }
        for (int f = 0; f < frames; ++f) {
            // The ramp reaches the target on the last frame, where the next block picks it up from
            // appliedGain. Going from 0 to 1 over 4 frames gives 0.25, 0.5, 0.75 and 1.
            float gain = from + (target - from) * static_cast<float>(f + 1) * invFrames;
            if (v.state == State::Stopping) {
                if (v.fadeLeft <= 0) {
                    retire(v);
                    break;
                }
                // The factor starts at 1 and falls to 1 / kStopFadeFrames; the frame after that
                // retires the voice. fadeLeft lives in the voice, so a fade can span several
                // blocks.
                gain *= static_cast<float>(v.fadeLeft--) / kStopFadeFrames;
            }
            const float s = clip->sampleAt(v.position, v.loop) * gain;
            out[2 * f] += s;
            out[2 * f + 1] += s;
            v.position += v.pitch;
            if (v.position >= n) {
                if (!v.loop) {
                    retire(v);
                    break;
                }
                // Keeps the overshoot so the loop stays in time: in a 100-frame clip, 102.5
                // becomes 2.5. A remainder is needed because at pitch 8 one step can pass a very
                // short clip more than once.
                v.position = std::fmod(v.position, static_cast<double>(n));
            }
        }
    }
    // Runs even when no voice is sounding, so that audio still in the look-ahead delay comes out.
    limiter_.process(out, frames);
}

void Mixer::advance(int frames) {
    if (frames <= 0) return;
    std::lock_guard lock(mutex_);
    framesRendered_ += static_cast<std::uint64_t>(frames);
    if (paused_) return;
    for (Voice& v : voices_) {
        if (v.state == State::Free || (v.paused && v.state == State::Playing)) continue;
        v.fresh = false;
        // Recorded as if rendered, so a later render() eases from this level.
        v.appliedGain = targetGain(v);
        const int n = v.clip ? v.clip->frames() : 0;
        if (n == 0) {
            retire(v);
            continue;
        }
        if (v.state == State::Stopping) {
            // With 100 fade frames left, a 64-frame step leaves 36 and the next one retires the
            // voice.
            if (v.fadeLeft <= frames) {
                retire(v);
                continue;
            }
            v.fadeLeft -= frames;
        }
        // The whole block is taken in one step: from 90 at pitch 2, 64 frames lead to 218, which a
        // looping 100-frame clip wraps to 18.
        v.position += v.pitch * frames;
        if (v.position >= n) {
            if (!v.loop)
                retire(v);
            else
                v.position = std::fmod(v.position, static_cast<double>(n));
        }
    }
}

}  // namespace eng
