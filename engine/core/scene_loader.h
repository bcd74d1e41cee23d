// Builds game objects from scene and template data (JSON). Objects come back unwoken, so a
// file with a fault changes nothing: the caller adopts them into the scene only on success.
//
// An object entry:
//   {"name": "Coin", "tag": "Coin", "active": true, "position": [0, 1, 0], "rotation": [0, 90, 0],
//    "scale": [1, 1, 1], "components": [{"type": "Spinner", "speed": 90}], "children": [ ... ]}
// or an instance of a template with overrides of the instance's own values:
//   {"template": "Coin", "name": "Coin7", "position": [4, 1, 30],
//    "overrides": [{"path": "Glow", "type": "Light", "range": 3}]}
// References to objects and components are paths within the same file ("Canvas/Panel").
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/reflect.h"

namespace eng {

class Engine;
class GameObject;

// The text of a file parsed as JSON; a fault throws DataError located "line L, column C".
json parseJsonFile(const std::string& path);

class SceneLoader {
public:
    explicit SceneLoader(Engine& engine) : engine_(engine) {}

    // A scene document: {"objects": [ ... ]}. Throws DataError on the first fault.
    std::vector<std::unique_ptr<GameObject>> buildScene(const json& doc);
    // A template document: one object entry.
    std::vector<std::unique_ptr<GameObject>> buildTemplate(const json& doc);

private:
    using Objects = std::vector<std::unique_ptr<GameObject>>;
    GameObject* buildObject(const json& j, const std::string& where, GameObject* parent, Objects& out, LoadContext& ctx, int depth);
    void readPlacement(const json& j, GameObject& go, const std::string& where);
    void readComponent(const json& j, GameObject& go, const std::string& where, LoadContext& ctx, bool add);
    void resolve(LoadContext& ctx, const std::vector<GameObject*>& roots);
    Engine& engine_;
};

}  // namespace eng
