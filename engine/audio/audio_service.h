// The audio service of the engine context: the clips, the mixer and the output (Audio), moved on
// once a frame, with the listener placed on the main audio listener object.
#pragma once

#include "engine/audio/audio_system.h"
#include "engine/core/component_handle.h"
#include "engine/core/service.h"

namespace eng {

class Engine;

class AudioService : public Service {
public:
    AudioService(Engine& engine, const AudioDef& def);

    Audio& audio() { return audio_; }
    Mixer& mixer() { return audio_.mixer(); }
    ClipLibrary& clips() { return audio_.clips(); }

    void endFrame() override;

private:
    Engine& engine_;
    Audio audio_;
    ComponentHandle<const class AudioListener> listener_;  // the shown listener last found
};

}  // namespace eng
