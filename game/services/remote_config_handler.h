// The start-up of the remote switches: on its first frame it runs the remote-configuration client's
// dependency check; when the client is available it registers every switch with the default false,
// fetches the service's values (cache expiration 0: always ask) and activates them. Also: the back
// key in its scene quits the game. One per splash scene; a run makes one fetch, here.
//
// The completions come through the client's poll, on the main thread, and may arrive after the
// splash has made way for the menu: they are handled by the free functions below, which need only
// the engine, so a late fetch still activates its values for the menu's next event.
// Without a client in the engine every step reports the client as unavailable.
#pragma once

#include <string>

#include "engine/core/component.h"

namespace eng {
class Engine;
struct LastFetchInfo;
}  // namespace eng

namespace game {

class RemoteConfigHandler : public eng::Component {
public:
    void Start() override;   // the dependency check
    void Update() override;  // the back key quits

    void InitializeFirebase();  // defaults, "RemoteConfig configured and ready!", the first fetch
    void FetchDataAsync();      // "Fetching data...", a fetch with cache expiration 0
    void FetchComplete(const eng::LastFetchInfo& fetchTask);
    void DebugLog(std::string s);

    static void reflect(eng::Reflect<RemoteConfigHandler>& r);
};

// The steps themselves, on whatever scene is open when a completion arrives.
void remoteConfigInitialize(eng::Engine& engine);
void remoteConfigFetch(eng::Engine& engine);
void remoteConfigFetchComplete(eng::Engine& engine, const eng::LastFetchInfo& fetchTask);

// The error line of a dependency check that did not come back available; `status` its name.
std::string dependencyFailureLine(const std::string& status);


}  // namespace game
