// A layer drawn over every canvas: something of the platform on the screen (house ads, the games
// services' screens and pop-ups) that the widgets know nothing about. Registered with the UiSystem,
// which owns it, by the code that ties the platform to the UI (engine/app). The UiSystem offers each
// pointer event and the back key to its overlays from the top layer down before the widgets, and
// draws them after the widgets from the bottom layer up.
#pragma once

#include "engine/core/math.h"

namespace eng {

class UiPainter;
struct PointerEvent;

class UiOverlay {
public:
    virtual ~UiOverlay() = default;

    // Something of it is on the screen now.
    virtual bool active() const = 0;
    // While active, it takes every press and key: nothing under it sees them.
    virtual bool modal() const = 0;
    // A press at `at` (screen pixels from the top left, on a `screen` of that many pixels) is its own.
    virtual bool takes(vec2 at, vec2 screen) const = 0;
    // A pointer event: true when it took it; `acted` set when it did something the player should
    // hear (the UI plays its click sound).
    virtual bool pointer(const PointerEvent& e, vec2 screen, bool& acted) = 0;
    // A press of it is under way: its release belongs to it too.
    virtual bool holdingPress() const = 0;
    // The back key of this frame: true when it took it; `acted` as for pointer.
    virtual bool back(bool& acted) = 0;
    virtual void draw(UiPainter& painter, vec2 screen) = 0;
};

}  // namespace eng
