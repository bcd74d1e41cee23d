// A reference to a component that is kept across frames. It holds the pointer together with the
// slot and generation the engine attached the component under; destroying the component gives
// its slot a new generation, so the handle reads dead from then on, even when a later component
// is built at the same address. Resolve it with Engine::live every time it is used.
#pragma once

#include <cstdint>

namespace eng {

class Engine;

// One attachment of a component: a slot of the engine's table and that slot's generation at the
// time. Generation 0 names nothing (a component never attached, or an empty handle).
struct ComponentId {
    std::uint32_t slot = 0;
    std::uint32_t generation = 0;
};

template <class T>
class ComponentHandle {
public:
    ComponentHandle() = default;
    // From a pointer valid now (found this frame, or `this`); null gives the empty handle.
    ComponentHandle(T* component) : component_(component), id_(component ? component->componentId() : ComponentId{}) {}

    bool empty() const { return component_ == nullptr; }
    void reset() { *this = ComponentHandle(); }
    ComponentId id() const { return id_; }

private:
    friend class Engine;
    T* component_ = nullptr;
    ComponentId id_;
};

}  // namespace eng
