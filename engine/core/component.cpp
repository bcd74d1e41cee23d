/*
 * Passes a component's requests on to the engine, which it reaches through gameObject_, so that
 * pointer must be set before they are used. Timed calls and sequences are kept by the engine with
 * the component as their owner.
 */
#include "engine/core/component.h"

#include "engine/core/engine.h"

#include <cxxabi.h>

#include <cstdlib>

namespace eng {

Transform& Component::transform() const { return gameObject_->transform(); }
Scene& Component::scene() const { return gameObject_->scene(); }
Engine& Component::engine() const { return gameObject_->engine(); }

void Component::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    // The flag is set first because refreshEnabled reads it; on a hidden object the change runs no
    // callback.
    engine().refreshEnabled(*this);
}

bool Component::isActiveAndEnabled() const { return enabled_ && gameObject_->activeInHierarchy() && !destroyed_; }

std::string Component::className() const {
    if (classInfo_) return classInfo_->name;
    int status = 0;
    char* plain = abi::__cxa_demangle(typeid(*this).name(), nullptr, nullptr, &status);
    std::string name = status == 0 && plain ? plain : typeid(*this).name();
    // The demangled name is a malloc buffer that the caller frees; on failure it is null and the
    // raw type name serves.
    std::free(plain);
    return name;
}

void Component::invoke(std::string_view method, float delaySeconds) {
    engine().timedCalls().schedule(*this, {std::string(method), delaySeconds, 0.0f}, engine().time().time);
}

void Component::invokeRepeating(std::string_view method, float delaySeconds, float repeatSeconds) {
    // invoke() passes 0 for a call without repeats, so a repeating one must have an interval above
    // it.
    if (repeatSeconds <= 0.0f) throw ContentError("repeating call of " + std::string(method) + " needs a positive interval");
    engine().timedCalls().schedule(*this, {std::string(method), delaySeconds, repeatSeconds}, engine().time().time);
}

void Component::cancelInvoke(std::string_view method) { engine().timedCalls().cancel(*this, method); }
void Component::cancelInvoke() { engine().timedCalls().cancelAll(*this); }
bool Component::isInvoking(std::string_view method) const { return engine().timedCalls().pending(*this, method); }

void Component::startSequence(Sequence seq) { engine().sequences().start(*this, std::move(seq)); }
void Component::stopSequences() { engine().sequences().stopAll(*this); }

}  // namespace eng
