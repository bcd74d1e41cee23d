// A sound source on a game object: one clip played on a mixer group, looping or once, with
// one-shots of other clips that may overlap. Spatial sources follow their object.
#pragma once

#include <string>
#include <vector>

#include "engine/audio/mixer.h"
#include "engine/core/component.h"

namespace eng {

class AudioSource : public Component {
public:
    std::string clip;           // clip name in the library ("engine", "coin", "music_level")
    float volume = 1.0f;        // 0 to 1
    float pitch = 1.0f;         // playback rate factor
    bool loop = false;
    bool playOnAwake = false;   // starts when first shown (in a window, once its clip is made, so a
                                // long piece of music never holds up a frame)
    bool spatial = false;       // attenuated by distance to the listener
    std::string group = "SFX";  // mixer group: "Master", "Music" or "SFX"
    float minDistance = 5.0f;   // metres of full volume
    float maxDistance = 300.0f; // metres beyond which it is silent

    void Play();
    void Stop();
    // Plays `clipName` once more over whatever plays, scaled by `volumeScale` (may exceed 1).
    void PlayOneShot(const std::string& clipName, float volumeScale = 1.0f);
    bool isPlaying() const;
    void setPitch(float p);
    void setVolume(float v);

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    static void reflect(Reflect<AudioSource>& r);

private:
    VoiceDef voiceDef(const std::string& clipName) const;
    Mixer* mixer() const;
    VoiceHandle voice_{};
    std::vector<VoiceHandle> oneShots_;
    bool awaitingClip_ = false;  // shown, and waits for its clip to be made off the main thread
};

// Where the listener stands: the main camera or the player's car carries one.
class AudioListener : public Component {};

}  // namespace eng
