/*
 * Shows which keys and pad button drive each action, and lets the player change them. A row click
 * enters StartRebind, which asks the UI system for the next key; that key arrives in keyPressed,
 * which binds it in the input system's live map, and save then writes the whole map to the store
 * and redraws the rows. `waiting_` ties these steps together: it holds the action between the
 * click and the key, and -1 when no wait runs.
 */
#include "game/driving/key_bindings_panel.h"

#include "engine/core/engine.h"
#include "engine/platform/prefs_store.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "game/flow/saved_keys.h"

namespace game {

// Key slots holding Unknown are skipped. An action with no key shows "-", and its pad button, if
// bound, still follows.
std::string bindingRowText(const eng::ActionMap& map, int action) {
    if (action < 0 || action >= static_cast<int>(eng::kActionCount)) return {};
    const auto a = static_cast<eng::Action>(action);
    const eng::ActionBinding& b = map.binding(a);
    std::string keys;
    for (eng::Key k : b.keys) {
        if (k == eng::Key::Unknown) continue;
        if (!keys.empty()) keys += ", ";
        keys += eng::keyName(k);
    }
    if (keys.empty()) keys = "-";
    std::string out = std::string(eng::actionName(a)) + ":  " + keys;
    if (b.pad != eng::Key::Unknown) out += "  /  " + std::string(eng::keyName(b.pad));
    return out;
}

void KeyBindingsPanel::reflect(eng::Reflect<KeyBindingsPanel>& r) {
    r.field("rows", &KeyBindingsPanel::rows)
        .field("message", &KeyBindingsPanel::message)
        .method("StartRebind", &KeyBindingsPanel::StartRebind)
        .method("ResetToDefaults", &KeyBindingsPanel::ResetToDefaults);
}

void KeyBindingsPanel::Start() { refresh(); }

void KeyBindingsPanel::OnDisable() { stopWaiting(); }

// Clears the action and gives up the key capture together; keyPressed ignores a key that finds
// `waiting_` at -1.
void KeyBindingsPanel::stopWaiting() {
    waiting_ = -1;
    if (auto* ui = engine().find<eng::UiSystem>()) ui->releaseKeys(*this);
}

void KeyBindingsPanel::refresh() {
    const eng::ActionMap& map = engine().input().bindings();
    // The row's position is the action's number, so reordering `rows` mislabels them. A null row
    // is skipped, and one past the last action gets an empty label.
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i]) rows[i]->label = bindingRowText(map, static_cast<int>(i));
}

void KeyBindingsPanel::say(const std::string& line) {
    if (message) message->setText(line);
}

void KeyBindingsPanel::save() {
    engine().get<eng::PrefsStore>().setString(kKeyBindings, engine().input().bindings().serialize());
    refresh();
}

void KeyBindingsPanel::StartRebind(int action) {
    if (action < 0 || action >= static_cast<int>(eng::kActionCount)) return;
    // The wait takes the player's next key before anything else hears it: Escape cancels here
    // without also closing the settings, Return or an arrow can be bound without pressing or
    // moving to a button, and R without restarting the level.
    auto* ui = engine().find<eng::UiSystem>();
    // Checked before `waiting_` is set, so waiting() never reports a wait that no key could end.
    if (!ui) return;
    waiting_ = action;
    ui->captureKeys(*this, [this](eng::Key key) { keyPressed(key); });
    say(std::string("Press a key or button for ") + eng::actionName(static_cast<eng::Action>(action)) + " (Escape cancels)");
}

void KeyBindingsPanel::ResetToDefaults() {
    // Ends a pending wait first, so the next key cannot alter the restored defaults.
    stopWaiting();
    engine().input().bindings() = eng::ActionMap::defaults();
    save();
    say("Every binding is back to its default");
}

void KeyBindingsPanel::Update() {
    // The back key leaves this page for the settings under it, and goes no further.
    eng::Input& in = engine().input();
    if (!in.backPressed()) return;
    in.consume(eng::Key::Escape);
    if (auto* ui = engine().find<eng::UiSystem>()) ui->playClickSound();
    gameObject().setActive(false);
}

void KeyBindingsPanel::keyPressed(eng::Key key) {
    if (waiting_ < 0) return;
    const auto action = static_cast<eng::Action>(waiting_);
    // Tested before bind, so Escape cannot be bound from here.
    if (key == eng::Key::Escape) {
        stopWaiting();
        say("Unchanged");
        return;
    }
    const eng::BindResult result = engine().input().bindings().bind(action, key);
    if (!result.ok) {
        say(result.message);  // still waiting: the player may press another
        return;
    }
    stopWaiting();
    save();
    say(std::string(eng::actionName(action)) + " is now " + eng::keyName(key));
}

}  // namespace game
