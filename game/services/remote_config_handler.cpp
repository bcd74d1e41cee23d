/*
 * Drives the remote switches from the dependency check to active values: an available client gets
 * the defaults, then a fetch, and the fetch's completion activates what arrived.
 * InitializeFirebase, FetchDataAsync and FetchComplete enter the same chain at its later steps.
 * Each step looks the client up again and stops quietly when there is none; only the check in
 * Start logs that as an error.
 */
#include "game/services/remote_config_handler.h"

#include <ctime>
#include <map>

#include "engine/core/engine.h"
#include "engine/platform/app_services.h"
#include "engine/platform/remote_config.h"
#include "game/services/remote_switches.h"

namespace game {

namespace {
constexpr double kCacheExpiration = 0;  // seconds: always ask the service
}

std::string dependencyFailureLine(const std::string& status) {
    return "Could not resolve all remote-configuration dependencies: " + status;
}

void remoteConfigInitialize(eng::Engine& engine) {
    auto* client = engine.find<eng::RemoteConfig>();
    if (!client) return;
    std::map<std::string, bool> defaults;
    // emplace builds the std::string from the string_view, a conversion that is explicit and would
    // not happen by itself. The defaults go in before the fetch, so every switch has a value while
    // the answer is still on its way.
    for (const auto key : kRemoteSwitchKeys) defaults.emplace(key, false);
    client->setDefaults(std::move(defaults));
    engine.log().info("RemoteConfig configured and ready!");
    remoteConfigFetch(engine);
}

void remoteConfigFetch(eng::Engine& engine) {
    auto* client = engine.find<eng::RemoteConfig>();
    if (!client) return;
    engine.log().info("Fetching data...");
    // The engine has to outlive the fetch, as the completion holds a reference to it.
    client->fetch(kCacheExpiration, [&engine](const eng::LastFetchInfo& info) { remoteConfigFetchComplete(engine, info); });
}

void remoteConfigFetchComplete(eng::Engine& engine, const eng::LastFetchInfo& fetchTask) {
    auto& log = engine.log();
    auto* client = engine.find<eng::RemoteConfig>();
    if (!client) return;
    // The client never cancels a fetch (a fetch dropped at shutdown completes nowhere); a failure
    // that is not a refusal or a throttling is the fetch's own error.
    if (fetchTask.status == eng::FetchStatus::Failure && fetchTask.reason == eng::FetchFailureReason::Error)
        log.info("Fetch encountered an error.");
    else
        log.info("Fetch completed successfully!");

    // The line logged above spoke of the fetch that just completed; from here the client's own
    // record decides, and Success there is the one case that activates values.
    const eng::LastFetchInfo& info = client->lastFetchInfo();
    switch (info.status) {
        case eng::FetchStatus::Success:
            client->activate();
            log.info("Remote data loaded and ready (last fetch time " + eng::utcText(info.fetchTime) + ").");
            break;
        case eng::FetchStatus::Failure:
            // A failure for another reason, such as a refusal, adds no line here.
            if (info.reason == eng::FetchFailureReason::Throttled)
                log.info("Fetch throttled until " + eng::utcText(info.throttledEnd));
            else if (info.reason == eng::FetchFailureReason::Error)
                log.info("Fetch failed for unknown reason");
            break;
        case eng::FetchStatus::Pending: log.info("Latest Fetch call still pending."); break;
        case eng::FetchStatus::None: break;
    }
}

void RemoteConfigHandler::reflect(eng::Reflect<RemoteConfigHandler>& r) {
    r.method("InitializeFirebase", &RemoteConfigHandler::InitializeFirebase)
        .method("FetchDataAsync", &RemoteConfigHandler::FetchDataAsync)
        .method("DebugLog", &RemoteConfigHandler::DebugLog);
}

void RemoteConfigHandler::Start() {
    auto* client = engine().find<eng::RemoteConfig>();
    if (!client) {
        engine().log().error(dependencyFailureLine(eng::toString(eng::DependencyStatus::Unavailable)));
        return;
    }
    // A local reference for the lambda: calling engine() inside it would capture `this`, and the
    // component may be gone by then.
    eng::Engine& e = engine();
    client->checkDependencies([&e](eng::DependencyStatus status) {
        if (status == eng::DependencyStatus::Available)
            remoteConfigInitialize(e);
        else
            e.log().error(dependencyFailureLine(eng::toString(status)));
    });
}

void RemoteConfigHandler::Update() {
    // Asked every frame; without AppServices in the engine the key does nothing here.
    if (!engine().input().backPressed()) return;
    if (auto* app = engine().find<eng::AppServices>()) app->quit();
}

void RemoteConfigHandler::InitializeFirebase() { remoteConfigInitialize(engine()); }
void RemoteConfigHandler::FetchDataAsync() { remoteConfigFetch(engine()); }
void RemoteConfigHandler::FetchComplete(const eng::LastFetchInfo& fetchTask) { remoteConfigFetchComplete(engine(), fetchTask); }
void RemoteConfigHandler::DebugLog(std::string s) { engine().log().info(s); }

}  // namespace game
