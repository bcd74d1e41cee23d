// Object templates in the assets' templates/ folder, instantiated by name ("Vehicle1",
// "Level1Data"). Parsed once and kept; owned by the engine context.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/reflect.h"

namespace eng {

class Engine;
class GameObject;

class Resources {
public:
    explicit Resources(Engine& engine);
    ~Resources();

    // A new instance of template `name` in the current scene, woken like a loaded scene's
    // objects. A missing or faulty template is logged with its file and location and gives nullptr.
    GameObject* instantiate(std::string_view name, GameObject* parent = nullptr);
    // As instantiate, but a missing template is a ContentError.
    GameObject& require(std::string_view name, GameObject* parent = nullptr);
    bool exists(std::string_view name) const;
    // The parsed document of template `name` (for nested templates); throws DataError.
    const json& document(std::string_view name);
    std::string pathOf(std::string_view name) const;

private:
    Engine& engine_;
    std::map<std::string, std::unique_ptr<json>, std::less<>> cache_;  // json is only declared here
};

}  // namespace eng
