/*
 * Schedules one delayed dependency check of the remote-configuration client and logs an error
 * unless the answer is Available; a missing client counts as Unavailable and is logged without a
 * check.
 */
#include "game/services/initialize_firebase.h"

#include "engine/core/engine.h"
#include "engine/platform/remote_config.h"
#include "game/services/remote_config_handler.h"

namespace game {

namespace {
constexpr float kCheckDelay = 0.5f;  // seconds of game time after the first frame
}

void InitializeFirebase::reflect(eng::Reflect<InitializeFirebase>& r) {
    // Start passes this same string to invoke, so the two must stay equal.
    r.method("initializeFirebasefn", &InitializeFirebase::initializeFirebasefn);
}

void InitializeFirebase::Start() { invoke("initializeFirebasefn", kCheckDelay); }

void InitializeFirebase::initializeFirebasefn() {
    auto* client = engine().find<eng::RemoteConfig>();
    if (!client) {
        engine().log().error(dependencyFailureLine(eng::toString(eng::DependencyStatus::Unavailable)));
        return;
    }
    eng::Log& log = engine().log();
    // Holds the log and not `this`, so the answer needs nothing of the component.
    client->checkDependencies([&log](eng::DependencyStatus status) {
        if (status != eng::DependencyStatus::Available) log.error(dependencyFailureLine(eng::toString(status)));
    });
}

}  // namespace game
