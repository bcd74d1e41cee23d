// Fills an engine context with every service the game runs on, in frame order: store, app
// services, renderer, UI, physics, ad networks, remote configuration, games services, audio; and
// registers the engine's component classes. The main loop and the play-mode tests build their
// engines through it.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/physics/triangle_mesh.h"
#include "engine/platform/ads/ad_settings.h"

namespace eng {

class Engine;
class Log;
class PrefsStore;
class Window;

enum class AdNetworkKind;

struct ServicesDef {
    Window* window = nullptr;           // null: headless (null renderer, no UI drawing, null audio output)
    int quality = -1;                   // 0..2, holding for the run (RenderSystem::setLaunchQuality); below 0: Medium until the game applies a saved choice
    bool memoryStore = false;           // a store without a file, for tests
    bool scriptedAds = false;           // the scriptable ad doubles instead of the house networks
    // Where the remote switches are fetched from; empty: the settings file remote/remote_config.json.
    // The fetched values are kept in the data folder's remote_config.json, except with memoryStore.
    std::string remoteConfigUrl = "";
    // The ad networks' settings; none reads the assets' ads/networks.json. The house networks'
    // pacing is kept in the data folder's ad_pacing.json, except with memoryStore or readOnlyStore.
    std::optional<AdSettings> adSettings = std::nullopt;
    bool readOnlyStore = false;         // the saved store is read and never written, nor the ad pacing
                                        // (a replay of a run, which keeps nothing)
};

void provideServices(Engine& engine, const ServicesDef& def);

// Triangles for a MeshCollider without its own: the mesh the MeshRenderer on its object draws, built
// on the CPU from the same record, so a road collides exactly where it is seen (headless too). A
// record the renderer cannot build is one error line here. `log` must outlive the provider.
MeshProvider drawnMeshProvider(Log& log);

// The player's key bindings and the rumble switch, read from the engine's store (absent: defaults).
void loadSavedInput(Engine& engine);

// Registers every engine component class (physics, render, UI, audio, vehicle) with `engine`.
void registerEngineClasses(Engine& engine);

}  // namespace eng
