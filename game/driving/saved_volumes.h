// Puts the saved music and sound-effect volumes on the mixer when the scene starts, so they hold
// before the settings panel has ever been opened (the panel applies them again on its first frame).
// On an always-shown object of the menu and level scenes.
#pragma once

#include "engine/core/component.h"

namespace game {

class SavedVolumes : public eng::Component {
public:
    void Awake() override;
    static void reflect(eng::Reflect<SavedVolumes>&) {}
};

}  // namespace game
