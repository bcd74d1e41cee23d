// The objects of the scene loaded now (and the survivors of earlier loads). Owned by the engine
// context; lookups by name, tag and component kind see shown objects only, as the game expects.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/content_error.h"
#include "engine/core/game_object.h"

namespace eng {

class Engine;

class Scene {
public:
    explicit Scene(Engine& engine) : engine_(engine) {}
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // A new empty object, shown, under `parent` or at the root.
    GameObject& createObject(std::string name, GameObject* parent = nullptr);
    // Hides at once and deletes at the end of the frame, with its children.
    void destroy(GameObject& go);

    // Shown objects only. `find` takes a name or an "A/B" path.
    GameObject* find(std::string_view nameOrPath) const;
    GameObject* findWithTag(std::string_view tag) const;
    std::vector<GameObject*> findGameObjectsWithTag(std::string_view tag) const;
    template <class T>
    T* findObjectOfType() const;
    template <class T>
    std::vector<T*> findObjectsOfType() const;
    // By "A/B/C" path from a root, hidden objects included.
    GameObject* findPath(std::string_view path) const;

    // Checked lookups: a ContentError naming what was looked for when nothing is found.
    GameObject& require(std::string_view nameOrPath) const;
    GameObject& requireWithTag(std::string_view tag) const;
    template <class T>
    T& requireObjectOfType() const;

    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
    std::vector<GameObject*> roots() const;
    Engine& engine() const { return engine_; }

    // Adds loaded objects (parents before children) and wakes their components: Awake for all,
    // then OnEnable for the shown ones. Roots go under `parent` when given.
    void adopt(std::vector<std::unique_ptr<GameObject>> loaded, GameObject* parent);
    // Deletes objects marked for destruction; returns how many.
    size_t deleteDestroyed();
    // Deletes every object that does not survive loads, at once.
    void unloadAllButSurvivors();

private:
    void markDestroyed(GameObject& go);
    static void settleActive(GameObject& go, bool parentActive);
    void deleteObjects(const std::vector<GameObject*>& doomed);
    Engine& engine_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    bool anyDestroyed_ = false;
};

template <class T>
T* Scene::findObjectOfType() const {
    for (const auto& o : objects_) {
        if (!o->activeInHierarchy() || o->pendingDestroy()) continue;
        if (auto* t = o->getComponent<T>()) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> Scene::findObjectsOfType() const {
    std::vector<T*> out;
    for (const auto& o : objects_) {
        if (!o->activeInHierarchy() || o->pendingDestroy()) continue;
        for (const auto& c : o->components())
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    return out;
}

template <class T>
T& Scene::requireObjectOfType() const {
    if (auto* t = findObjectOfType<T>()) return *t;
    throw ContentError(std::string("no shown object carries a ") + typeid(T).name());
}

}  // namespace eng
