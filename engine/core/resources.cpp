/*
 * Turns template names into live objects in the current scene. Documents are parsed on first use
 * and kept in a map, so later instances skip the disk. Instantiation builds the full object tree
 * from the document and hands it to the scene as the last step.
 */
#include "engine/core/resources.h"

#include <filesystem>

#include "engine/core/asset_name.h"
#include "engine/core/engine.h"
#include "engine/core/scene_loader.h"

namespace eng {

Resources::Resources(Engine& engine) : engine_(engine) {}

Resources::~Resources() = default;

std::string Resources::pathOf(std::string_view name) const {
    return engine_.assetPath("templates/" + std::string(name) + ".json");
}

// Nothing is parsed here, so a true answer does not promise that instantiate succeeds.
bool Resources::exists(std::string_view name) const {
    if (cache_.count(name) > 0) return true;
    return assetNameFault(name).empty() && name.find('/') == std::string_view::npos && std::filesystem::exists(pathOf(name));
}

// The reference stays valid while this object lives, since entries are not erased. A failed parse
// throws before the emplace, so the next call reads the file again.
const json& Resources::document(std::string_view name) {
    if (auto it = cache_.find(name); it != cache_.end()) return *it->second;
    checkAssetName(name, "");
    if (name.find('/') != std::string_view::npos) throw DataError("", "bad template name '" + std::string(name) + "': templates/ has no folders");
    if (!std::filesystem::exists(pathOf(name))) throw DataError("", "no template named '" + std::string(name) + "'");
    auto doc = std::make_unique<json>(parseJsonFile(pathOf(name)));
    return *cache_.emplace(std::string(name), std::move(doc)).first->second;
}

GameObject* Resources::instantiate(std::string_view name, GameObject* parent) {
    std::vector<std::unique_ptr<GameObject>> objects;
    try {
        SceneLoader loader(engine_, pathOf(name));
        objects = loader.buildTemplate(document(name));
    } catch (const DataError& e) {
        engine_.log().error(dataErrorLine(pathOf(name), e));
        return nullptr;
    }
    // The loader puts the root ahead of its descendants. Moving the vector moves ownership, not
    // the objects, so this pointer survives adopt.
    GameObject* root = objects.front().get();
    engine_.scene().adopt(std::move(objects), parent);
    return root;
}

GameObject& Resources::require(std::string_view name, GameObject* parent) {
    if (GameObject* go = instantiate(name, parent)) return *go;
    throw ContentError("cannot instantiate template '" + std::string(name) + "'");
}

}  // namespace eng
