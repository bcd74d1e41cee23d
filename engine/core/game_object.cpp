/*
 * Keeps the parent and child links of the object tree, the cached activeInHierarchy_ flag and the
 * list of owned components in step. A change of active flag or of parent ends in refreshActive,
 * which carries the new state down the subtree and reports the affected components to the engine.
 * New components go through attach, which ties each one to its object and class before the engine
 * hears of it.
 */
#include "engine/core/game_object.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/scene.h"

namespace eng {

GameObject::GameObject(Scene& scene, std::string name) : scene_(scene), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

Engine& GameObject::engine() const { return scene_.engine(); }

void GameObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    refreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

void GameObject::refreshActive(bool parentActive) {
    const bool now = parentActive && activeSelf_;
    // Showing a child of a hidden parent stops here: the result is still false, so nothing below
    // it changes either.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    for (auto& c : components_) engine().refreshEnabled(*c);
    for (auto* child : children_) child->refreshActive(now);
}

void GameObject::setParent(GameObject* parent, bool keepWorldPlacement) {
    if (parent == parent_) return;
    for (const GameObject* p = parent; p; p = p->parent_)
        if (p == this) throw ContentError("cannot move " + path() + " under its own descendant");
    // World placement is read before the links change, because it depends on the old parents.
    const vec3 pos = transform_.position();
    const quat rot = transform_.rotation();
    const vec3 scale = transform_.lossyScale();
    if (parent_) std::erase(parent_->children_, this);
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    if (keepWorldPlacement) {
        const vec3 parentScale = parent_ ? parent_->transform_.lossyScale() : vec3(1.0f);
        // The floor of 1e-6 avoids dividing by a zero parent scale, and the sign is put back
        // afterwards: world 6 under a parent of -2 gives 6 / 2 * -1 = -3.
        transform_.setLocalScale(scale / glm::max(glm::abs(parentScale), vec3(1e-6f)) * glm::sign(parentScale));
        transform_.setPosition(pos);
        transform_.setRotation(rot);
    }
    refreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

GameObject* GameObject::findChild(std::string_view path) const {
    const GameObject* at = this;
    while (!path.empty() && at) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const GameObject* next = nullptr;
        // Among children of the same name the first in child order wins; an empty path never gets
        // here and returns the object itself.
        for (auto* c : at->children_)
            if (c->name_ == part && !c->pendingDestroy_) {
                next = c;
                break;
            }
        at = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<GameObject*>(at);
}

std::string GameObject::path() const { return parent_ ? parent_->path() + "/" + name_ : name_; }

Component& GameObject::addComponent(const ClassInfo& info) {
    if (!info.create) throw ContentError("component class " + info.name + " cannot be created from data");
    return attach(info.create(), &info, true);
}

Component& GameObject::attach(std::unique_ptr<Component> c, const ClassInfo* info, bool awake) {
    Component& ref = *c;
    ref.gameObject_ = this;
    ref.classInfo_ = info ? info : engine().classes().find(typeid(ref));
    // Stored first, so getComponent already finds it while the engine attaches it; ref stays valid
    // because the vector moves only the pointers.
    components_.push_back(std::move(c));
    if (awake) engine().attach(ref, true);
    return ref;
}

void GameObject::dontDestroyOnLoad() {
    if (parent_) setParent(nullptr);
    survives_ = true;
}

}  // namespace eng
