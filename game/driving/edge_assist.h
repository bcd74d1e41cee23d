// The soft road edge of a teaching level: while the player's car has its wheels on the road and is
// about to run off an edge, a driving aid steers it back through the vehicle's own steering (the
// tyres do the work), so a new player's misjudged tap costs a wobble rather than the level. Part of
// the level's content, beside its centre line (TrackPath); acts each physics step.
#pragma once

#include "engine/core/component.h"
#include "engine/core/component_handle.h"
#include "game/driving/edge_assist_rules.h"

namespace game {

class PlayerExtraTaskHandler;
class TrackPath;

class EdgeAssist : public eng::Component {
public:
    float halfWidth = 5.0f;  // metres from the centre line to the road's edge
    float horizon = 1.5f;    // seconds before reaching the edge at which the aid begins
    float urgent = 0.4f;     // seconds before the edge at which it asks its most
    float maxShare = 1.0f;   // at most this share of the key lock
    float reach = 1.5f;      // metres above or below the centre line within which the car counts as on the road

    void Start() override;
    void FixedUpdate() override;

    static void reflect(eng::Reflect<EdgeAssist>& r) {
        r.field("halfWidth", &EdgeAssist::halfWidth)
            .field("horizon", &EdgeAssist::horizon)
            .field("urgent", &EdgeAssist::urgent)
            .field("maxShare", &EdgeAssist::maxShare)
            .field("reach", &EdgeAssist::reach);
    }

private:
    EdgeAssistDef def_;
    eng::ComponentHandle<TrackPath> path_;
    eng::ComponentHandle<PlayerExtraTaskHandler> player_;
    size_t segment_ = 0;  // where the car was last found along the centre line
    float aid_ = 0.0f;    // share of the key lock asked of the car now
    eng::vec3 lastAt_{0.0f};  // where the car was at the last step
};

}  // namespace game
