// Registers the UI's component classes with the class table, so scenes and templates can use
// them by name: Canvas, UiRect, Text, Image, Button, Toggle, Slider, Dropdown, Animation.
#pragma once

namespace eng {

class ClassRegistry;

void registerUiComponents(ClassRegistry& classes);

}  // namespace eng
