// A second look at the remote-configuration client: half a second (game time) after its first
// frame it repeats the dependency check and only reports a failure, as one error line. It sets no
// defaults and never fetches. One per splash scene, beside RemoteConfigHandler.
#pragma once

#include "engine/core/component.h"

namespace game {

class InitializeFirebase : public eng::Component {
public:
    void Start() override;         // initializeFirebasefn in 0.5 s
    void initializeFirebasefn();   // the check; its completion may come after this scene has gone

    static void reflect(eng::Reflect<InitializeFirebase>& r);
};

}  // namespace game
