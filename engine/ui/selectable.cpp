/*
 * Runs scripted clicks and tells the UiSystem holding a widget's address when that widget is
 * disabled or destroyed.
 */
#include "engine/ui/selectable.h"

#include "engine/core/engine.h"
#include "engine/ui/ui_system.h"

namespace eng {

Selectable::~Selectable() {
    if (seenBy_) seenBy_->forget(*this);
}

void Selectable::click() {
    if (!usable()) return;
    // Stays in scope until activate() returns, so it spans the whole click.
    UiSystem::Press press(ui());
    activate();
}

void Selectable::OnDisable() {
    if (seenBy_) seenBy_->release(*this);
}

UiSystem* Selectable::ui() const { return engine().find<UiSystem>(); }

}  // namespace eng
