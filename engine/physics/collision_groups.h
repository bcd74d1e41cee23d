// Collision groups of the physics world and what each group meets. Trigger volumes sit in the sensor
// group and only see moving bodies, so wheel rays and static geometry never meet them.
#pragma once

namespace eng::collision {

enum Group : int {
    kStatic = 1 << 0,     // colliders without a rigid body: the track, props
    kKinematic = 1 << 1,  // bodies moved by code: platforms, hurdles
    kDynamic = 1 << 2,    // bodies moved by physics
    kChassis = 1 << 3,    // vehicle bodies, dynamic or frozen; kept when made kinematic, so triggers still see them
    kSensor = 1 << 4,     // trigger volumes
};

constexpr int kSolid = kStatic | kKinematic | kDynamic | kChassis;

// The groups that objects of `group` collide with or detect.
constexpr int maskOf(int group) {
    switch (group) {
        case kStatic:
        case kKinematic: return kDynamic | kChassis;
        case kSensor: return kDynamic | kChassis;
        default: return kSolid | kSensor;
    }
}

}  // namespace eng::collision
