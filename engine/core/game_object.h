// An object of a scene: name, tag, active flag, place in the hierarchy, transform and components.
// Owned by its Scene; created through Scene or Resources, destroyed at the end of the frame.
#pragma once

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/core/transform.h"

namespace eng {

class Component;
class Engine;
class Scene;
struct ClassInfo;

class GameObject {
public:
    GameObject(Scene& scene, std::string name);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string t) { tag_ = std::move(t); }
    bool compareTag(std::string_view t) const { return tag_ == t; }

    // The object's own flag, and whether it and every parent are active ("shown").
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Shows or hides the object; components of the subtree whose state changes get OnEnable/OnDisable.
    void setActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    GameObject* parent() const { return parent_; }
    const std::vector<GameObject*>& children() const { return children_; }
    // Moves the object under `parent` (nullptr: to the root); by default the world placement stays.
    void setParent(GameObject* parent, bool keepWorldPlacement = true);
    // The direct child named `name`, or a descendant by a "A/B/C" path; inactive ones too.
    GameObject* findChild(std::string_view path) const;
    // Path from the root, "Canvas/Panel/Button", for messages and references.
    std::string path() const;

    // Components, in the order they were added.
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    template <class T, class... Args>
    T& addComponent(Args&&... args);
    Component& addComponent(const ClassInfo& info);
    template <class T>
    T* getComponent() const;
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const;
    template <class T>
    void getComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;

    // Survives scene loads (root objects only).
    void dontDestroyOnLoad();
    bool survivesLoads() const { return survives_; }
    bool pendingDestroy() const { return pendingDestroy_; }

    Scene& scene() const { return scene_; }
    Engine& engine() const;

private:
    friend class Scene;
    friend class SceneLoader;
    Component& attach(std::unique_ptr<Component> c, const ClassInfo* info, bool awake);
    void refreshActive(bool parentActive);

    Scene& scene_;
    std::string name_;
    std::string tag_ = "Untagged";
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool survives_ = false;
    bool pendingDestroy_ = false;
    Transform transform_;
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace eng

#include "engine/core/component.h"

namespace eng {

template <class T, class... Args>
T& GameObject::addComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *c;
    attach(std::move(c), nullptr, true);
    return ref;
}

template <class T>
T* GameObject::getComponent() const {
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T>
T* GameObject::getComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (auto* t = getComponent<T>()) return t;
    for (auto* child : children_)
        if (auto* t = child->getComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class C>
C* componentOn(GameObject& go) {
    return go.getComponent<C>();
}

template <class T>
void GameObject::getComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (auto* child : children_) child->getComponentsInChildren(out, includeInactive);
}

}  // namespace eng
