// Bakes a scenery tile's place in the lightmap atlas into its mesh, once, on its first frame: the
// secondary coordinates of the tile's own copy of its mesh are rewritten to point into the atlas
// region its renderer's lightmap scale and offset give. The mesh shared with other renderers, the
// scale and offset and the primary coordinates are left as they are. Sits on the tile's object.
#pragma once

#include "engine/core/component.h"

namespace game {

class TileBaker : public eng::Component {
public:
    void Start() override;
    static void reflect(eng::Reflect<TileBaker>&) {}
};

}  // namespace game
