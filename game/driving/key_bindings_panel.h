// The key and controller-button rebinding list of the settings panel: one row button per action
// (eng::Action order), each showing its keys; pressing a row waits for the next key or controller
// button, which becomes that action's (a key another action holds is refused with a message naming
// it; Escape cancels; a wait takes the key before anything else hears it). Escape otherwise closes
// the page. "Reset to defaults" puts every binding back. Each change is saved at once
// under "KeyBindings", which the engine reads at start (eng::loadSavedInput).
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"

namespace eng {
class ActionMap;
enum class Key;
class Button;
class Text;
}  // namespace eng

namespace game {

// What a row shows: "Throttle   Up, W  ·  PadUp".
std::string bindingRowText(const eng::ActionMap& map, int action);

class KeyBindingsPanel : public eng::Component {
public:
    std::vector<eng::Button*> rows;  // one per action, in eng::Action order; fewer leaves the rest unlisted
    eng::Text* message = nullptr;    // the line under the list

    void Start() override;
    void Update() override;     // the back key closes the page
    void OnDisable() override;  // a wait ends with the panel

    void StartRebind(int action);  // a row's click: waits for the next key or button
    void ResetToDefaults();
    bool waiting() const { return waiting_ >= 0; }

    static void reflect(eng::Reflect<KeyBindingsPanel>& r);

private:
    void refresh();
    void say(const std::string& line);
    void save();
    void keyPressed(eng::Key key);   // the key the wait took (through eng::UiSystem::captureKeys)
    void stopWaiting();
    int waiting_ = -1;               // the action waiting for its key, or -1
};

}  // namespace game
