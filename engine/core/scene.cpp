/*
 * Keeps the scene's objects in one flat owning list, with the hierarchy as raw parent and child
 * pointers between them. Lookups scan that list in order, so the object added earliest wins among
 * equals. Destruction has two steps: destroy hides and marks a subtree, and deleteDestroyed later
 * frees what is marked. Freeing goes through deleteObjects, which detaches components while their
 * objects still exist.
 */
#include "engine/core/scene.h"

#include <algorithm>
#include <unordered_set>

#include "engine/core/engine.h"

namespace eng {

// Runs the common deletion path so that components are detached before the list frees their
// objects.
Scene::~Scene() {
    std::vector<GameObject*> all;
    for (auto& o : objects_) all.push_back(o.get());
    deleteObjects(all);
}

GameObject& Scene::createObject(std::string name, GameObject* parent) {
    objects_.push_back(std::make_unique<GameObject>(*this, std::move(name)));
    GameObject& go = *objects_.back();
    if (parent) go.setParent(parent, false);
    return go;
}

void Scene::markDestroyed(GameObject& go) {
    if (go.pendingDestroy_) return;
    go.pendingDestroy_ = true;
    for (auto* c : go.children_) markDestroyed(*c);
}

void Scene::destroy(GameObject& go) {
    if (go.pendingDestroy_) return;
    go.setActive(false);
    markDestroyed(go);
    anyDestroyed_ = true;
}

// findPath can return a hidden object, so its result is tested here before it is given out.
GameObject* Scene::find(std::string_view nameOrPath) const {
    if (nameOrPath.find('/') != std::string_view::npos) {
        GameObject* go = findPath(nameOrPath);
        return go && go->activeInHierarchy() ? go : nullptr;
    }
    for (const auto& o : objects_)
        if (o->name() == nameOrPath && o->activeInHierarchy() && !o->pendingDestroy()) return o.get();
    return nullptr;
}

GameObject* Scene::findWithTag(std::string_view tag) const {
    for (const auto& o : objects_)
        if (o->tag() == tag && o->activeInHierarchy() && !o->pendingDestroy()) return o.get();
    return nullptr;
}

std::vector<GameObject*> Scene::findGameObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (const auto& o : objects_)
        if (o->tag() == tag && o->activeInHierarchy() && !o->pendingDestroy()) out.push_back(o.get());
    return out;
}

// "A/B/C" splits into root "A" and the rest "B/C", which findChild looks up. Roots may share a
// name: when one lacks the rest of the path, the search goes on to the next.
GameObject* Scene::findPath(std::string_view path) const {
    const size_t slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    for (const auto& o : objects_) {
        if (o->parent() || o->pendingDestroy() || o->name() != rootName) continue;
        if (slash == std::string_view::npos) return o.get();
        if (GameObject* found = o->findChild(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

GameObject& Scene::require(std::string_view nameOrPath) const {
    if (GameObject* go = find(nameOrPath)) return *go;
    throw ContentError("no shown object named '" + std::string(nameOrPath) + "'");
}

GameObject& Scene::requireWithTag(std::string_view tag) const {
    if (GameObject* go = findWithTag(tag)) return *go;
    throw ContentError("no shown object tagged '" + std::string(tag) + "'");
}

std::vector<GameObject*> Scene::roots() const {
    std::vector<GameObject*> out;
    for (const auto& o : objects_)
        if (!o->parent() && !o->pendingDestroy()) out.push_back(o.get());
    return out;
}

// Works in three passes: take ownership, settle visibility, attach components. Visibility must be
// right throughout the new trees before the first component wakes. The separate list of raw
// pointers is needed because the unique_ptrs are moved away, and it stays valid if objects_ grows
// during waking.
void Scene::adopt(std::vector<std::unique_ptr<GameObject>> loaded, GameObject* parent) {
    std::vector<GameObject*> added;
    for (auto& o : loaded) {
        added.push_back(o.get());
        objects_.push_back(std::move(o));
    }
    for (auto* o : added)
        if (!o->parent()) {
            if (parent) o->setParent(parent, false);
            settleActive(*o, o->parent() ? o->parent()->activeInHierarchy() : true);
        }
    for (auto* o : added)
        for (auto& c : o->components_) engine_.attach(*c, true);
}

// With a shown parent, an object whose own flag is false and a child whose flag is true, both come
// out hidden, but the child keeps its own flag for when the object is shown again.
void Scene::settleActive(GameObject& go, bool parentActive) {
    go.activeInHierarchy_ = parentActive && go.activeSelf_;
    for (auto* c : go.children_) settleActive(*c, go.activeInHierarchy_);
}

// The order matters: detaching needs live components, and parent links must be read before the
// objects are freed.
void Scene::deleteObjects(const std::vector<GameObject*>& doomed) {
    for (auto* o : doomed)
        for (auto& c : o->components_) engine_.detach(*c);
    engine_.purgeDetached();
    std::unordered_set<const GameObject*> gone(doomed.begin(), doomed.end());
    // Only a parent that stays needs its child list corrected; a doomed parent takes its list with
    // it.
    for (auto* o : doomed)
        if (o->parent_ && !gone.count(o->parent_)) std::erase(o->parent_->children_, o);
    std::erase_if(objects_, [&](const std::unique_ptr<GameObject>& o) { return gone.count(o.get()) > 0; });
}

size_t Scene::deleteDestroyed() {
    if (!anyDestroyed_) return 0;
    // Cleared before the deletion, so that a destroy called while components detach raises it
    // again and is handled by the next call.
    anyDestroyed_ = false;
    std::vector<GameObject*> doomed;
    for (auto& o : objects_)
        if (o->pendingDestroy_) doomed.push_back(o.get());
    deleteObjects(doomed);
    return doomed.size();
}

void Scene::unloadAllButSurvivors() {
    std::vector<GameObject*> doomed;
    for (auto& o : objects_) {
        // The topmost ancestor decides for its entire tree; a flag set on a child alone does not
        // save it.
        const GameObject* root = o.get();
        while (root->parent_) root = root->parent_;
        if (!root->survives_) doomed.push_back(o.get());
    }
    deleteObjects(doomed);
}

}  // namespace eng
