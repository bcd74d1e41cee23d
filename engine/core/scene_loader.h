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
#include <set>
#include <string>
#include <vector>

#include "engine/core/json_file.h"
#include "engine/core/reflect.h"

namespace eng {

class Component;
class Engine;
class GameObject;

class SceneLoader {
public:
    // `source` names the file in the error lines of faults that leave it usable (see LoadContext::warn).
    explicit SceneLoader(Engine& engine, std::string source = {}) : engine_(engine), source_(std::move(source)) {}

    // A scene document: {"objects": [ ... ]}. Throws DataError on the first fault; faults that
    // leave it usable are error lines in the log once it is built.
    std::vector<std::unique_ptr<GameObject>> buildScene(const json& doc);
    // A template document: one object entry.
    std::vector<std::unique_ptr<GameObject>> buildTemplate(const json& doc);

private:
    using Objects = std::vector<std::unique_ptr<GameObject>>;
    GameObject* buildObject(const json& j, const std::string& where, GameObject* parent, Objects& out, LoadContext& ctx, int depth);
    void readPlacement(const json& j, GameObject& go, const std::string& where);
    void readComponent(const json& j, GameObject& go, const std::string& where, LoadContext& ctx, bool add);
    void resolve(LoadContext& ctx, const std::vector<GameObject*>& roots);
    LoadContext newContext() const;
    Engine& engine_;
    std::string source_;
    std::set<std::pair<const Component*, std::string>> overridden_;  // fields set by this file's overrides
};

}  // namespace eng
