// A button that names the keys of one of the player's actions, from the present bindings: its label
// reads `caption` and the action's first key ("Retry (R)"), and `padHint`, when set, names the
// controller's button ("or LB on a controller"). It reads the bindings each time it is shown, so a
// rebinding made on the settings panel reads at once. Sits on the button's object.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/action_map.h"
#include "engine/core/component.h"

namespace eng {
class Text;
}

namespace game {

// `caption` and the action's first keyboard key in brackets ("Retry (R)"); `caption` alone when the
// action has no key.
std::string actionKeysCaption(const eng::ActionMap& map, eng::Action action, std::string_view caption);
// "or LB on a controller" for the action's controller button; empty when it has none.
std::string padButtonHint(const eng::ActionMap& map, eng::Action action);

class ActionKeysLabel : public eng::Component {
public:
    std::string action;             // the action's token as the saved bindings spell it ("Retry")
    std::string caption;            // what the button says before the key ("Retry")
    eng::Text* padHint = nullptr;   // the line naming the controller's button, if any

    void OnEnable() override;

    static void reflect(eng::Reflect<ActionKeysLabel>& r);
};

}  // namespace game
