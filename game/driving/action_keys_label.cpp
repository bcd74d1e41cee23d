/*
 * Builds button captions and controller hints from the player's key bindings. On each enable, the
 * component resolves its action token to an action, then writes the caption to the Button on its
 * own object and the hint to the linked text.
 */
#include "game/driving/action_keys_label.h"

#include "engine/core/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

namespace game {

namespace {
// A controller button as its face or the controller's manual names it: "LB", "A", "D-pad Up".
std::string padName(eng::Key k) {
    std::string name = eng::keyName(k);
    // The prefix has to go before the direction test below: "PadUp" becomes "Up", then "D-pad Up".
    // A keyboard key named "Up" would come out the same, so pass only controller buttons.
    if (name.starts_with("Pad")) name.erase(0, 3);
    if (name == "Up" || name == "Down" || name == "Left" || name == "Right") name = "D-pad " + name;
    return name;
}
}  // namespace

std::string actionKeysCaption(const eng::ActionMap& map, eng::Action action, std::string_view caption) {
    // Unknown marks an empty slot and is skipped, so a key in a later slot is still named.
    for (eng::Key k : map.binding(action).keys)
        if (k != eng::Key::Unknown) return std::string(caption) + " (" + eng::keyName(k) + ")";
    return std::string(caption);
}

std::string padButtonHint(const eng::ActionMap& map, eng::Action action) {
    const eng::Key pad = map.binding(action).pad;
    return pad == eng::Key::Unknown ? std::string() : "or " + padName(pad) + " on a controller";
}

void ActionKeysLabel::reflect(eng::Reflect<ActionKeysLabel>& r) {
    r.field("action", &ActionKeysLabel::action).field("caption", &ActionKeysLabel::caption).field("padHint", &ActionKeysLabel::padHint);
}

void ActionKeysLabel::OnEnable() {
    std::optional<eng::Action> which;
    for (size_t i = 0; i < eng::kActionCount; ++i)
        if (action == eng::actionToken(static_cast<eng::Action>(i))) which = static_cast<eng::Action>(i);
    // The token must match exactly, including case. Throwing here leaves both texts untouched.
    if (!which) throw eng::ContentError("ActionKeysLabel: no action \"" + action + "\"");
    const eng::ActionMap& map = engine().input().bindings();
    if (auto* button = gameObject().getComponent<eng::Button>()) button->label = actionKeysCaption(map, *which, caption);
    // Without a controller button the hint is set to an empty string, which clears text left from
    // an earlier binding.
    if (padHint) padHint->setText(padButtonHint(map, *which));
}

}  // namespace game
