// Shows `target` exactly while any of `panels` is shown (by their own flags), checked after every
// frame's Update: widgets shared by several panels, like the garage's price tag and buy button
// that the modification panels use too, live once and follow their panels. On an object that
// stays shown (the canvas or the controller), since a hidden object runs no callbacks.
#pragma once

#include <vector>

#include "engine/core/component.h"

namespace game {

class ShownWithPanels : public eng::Component {
public:
    eng::GameObject* target = nullptr;
    std::vector<eng::GameObject*> panels;

    void Start() override { LateUpdate(); }
    void LateUpdate() override;

    static void reflect(eng::Reflect<ShownWithPanels>& r) {
        r.field("target", &ShownWithPanels::target).field("panels", &ShownWithPanels::panels);
    }
};

}  // namespace game
