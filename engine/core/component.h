// The base of every behaviour attached to a game object. The engine calls its lifecycle methods
// at the moments written down in frame_order.h; a hidden object runs none of them.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/component_handle.h"
#include "engine/core/reflect.h"
#include "engine/core/sequence.h"

namespace eng {

class Collider;
class Engine;
class GameObject;
class Scene;
class Transform;
struct ClassInfo;

class Component {
public:
    virtual ~Component() = default;

    // Lifecycle, in the order the engine calls them.
    virtual void Awake() {}          // once, when created (after its fields are set)
    virtual void OnEnable() {}       // each time it becomes active and enabled
    virtual void Start() {}          // once, before the first frame in which it is active
    // The base versions only note that the class has none of its own, so the engine stops calling them.
    virtual void FixedUpdate() { callbacks_ &= ~kFixedUpdate; }  // each physics step
    virtual void Update() { callbacks_ &= ~kUpdate; }            // each frame
    virtual void LateUpdate() { callbacks_ &= ~kLateUpdate; }    // each frame, after Update, sequences and timed calls
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerStay(Collider&) {}  // every physics step while overlapping
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnDisable() {}      // each time it stops being active and enabled
    virtual void OnDestroy() {}      // once, before it is deleted

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;
    Scene& scene() const;
    Engine& engine() const;

    // The component's own switch; the object's active flag is the other half of "active".
    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    bool isActiveAndEnabled() const;
    bool started() const { return started_; }
    // The slot and generation the engine attached it under; what a ComponentHandle checks.
    ComponentId componentId() const { return id_; }

    // Reflected class name ("GameplayHandler"), or the C++ type name when not registered.
    std::string className() const;
    const ClassInfo* classInfo() const { return classInfo_; }

    // Timed calls of this component's invocable methods, by their reflected names (game time).
    // They fall due while the object is hidden too; destroying the component cancels them.
    void invoke(std::string_view method, float delaySeconds);
    void invokeRepeating(std::string_view method, float delaySeconds, float repeatSeconds);
    void cancelInvoke(std::string_view method);
    void cancelInvoke();
    bool isInvoking(std::string_view method) const;

    // Runs `seq` at once up to its first wait; it then resumes in the frame's sequence phase.
    void startSequence(Sequence seq);
    void stopSequences();

private:
    friend class GameObject;
    friend class Engine;
    friend class Scene;
    friend class SceneLoader;
    GameObject* gameObject_ = nullptr;
    const ClassInfo* classInfo_ = nullptr;
    ComponentId id_;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable ran without a matching OnDisable
    bool destroyed_ = false;
    static constexpr unsigned kFixedUpdate = 1, kUpdate = 2, kLateUpdate = 4;
    unsigned callbacks_ = kFixedUpdate | kUpdate | kLateUpdate;  // per-frame callbacks it may have
};

}  // namespace eng

#include "engine/core/game_object.h"
