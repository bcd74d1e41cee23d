/*
 * Binds each UI component type to the name that data uses for it; these strings must stay in step
 * with existing scenes and templates, as a renamed class is no longer found under its old name.
 */
#include "engine/ui/ui_components.h"

#include "engine/core/reflect.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/clip_animation.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_rect.h"

namespace eng {

void registerUiComponents(ClassRegistry& classes) {
    classes.add<Canvas>("Canvas");
    classes.add<UiRect>("UiRect");
    classes.add<Text>("Text");
    classes.add<Image>("Image");
    classes.add<Button>("Button");
    classes.add<Toggle>("Toggle");
    classes.add<Slider>("Slider");
    classes.add<Dropdown>("Dropdown");
    classes.add<Animation>("Animation");
}

}  // namespace eng
