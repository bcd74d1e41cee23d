/*
 * Fills the engine's class registry with its built-in components: the physics, UI and vehicle
 * modules add their own sets first, then the audio and render classes follow one by one, paired
 * with the string name they are registered under.
 */
#include "engine/app/application.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/physics/physics_components.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_settings.h"
#include "engine/ui/ui_components.h"
#include "engine/vehicle/vehicle_components.h"

namespace eng {

void registerEngineClasses(Engine& engine) {
    auto& c = engine.classes();
    registerPhysicsComponents(c);
    registerUiComponents(c);
    registerVehicleComponents(c);
    c.add<AudioSource>("AudioSource");
    c.add<AudioListener>("AudioListener");
    c.add<MeshRenderer>("MeshRenderer");
    c.add<Camera>("Camera");
    c.add<RenderSettings>("RenderSettings");
    c.add<ParticleSystem>("ParticleSystem");
}

}  // namespace eng
