/*
 * Builds the set of services an engine runs with, picking implementations from the ServicesDef: a
 * disk, read-only or memory store, a GL or null renderer, house or scripted ads. provideServices
 * is the entry point and its order matters, since later steps look up services provided earlier;
 * the store comes first because the saved input and the games account read it. Component classes
 * are registered at the end, before runApp loads a scene. Callbacks handed to the services refer
 * to the engine, its log or its audio service, which must outlive them.
 */
#include "engine/app/engine_setup.h"

#include <cstdlib>

#include "engine/app/ad_overlay.h"
#include "engine/app/games_view.h"

#include "engine/audio/audio_service.h"
#include "engine/audio/audio_source.h"
#include "engine/core/draw_interpolation.h"
#include "engine/core/engine.h"
#include "engine/physics/physics_components.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/ads/ad_networks.h"
#include "engine/platform/app_services.h"
#include "engine/platform/data_dir.h"
#include "engine/platform/games_services.h"
#include "engine/platform/prefs_store.h"
#include "engine/platform/remote_config.h"
#include "engine/platform/rumble.h"
#include "engine/render/camera.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/orbit_control.h"
#include "engine/render/null_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_settings.h"
#include "engine/render/debug_lines.h"
#include "engine/render/render_system.h"
#include "engine/render/window.h"
#include "engine/ui/ui_components.h"
#include "engine/ui/ui_system.h"
#include "engine/vehicle/vehicle_components.h"
#include "engine/vehicle/vehicle_controls.h"

namespace eng {

// Does nothing without a PrefsStore, so the store has to be provided before this runs. Faulty key
// bindings do not stop the rumble setting from loading.
void loadSavedInput(Engine& engine) {
    const auto* prefs = engine.find<PrefsStore>();
    if (!prefs) return;
    // The type is checked before getString reads the value. A key the store lacks has no kind,
    // which skips both branches without a warning and leaves the current bindings in place.
    if (const auto kind = prefs->kindOf(kKeyBindingsKey); kind && *kind != PrefsStore::Kind::String) {
        engine.log().warning(std::string("saved key bindings: the store holds ") +
                             (*kind == PrefsStore::Kind::Int ? "an int" : "a float") + " under \"" +
                             std::string(kKeyBindingsKey) + "\", not a line of bindings; every action keeps its default keys");
    } else if (kind) {
        std::vector<BindingFault> faults;
        // The parsed map replaces the whole current one even when some entries are faulty; the
        // faults serve the warnings below.
        engine.input().bindings() = ActionMap::parse(prefs->getString(kKeyBindingsKey), &faults);
        for (const BindingFault& f : faults)
            engine.log().warning("saved key bindings: " +
                                 (f.action ? std::string(actionName(*f.action)) + ": the entry \"" + f.entry + "\" " + f.problem +
                                                 "; it keeps its default keys"
                                           : "the entry \"" + f.entry + "\" " + f.problem + "; left out"));
    }
    // Anything but exactly "OFF" enables rumble, so a store that holds "off" leaves it on.
    Rumble::in(engine).setEnabled(prefs->getString(kRumbleKey) != "OFF");
}

namespace {
void provideRemoteConfig(Engine& engine, const ServicesDef& def) {
    RemoteConfigSettings settings = loadRemoteConfigSettings(engine.assetPath("remote/remote_config.json"), engine.log());
    // A URL in the def wins over the one from the JSON file, whose other settings still apply.
    if (!def.remoteConfigUrl.empty()) settings.url = def.remoteConfigUrl;
    // A store kept in memory keeps no switches either: a test's run leaves nothing for the next.
    const std::string& dataDir = engine.def().dataDir;
    const std::string kept = def.memoryStore || dataDir.empty() ? "" : dataDir + "/" + kRemoteConfigFileName;
    engine.provide(std::make_unique<RemoteConfig>(engine.log(), std::move(settings), kept));
}
}  // namespace

void provideServices(Engine& engine, const ServicesDef& def) {
    const std::string& dataDir = engine.def().dataDir;
    // memoryStore is tested first, so it wins when readOnlyStore is set too. Without a data folder
    // there is no path to open, and the store is again kept in memory.
    if (def.memoryStore || dataDir.empty()) engine.provide(PrefsStore::openInMemory(engine.log()));
    else if (def.readOnlyStore) engine.provide(PrefsStore::openReadOnly(prefsFilePath(dataDir), engine.log()));
    else engine.provide(PrefsStore::open(prefsFilePath(dataDir), engine.log()));
    engine.provide(std::make_unique<AppServices>(engine.log(), thisDeviceKind()));
    loadSavedInput(engine);

    engine.provide(std::make_unique<DrawInterpolation>(engine));
    std::unique_ptr<Renderer> renderer;
    // The window alone decides between the renderers. A quality of -1 means no request: the GL
    // renderer starts at Medium and setLaunchQuality below is skipped, while 2 is cast to Quality
    // and also passed on. The cast does not check its range, so the value must be one the enum
    // has.
    if (def.window)
        renderer = std::make_unique<GlRenderer>(engine.log(), def.quality >= 0 ? static_cast<Quality>(def.quality) : Quality::Medium);
    else
        renderer = std::make_unique<NullRenderer>(engine.log());
    auto& render = engine.provide(std::make_unique<RenderSystem>(engine, std::move(renderer), def.window));
    if (def.quality >= 0) render.setLaunchQuality(def.quality);
    engine.provide(std::make_unique<DebugLines>());

    auto& ui = engine.provide(std::make_unique<UiSystem>(engine));
    if (def.window) ui.attachWindow(def.window->sdlWindow(), def.window->glContext());
    // The provider lets a MeshCollider take its triangles from the mesh its object draws.
    engine.provide(std::make_unique<PhysicsWorld>(engine, PhysicsWorldDef{.meshProvider = drawnMeshProvider(engine.log())}));
    engine.provide(std::make_unique<VehicleControls>(engine, VehicleControlsDef{}));
    AdNetworksDef ads;
    ads.kind = def.scriptedAds ? AdNetworkKind::Scripted : AdNetworkKind::House;
    ads.settings = def.adSettings ? *def.adSettings : loadAdSettings(engine.assetPath(kAdSettingsFile), engine.log());
    // The pacing path is set just for a writable store on disk; a memory, read-only or folderless
    // run leaves it unset.
    if (!def.memoryStore && !def.readOnlyStore && !dataDir.empty()) ads.keptPacing = dataDir + "/" + kAdPacingFileName;
    // VehicleControls is looked up when the ads ask, not captured here, and its absence counts as
    // not driving.
    ads.drivingView = [&engine] {
        const auto* controls = engine.find<VehicleControls>();
        return controls && controls->drivingView();
    };
    engine.provide(AdNetworks::create(engine, ads));
    ui.addOverlay(std::make_unique<AdOverlay>(engine), kAdOverlayLayer);
    provideRemoteConfig(engine, def);
    // On a desktop the games account is the OS user's: their login name, or "Player" without one.
    auto& prefs = engine.get<PrefsStore>();
    // A store that is not persistent hands over an empty path in place of its file's.
    engine.provide(std::make_unique<GamesServices>(
        engine, GamesServicesDef{desktopAccountName(std::getenv("USER")), prefs.persistent() ? prefs.filePath() : std::string(),
                                 loadGamesCatalogue(engine.assetPath(kGamesCatalogueFile), engine.log())}));
    ui.addOverlay(std::make_unique<GamesView>(engine), kGamesOverlayLayer);
    // The first AudioDef field is true exactly when there is no window, as in a headless run.
    auto& audio = engine.provide(
        std::make_unique<AudioService>(engine, AudioDef{def.window == nullptr, engine.assetPath("audio/clips.json"), {}, {}}));
    ui.setClickSound([&audio] {
        VoiceDef click;
        click.clip = audio.clips().get("click");
        audio.mixer().playOneShot(click, 0.8f);
    });
    registerEngineClasses(engine);
}

// Returns a function that builds the triangles of an object's drawn mesh. An object without a
// MeshRenderer gives false quietly; a mesh that fails to build gives false after an error naming
// the object's path. Either way `out` is left untouched.
MeshProvider drawnMeshProvider(Log& log) {
    return [&log](const GameObject& object, TriangleMesh& out) {
        const auto* drawn = object.getComponent<MeshRenderer>();
        if (!drawn) return false;
        std::string error;
        MeshData mesh = buildMeshData(drawn->mesh, error);
        if (!error.empty()) {
            log.error(object.path() + ": the MeshRenderer's " + error + ", so its MeshCollider has no triangles");
            return false;
        }
        // The mesh is local to this call, so its arrays can be moved out instead of copied.
        out.vertices = std::move(mesh.positions);
        out.indices = std::move(mesh.indices);
        return true;
    };
}

// Physics, UI and vehicle components come from their packages' own functions; an engine component
// outside those needs its own line here.
void registerEngineClasses(Engine& engine) {
    auto& c = engine.classes();
    registerPhysicsComponents(c);
    registerUiComponents(c);
    registerVehicleComponents(c);
    c.add<AudioSource>("AudioSource");
    c.add<AudioListener>("AudioListener");
    c.add<MeshRenderer>("MeshRenderer");
    c.add<Camera>("Camera");
    c.add<OrbitControl>("OrbitControl");
    c.add<RenderSettings>("RenderSettings");
    c.add<ParticleSystem>("ParticleSystem");
}

}  // namespace eng
