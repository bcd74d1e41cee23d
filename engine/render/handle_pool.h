// A slot array addressed by generation-checked handles; owned by the renderer that hands the
// handles out. Slots are reused through a free list, each reuse bumping the generation.
#pragma once

#include "engine/render/render_handles.h"

#include <optional>
#include <utility>
#include <vector>

namespace eng {

template <class T, class Tag>
class HandlePool {
public:
    using HandleType = Handle<Tag>;

    HandleType add(T value) {
        uint32_t index;
        if (!free_.empty()) {
            index = free_.back();
            free_.pop_back();
        } else {
            index = static_cast<uint32_t>(slots_.size());
            slots_.push_back({});
        }
        Slot& s = slots_[index];
        s.value = std::move(value);
        s.alive = true;
        return {index, s.generation};
    }

    // Null for a default, destroyed or foreign handle.
    T* get(HandleType h) {
        if (h.index >= slots_.size()) return nullptr;
        Slot& s = slots_[h.index];
        return (s.alive && s.generation == h.generation) ? &s.value : nullptr;
    }
    const T* get(HandleType h) const { return const_cast<HandlePool*>(this)->get(h); }

    // Takes the value out; empty when the handle names nothing alive.
    std::optional<T> remove(HandleType h) {
        if (!get(h)) return std::nullopt;
        Slot& s = slots_[h.index];
        std::optional<T> out(std::move(s.value));
        s.value = T{};
        s.alive = false;
        if (++s.generation == 0) s.generation = 1;
        free_.push_back(h.index);
        return out;
    }

    template <class F>
    void forEach(F&& f) {
        for (Slot& s : slots_)
            if (s.alive) f(s.value);
    }

    size_t size() const { return slots_.size() - free_.size(); }

private:
    struct Slot {
        T value{};
        uint32_t generation = 1;
        bool alive = false;
    };
    std::vector<Slot> slots_;
    std::vector<uint32_t> free_;
};

}  // namespace eng
