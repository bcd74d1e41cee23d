/*
 * Drives one running game frame by frame and records which components are attached, awake, enabled
 * and started. Attaching enters a component in the slot table, the three callback lists and the
 * list awaiting Start; refreshEnabled and startPending later set the flags that the walks in
 * runFrame test before each call. Detaching only marks it, so its pointer stays in the lists until
 * purgeDetached, which must come before the memory is freed. Callbacks made here go through guard,
 * so one that throws a standard exception is logged and the frame continues.
 */
#include "engine/core/engine.h"

#include <algorithm>

#include "engine/core/resources.h"
#include "engine/core/scene_manager.h"

namespace eng {

// The scene, scene manager and resources receive an engine still being built: the component lists
// and slot table are constructed after them, so their constructors must not attach components.
Engine::Engine(EngineDef def)
    : def_(std::move(def)),
      sequences_(time_, log_),
      scene_(std::make_unique<Scene>(*this)),
      scenes_(std::make_unique<SceneManager>(*this)),
      resources_(std::make_unique<Resources>(*this)) {
    log_.setEchoToStderr(def_.echoLog);
}

// Services go one by one from the back, so each can still use those provided before it while it is
// being destroyed.
Engine::~Engine() {
    // Objects go first: their components' OnDisable/OnDestroy may still use the services.
    scene_.reset();
    sequences_.clear();
    timedCalls_.clear();
    while (!services_.empty()) services_.pop_back();
}

void Engine::reportError(Component& c, const char* callback, const char* what) {
    log_.error(c.gameObject().path() + " " + c.className() + "." + callback + ": " + what);
}

void Engine::attach(Component& c, bool awake) {
    live_.push_back(&c);
    liveSet_.insert(&c);
    // If slot 3 is at generation 1, detaching raises it to 2; the next component there gets {3,
    // 2}, and a handle holding {3, 1} no longer matches.
    if (freeSlots_.empty()) {
        c.id_ = {static_cast<std::uint32_t>(slotGenerations_.size()), 1};
        slotGenerations_.push_back(1);
    } else {
        c.id_ = {freeSlots_.back(), slotGenerations_[freeSlots_.back()]};
        freeSlots_.pop_back();
    }
    fixedList_.push_back(&c);
    updateList_.push_back(&c);
    lateList_.push_back(&c);
    pendingStart_.push_back(&c);
    startable_ = true;
    // Without `awake` the component is listed but gets no callbacks until wake() is called, since
    // refreshEnabled requires awoken_.
    if (awake) wake(c);
}

void Engine::wake(Component& c) {
    if (c.awoken_) return;
    // Set before Awake runs, so a nested wake returns at once; it stays set even if Awake throws.
    c.awoken_ = true;
    guard(c, "Awake", [&] { c.Awake(); });
    refreshEnabled(c);
}

void Engine::refreshEnabled(Component& c) {
    const bool want = c.awoken_ && !c.destroyed_ && c.enabled_ && c.gameObject_->activeInHierarchy();
    if (want == c.enabledCalled_) return;
    // Recorded before the callback, so a callback that leads back here with nothing changed is not
    // run twice.
    c.enabledCalled_ = want;
    if (want) {
        startable_ = true;
        guard(c, "OnEnable", [&] { c.OnEnable(); });
    } else {
        // Hiding the object stops the sequences; switching off the component alone leaves them
        // running.
        if (!c.gameObject_->activeInHierarchy()) sequences_.stopAll(c);
        guard(c, "OnDisable", [&] { c.OnDisable(); });
    }
}

// OnDisable and OnDestroy run while the component still counts as live, so handles to it resolve
// inside them. Timed calls and sequences are cancelled afterwards, which also removes those
// started by these two callbacks.
void Engine::detach(Component& c) {
    if (c.destroyed_) return;
    if (c.enabledCalled_) {
        c.enabledCalled_ = false;
        guard(c, "OnDisable", [&] { c.OnDisable(); });
    }
    if (c.awoken_) guard(c, "OnDestroy", [&] { c.OnDestroy(); });
    c.destroyed_ = true;
    liveSet_.erase(&c);
    if (c.id_.generation != 0) {
        std::uint32_t& generation = slotGenerations_[c.id_.slot];
        if (++generation == 0) generation = 1;  // 0 names nothing
        freeSlots_.push_back(c.id_.slot);
    }
    timedCalls_.cancelAll(c);
    sequences_.stopAll(c);
    anyDetached_ = true;
}

// Reads destroyed_ through the stored pointers, so the components must still exist. Erasing shifts
// the lists, so this must not run during forEachActive, which walks by a count fixed at its start.
void Engine::purgeDetached() {
    if (!anyDetached_) return;
    anyDetached_ = false;
    const auto gone = [](Component* c) { return c->destroyed_; };
    std::erase_if(live_, gone);
    std::erase_if(fixedList_, gone);
    std::erase_if(updateList_, gone);
    std::erase_if(lateList_, gone);
    std::erase_if(pendingStart_, [](Component* c) { return c->destroyed_; });
}

void Engine::invokeMethod(Component& c, const MethodInfo& m, const MethodArg& arg) {
    guard(c, m.name.c_str(), [&] { m.call(c, arg); });
}

// An empty class name matches every registered class, and the first component with the method
// takes the call. True means the method was found, even if it threw.
bool Engine::invokeByName(GameObject& go, std::string_view className, std::string_view method, const MethodArg& arg) {
    for (auto& c : go.components()) {
        const ClassInfo* info = c->classInfo();
        if (!info || (!className.empty() && info->name != className)) continue;
        if (const MethodInfo* m = info->findMethod(method)) {
            invokeMethod(*c, *m, arg);
            return true;
        }
    }
    log_.error(go.path() + ": no component " + std::string(className) + " with an invocable method '" + std::string(method) + "'");
    return false;
}

void Engine::startPending() {
    // Components of hidden objects wait here for many frames; the list is walked again only after
    // something was attached or enabled, the only ways a waiting component becomes startable.
    // Starts may create objects; those start in this same phase, before their first Update.
    for (int round = 0; round < 8 && startable_; ++round) {
        // Cleared first, so that an attach or enable during a Start sets it again and brings
        // another round. Whatever remains after eight rounds waits for the next frame.
        startable_ = false;
        startBatch_.clear();
        startBatch_.swap(pendingStart_);
        for (Component* c : startBatch_) {
            if (c->destroyed_ || c->started_) continue;
            if (!c->enabledCalled_) {
                pendingStart_.push_back(c);
                continue;
            }
            // Set before the call, so a Start that throws is not tried again.
            c->started_ = true;
            guard(*c, "Start", [&] { c->Start(); });
        }
    }
    startBatch_.clear();
}

template <class Fn>
void Engine::forEachActive(std::vector<Component*>& list, unsigned callback, Fn&& fn) {
    // Components attached during the walk land beyond `n` and are not visited in this pass;
    // indexing stays valid if the vector reallocates.
    const size_t n = list.size();
    bool dropped = false;
    for (size_t i = 0; i < n; ++i) {
        Component* c = list[i];
        if (c->started_ && c->enabledCalled_) fn(*c);
        // Checked after the call, because the base version clears its own bit when run: for
        // Update, 7 becomes 5. An override must not call the base version, or it leaves the list
        // too.
        dropped |= !(c->callbacks_ & callback);
    }
    // Components whose class has no such callback leave the list for good.
    if (dropped) std::erase_if(list, [callback](Component* c) { return !(c->callbacks_ & callback); });
}

void Engine::deliverClicks(const std::vector<std::string>& paths) {
    for (const auto& path : paths) {
        GameObject* go = scene_->findPath(path);
        if (!go) {
            log_.error("input script: no object at '" + path + "'");
            continue;
        }
        if (!go->activeInHierarchy()) {
            log_.warning("input script: '" + path + "' is hidden; the click does nothing");
            continue;
        }
        bool clicked = false;
        for (auto& c : go->components())
            if (auto* clickable = dynamic_cast<Clickable*>(c.get())) {
                guard(*c, "click", [&] { clickable->click(); });
                clicked = true;
            }
        if (!clicked) log_.error("input script: '" + path + "' has nothing to click");
    }
}

void Engine::feedScriptKeys(double until) {
    script_.feedKeys(input_, time_.frameCount, until);
    input_.applyQueuedKeys();
}

void Engine::runFrame(float realSeconds) {
    time_.unscaledDeltaTime = std::clamp(realSeconds, 0.0f, Time::kMaxDeltaTime);
    // Suspending stops game time and with it the physics steps, while unscaled time runs on.
    time_.deltaTime = time_.suspended ? 0.0f : time_.unscaledDeltaTime * time_.timeScale;
    time_.unscaledTime += time_.unscaledDeltaTime;
    time_.time += time_.deltaTime;
    ++time_.frameCount;

    phase(FramePhase::Input);
    // A timed key waits for the physics step it falls in; the first step of the frame (if any)
    // ends at fixedTime + one step.
    if (hasScript_) script_.feed(input_, time_.frameCount, time_.time, std::min(time_.time, time_.fixedTime + Time::kFixedDeltaTime));
    const auto clicks = input_.beginFrame();
    for (auto& s : services_)
        if (s.frame) s.frame->beginFrame();
    deliverClicks(clicks);

    phase(FramePhase::Start);
    startPending();

    phase(FramePhase::Physics);
    time_.fixedAccumulator += time_.deltaTime;
    int steps = 0;
    // If the step were 0.02, an accumulated 0.05 would give two steps and carry 0.01 over. The
    // small tolerance keeps float rounding from delaying a step that is due.
    while (time_.fixedAccumulator >= Time::kFixedDeltaTime - 1e-6f) {
        if (++steps > Time::kMaxStepsPerFrame) {
            // Drops the backlog, so a slow frame does not burden the next ones; fixedTime then
            // falls behind time.
            time_.fixedAccumulator = 0.0f;
            break;
        }
        // The first step's keys were already fed in the input phase.
        if (hasScript_ && steps > 1) feedScriptKeys(time_.fixedTime + Time::kFixedDeltaTime);
        time_.fixedAccumulator -= Time::kFixedDeltaTime;
        // Advanced before the callbacks, so FixedUpdate sees the time at which its step ends.
        time_.fixedTime += Time::kFixedDeltaTime;
        forEachActive(fixedList_, Component::kFixedUpdate, [&](Component& c) { guard(c, "FixedUpdate", [&] { c.FixedUpdate(); }); });
        for (auto& s : services_)
            if (s.frame) s.frame->fixedStep(Time::kFixedDeltaTime);
    }

    // The cut-off leaves `steps` one too high: with a limit of 5 it would read 6 after 5 steps.
    time_.steppedDeltaTime = static_cast<float>(std::min(steps, Time::kMaxStepsPerFrame)) * Time::kFixedDeltaTime;
    // Keys timed within the rest of the frame's game time: the next step ends after them.
    if (hasScript_) feedScriptKeys(time_.time);

    phase(FramePhase::Update);
    forEachActive(updateList_, Component::kUpdate, [&](Component& c) { guard(c, "Update", [&] { c.Update(); }); });

    phase(FramePhase::Deferred);
    sequences_.resume();
    // A timed call falls due whatever its object shows: a screen that hid itself early still gets
    // the call that ends it. Only a destroyed component's calls are gone (detach cancels them).
    timedCalls_.service(time_.time, [&](Component& c, const MethodInfo& m) {
        if (!c.destroyed_) invokeMethod(c, m);
    });

    phase(FramePhase::Late);
    forEachActive(lateList_, Component::kLateUpdate, [&](Component& c) { guard(c, "LateUpdate", [&] { c.LateUpdate(); }); });

    phase(FramePhase::EndFrame);
    // No walk of the component lists is running at this point, so deletion cannot pull a component
    // from under one.
    scene_->deleteDestroyed();
    scenes_->endOfFrame();
    for (auto& s : services_)
        if (s.frame) s.frame->endFrame();

    phase(FramePhase::Render);
    for (auto& s : services_)
        if (s.frame) s.frame->render();
}

}  // namespace eng
