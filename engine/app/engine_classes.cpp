#include "engine/app/application.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"

namespace eng {

void registerEngineClasses(Engine& engine) {
    auto& c = engine.classes();
    c.add<AudioSource>("AudioSource");
    c.add<AudioListener>("AudioListener");
}

}  // namespace eng
