// Plays the door clips of a prop or vehicle with doors on request: "DoorOpen" and "DoorClose" on
// the object's own Animation, each stopping the other (they share a layer). The scene's controls
// call OpenDoor and CloseDoor.
#pragma once

#include "engine/core/component.h"

namespace eng {
class Animation;
}

namespace game {

class doorhandler : public eng::Component {
public:
    eng::Animation* animator = nullptr;  // first frame: the object's own animation player

    void Start() override;
    void OpenDoor();
    void CloseDoor();

    static void reflect(eng::Reflect<doorhandler>& r) {
        r.method("OpenDoor", &doorhandler::OpenDoor).method("CloseDoor", &doorhandler::CloseDoor);
    }

private:
    eng::Animation& clips();
};

}  // namespace game
