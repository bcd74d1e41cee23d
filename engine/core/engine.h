// The engine context: every engine service of one running game (time, log, input, timed calls,
// sequences, scenes, templates, class table, and the services other modules add: physics,
// renderer, UI, audio, store). A test creates one, drives frames and throws it away.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_set>
#include <vector>

#include "engine/core/component_handle.h"
#include "engine/core/frame_order.h"
#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "engine/core/resources.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/core/sequences.h"
#include "engine/core/service.h"
#include "engine/core/time.h"
#include "engine/core/timed_calls.h"

namespace eng {

struct EngineDef {
    std::string assetsDir;  // folder holding scenes/, templates/ and the other data files
    std::string dataDir;    // saved data and the log file; empty keeps nothing on disk
    bool echoLog = true;    // copy log lines to stderr
};

class Engine {
public:
    explicit Engine(EngineDef def = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    const EngineDef& def() const { return def_; }
    Log& log() { return log_; }
    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Input& input() { return input_; }
    TimedCalls& timedCalls() { return timedCalls_; }
    Sequences& sequences() { return sequences_; }
    Scene& scene() { return *scene_; }
    SceneManager& scenes() { return *scenes_; }
    Resources& resources() { return *resources_; }
    ClassRegistry& classes() { return classes_; }
    std::string assetPath(std::string_view relative) const { return def_.assetsDir + "/" + std::string(relative); }

    // Services: one object of each type, found by type; those derived from Service join the frame.
    template <class T>
    T& provide(std::unique_ptr<T> service);
    template <class T>
    T* find() const;
    template <class T>
    T& get() const;  // ContentError when absent

    // One frame of `realSeconds` of real time, in the order of frame_order.h.
    void runFrame(float realSeconds);
    // Called at the start of every phase, for tests and profiling.
    void setPhaseObserver(std::function<void(FramePhase)> observer) { phaseObserver_ = std::move(observer); }
    // The script fed to the input at the start of every frame (headless runs).
    void setInputScript(InputScript script) { script_ = std::move(script); hasScript_ = true; }

    // Runs `f`, a callback of `c` named `callback`; a content error is logged with the object
    // and component and the frame goes on.
    template <class F>
    void guard(Component& c, const char* callback, F&& f);
    void invokeMethod(Component& c, const MethodInfo& m, const MethodArg& arg = {});
    // Invokes the method named `method` of a component of class `className` on `go`, as a button binding.
    bool invokeByName(GameObject& go, std::string_view className, std::string_view method, const MethodArg& arg);

    // Lifecycle bookkeeping, called by GameObject and Scene.
    void attach(Component& c, bool awake);
    void wake(Component& c);
    void refreshEnabled(Component& c);
    void detach(Component& c);
    void purgeDetached();  // forgets detached components; before their memory goes
    // Whether `c` is attached and not destroyed. Only for a pointer got in this frame: a later
    // component built at the address of a destroyed one passes it. Across frames keep a handle.
    bool isLive(const Component* c) const { return c && liveSet_.count(c) > 0; }
    // Whether the attachment `id` names is still in place (not destroyed, slot not reused).
    bool isLive(ComponentId id) const {
        return id.generation != 0 && id.slot < slotGenerations_.size() && slotGenerations_[id.slot] == id.generation;
    }
    // The component `h` names, or null once it is destroyed or when `h` is empty.
    template <class T>
    T* live(const ComponentHandle<T>& h) const {
        return isLive(h.id_) ? h.component_ : nullptr;
    }
    void reportError(Component& c, const char* callback, const char* what);

private:
    struct Slot {
        std::type_index type;
        std::shared_ptr<void> object;
        Service* frame;
    };
    void phase(FramePhase p) {
        if (phaseObserver_) phaseObserver_(p);
    }
    void startPending();
    template <class Fn>
    void forEachActive(std::vector<Component*>& list, unsigned callback, Fn&& fn);
    void deliverClicks(const std::vector<std::string>& paths);
    void feedScriptKeys(double until);  // the script's timed keys due by `until` (game time), applied now

    EngineDef def_;
    Log log_;
    Time time_;
    Input input_;
    TimedCalls timedCalls_;
    Sequences sequences_;
    ClassRegistry classes_;
    std::unique_ptr<Scene> scene_;
    std::unique_ptr<SceneManager> scenes_;
    std::unique_ptr<Resources> resources_;
    std::vector<Slot> services_;
    std::vector<Component*> live_;          // every attached component, in creation order
    std::vector<Component*> fixedList_;     // those that may have FixedUpdate, Update, LateUpdate
    std::vector<Component*> updateList_;
    std::vector<Component*> lateList_;
    std::vector<Component*> pendingStart_;  // attached, not started yet
    std::vector<Component*> startBatch_;    // the round of pendingStart_ being started (kept for its capacity)
    bool startable_ = false;                // something was attached or enabled since pendingStart_ was last walked
    std::unordered_set<const Component*> liveSet_;
    // Per slot of attached components, its generation; a slot's generation moves on when its
    // component is detached, and free slots are reused (as the renderer's handle pool does).
    std::vector<std::uint32_t> slotGenerations_;
    std::vector<std::uint32_t> freeSlots_;
    bool anyDetached_ = false;
    std::function<void(FramePhase)> phaseObserver_;
    InputScript script_;
    bool hasScript_ = false;
};

template <class T>
T& Engine::provide(std::unique_ptr<T> service) {
    T& ref = *service;
    Service* frame = nullptr;
    if constexpr (std::is_base_of_v<Service, T>) frame = &ref;
    services_.push_back({typeid(T), std::shared_ptr<void>(std::move(service)), frame});
    return ref;
}

template <class T>
T* Engine::find() const {
    for (const auto& s : services_)
        if (s.type == typeid(T)) return static_cast<T*>(s.object.get());
    return nullptr;
}

template <class T>
T& Engine::get() const {
    if (auto* t = find<T>()) return *t;
    throw ContentError(std::string("engine service missing: ") + typeid(T).name());
}

template <class F>
void Engine::guard(Component& c, const char* callback, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        reportError(c, callback, e.what());
    }
}

}  // namespace eng
