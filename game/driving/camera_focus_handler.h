// Glides the menu's camera rig (the parent of the menu's main camera) to one of its fixed
// viewpoints, chosen by the menu through targetIndex, every frame while the menu has it switched
// on: the position closes 3 x dt of the remaining way a frame, the rotation is taken at once
// (after the first 1/30 s of game time). The menu switches it on for the modification panels.
#pragma once

#include <vector>

#include "engine/core/component.h"

namespace game {

class CameraFocusHandler : public eng::Component {
public:
    // A viewpoint: the rig's world position (metres) and rotation (Euler degrees in data).
    struct Placement {
        eng::vec3 position{0.0f};
        eng::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        static void reflect(eng::RecordReflect<Placement>& r) {
            r.field("position", &Placement::position).field("rotation", &Placement::rotation);
        }
    };

    std::vector<Placement> targertPositions;  // the rig's viewpoints
    int targetIndex = 0;                      // the viewpoint to move to

    void Update() override { ChangeFocus(targetIndex); }
    // One frame's glide towards viewpoint `index`; an index beyond the list is a content error.
    void ChangeFocus(int index);

    static void reflect(eng::Reflect<CameraFocusHandler>& r) {
        r.field("targertPositions", &CameraFocusHandler::targertPositions)
            .field("targetIndex", &CameraFocusHandler::targetIndex)
            .method("ChangeFocus", &CameraFocusHandler::ChangeFocus);
    }
};

// The glide's factors: position 3 x dt (seconds of game time of the frame), rotation 30 x the
// game time since start; both clamped to [0, 1].
float focusPositionFactor(float dt);
float focusRotationFactor(double gameTime);

}  // namespace game
