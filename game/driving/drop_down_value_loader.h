// Shows the saved choice on one of the settings panel's dropdowns on its first frame: the object
// named "Controls" reads "ControllerDPDV", the one named "Quality" reads "QualityDPDV". Setting the
// value runs the dropdown's change handler when it changes, as a player's choice would. The quality
// list shows the level the renderer runs at, which the saved choice is once applied; otherwise
// (nothing usable saved, a launch's --quality) without saving it. Runs after SettingsHandler's
// first frame (its object is a child of the panel's), once the options exist.
#pragma once

#include "engine/core/component.h"

namespace eng {
class Dropdown;
}

namespace game {

class DropDownValueLoader : public eng::Component {
public:
    eng::Dropdown* _dropDown = nullptr;  // the dropdown on the same object, taken on the first frame

    void Start() override;

    static void reflect(eng::Reflect<DropDownValueLoader>&) {}
};

}  // namespace game
