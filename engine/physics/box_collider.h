// A box collider: `size` metres along the object's axes, scaled with it, around `center`.
#pragma once

#include "engine/physics/collider.h"

namespace eng {

class BoxCollider : public Collider {
public:
    vec3 size() const { return size_; }
    void setSize(vec3 metres);

    ColliderShape makeShape(vec3 scale, const PhysicsWorld& world, bool convexOnly) const override;
    static void reflect(Reflect<BoxCollider>& r);

private:
    vec3 size_{1.0f};
};

}  // namespace eng
