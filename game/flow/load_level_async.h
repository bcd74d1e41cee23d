// The loading panel: when first shown it loads scene levelNo asynchronously and fills its bar
// with the load's progress (progress / 0.9, in percent).
#pragma once

#include "engine/core/component.h"

namespace eng {
class Slider;
}

namespace game {

class LoadLevelAsync : public eng::Component {
public:
    eng::Slider* loadingSlider = nullptr;  // range 0 to 100
    int levelNo = 1;                       // scene to load

    void Start() override;

    static void reflect(eng::Reflect<LoadLevelAsync>& r);

private:
    eng::Sequence Load();
};

// The bar's value for a load progress of 0 to 1: min(1, progress / 0.9) × 100.
float loadingBarValue(float progress);

}  // namespace game
