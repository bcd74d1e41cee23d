// Handles to resources held by a Renderer: a slot index plus a generation, so that a handle kept
// after its resource was destroyed is detected instead of reaching another resource.
#pragma once

#include <cstdint>

namespace eng {

template <class Tag>
struct Handle {
    uint32_t index = 0;
    uint32_t generation = 0;  // 0 never names a live resource: a default handle is "none"

    bool valid() const { return generation != 0; }
    friend bool operator==(Handle, Handle) = default;
};

using MeshHandle = Handle<struct MeshTag>;
using TextureHandle = Handle<struct TextureTag>;
using RenderTargetHandle = Handle<struct RenderTargetTag>;  // none means the window's back buffer

}  // namespace eng
