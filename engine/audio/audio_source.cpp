/*
 * Plays clips for a game object through the mixer, and moves the audio on at the end of each
 * frame. A source keeps handles to its voices and passes later changes of pitch, volume and
 * position to the mixer through them. When a clip is still to be synthesised, OnEnable only asks
 * for it and LateUpdate starts it once it is ready. AudioService::endFrame places the listener
 * before it updates the audio.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>

#include "engine/audio/audio_service.h"
#include "engine/core/engine.h"

namespace eng {

void AudioSource::reflect(Reflect<AudioSource>& r) {
    r.field("clip", &AudioSource::clip)
        .field("volume", &AudioSource::volume)
        .field("pitch", &AudioSource::pitch)
        .field("loop", &AudioSource::loop)
        .field("playOnAwake", &AudioSource::playOnAwake)
        .field("spatial", &AudioSource::spatial)
        .field("group", &AudioSource::group)
        .field("minDistance", &AudioSource::minDistance)
        .field("maxDistance", &AudioSource::maxDistance)
        .method("Play", &AudioSource::Play)
        .method("Stop", &AudioSource::Stop);
}

Mixer* AudioSource::mixer() const {
    auto* service = engine().find<AudioService>();
    return service ? &service->mixer() : nullptr;
}

// Copies the fields as they are now, so a later change to one does not reach a playing voice by
// itself. Callers check mixer() first, as the service is used here without a null test.
VoiceDef AudioSource::voiceDef(const std::string& clipName) const {
    auto& service = engine().get<AudioService>();
    VoiceDef def;
    def.clip = service.clips().get(clipName);
    def.volume = volume;
    def.pitch = pitch;
    def.loop = loop;
    def.group = service.mixer().findGroup(group);
    def.spatial = spatial;
    def.position = transform().position();
    def.minDistance = minDistance;
    def.maxDistance = maxDistance;
    return def;
}

void AudioSource::Play() {
    Mixer* m = mixer();
    if (!m || clip.empty()) return;
    if (m->isPlaying(voice_)) m->stop(voice_);
    voice_ = m->play(voiceDef(clip));
}

void AudioSource::Stop() {
    // Without this, LateUpdate would start the clip after the source was stopped or disabled.
    awaitingClip_ = false;
    Mixer* m = mixer();
    if (!m) return;
    m->stop(voice_);
    for (auto h : oneShots_) m->stop(h);
    oneShots_.clear();
    voice_ = {};
}

void AudioSource::PlayOneShot(const std::string& clipName, float volumeScale) {
    Mixer* m = mixer();
    if (!m) return;
    // Handles of finished one-shots are dropped here, so the list does not grow with each call.
    std::erase_if(oneShots_, [&](VoiceHandle h) { return !m->isPlaying(h); });
    oneShots_.push_back(m->playOneShot(voiceDef(clipName), volumeScale));
}

bool AudioSource::isPlaying() const {
    Mixer* m = mixer();
    return m && m->isPlaying(voice_);
}

void AudioSource::setPitch(float p) {
    pitch = p;
    if (Mixer* m = mixer()) m->setPitch(voice_, p);
}

void AudioSource::setVolume(float v) {
    volume = v;
    if (Mixer* m = mixer()) m->setVolume(voice_, v);
}

void AudioSource::OnEnable() {
    if (!playOnAwake) return;
    auto* service = engine().find<AudioService>();
    if (service && service->audio().warmsClips() && !clip.empty() && !service->clips().ready(clip)) {
        service->clips().warmInBackground(clip);
        awaitingClip_ = true;
        return;
    }
    Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::LateUpdate() {
    if (awaitingClip_) {
        auto* service = engine().find<AudioService>();
        if (!service || service->clips().ready(clip)) {
            awaitingClip_ = false;
            Play();
        }
    }
    if (!spatial) return;
    if (Mixer* m = mixer()) m->setPosition(voice_, transform().position());
}

AudioService::AudioService(Engine& engine, const AudioDef& def) : engine_(engine), audio_(engine.log(), def) {}

void AudioService::endFrame() {
    const AudioListener* listener = engine_.live(listener_);
    // The scene is searched only when the remembered listener is gone or inactive; if none is
    // found, the mixer is given no new position.
    if (!listener || !listener->isActiveAndEnabled()) {
        listener = engine_.scene().findObjectOfType<AudioListener>();
        listener_ = listener;
    }
    if (listener) audio_.mixer().setListenerPosition(listener->transform().position());
    // Unscaled time, so that slowed or paused game time does not hold back the null output.
    audio_.update(engine_.time().unscaledDeltaTime);
}

}  // namespace eng
