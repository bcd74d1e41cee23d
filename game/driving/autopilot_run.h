// A level driven by the autopilot from its first frame to its outcome: puts the autopilot (see
// Driver) on the player's vehicle, watches for the finish (the complete panel's buttons become usable) or a
// failure (the continue offer), and reports the run as one JSON line.
#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "engine/core/component_handle.h"

namespace eng {
class Engine;
}

namespace game {

class GameplayHandler;
class PlayerExtraTaskHandler;

// Which autopilot drives (see Autopilot): the ideal one, the human one or the novice, both on keys.
enum class Driver { Ideal, Human, Novice };
const char* driverName(Driver driver);                    // "ideal", "human", "novice"
std::optional<Driver> driverNamed(const std::string& name);  // nothing for a name that is none of those

struct AutopilotOutcome {
    int level = 0;
    Driver driver = Driver::Ideal;
    bool finished = false;    // false: failed (a fall or the time ran out)
    float timeLeft = 0.0f;    // seconds
    int coins = 0;
    int stars = 0;            // the saved rating (0 when failed)
    double gameSeconds = 0.0; // game time from the level's first frame to the outcome
    double wallSeconds = 0.0; // wall time of the same stretch
    int cash = 0;             // the saved cash afterwards
    std::string json() const;
};

class AutopilotRun {
public:
    explicit AutopilotRun(int level, Driver driver = Driver::Ideal) : level_(level), driver_(driver) {}
    // After each frame; true once the outcome is known, or once the run is refused because what
    // was opened is no level, or a level without the path the autopilot follows.
    bool step(eng::Engine& engine);
    const std::optional<AutopilotOutcome>& outcome() const { return outcome_; }
    const std::string& refusal() const { return refusal_; }  // empty unless refused

private:
    std::string noPath() const;

    int level_;
    Driver driver_;
    eng::ComponentHandle<GameplayHandler> levelHandler_;  // found once, checked for life each frame
    eng::ComponentHandle<PlayerExtraTaskHandler> player_;
    bool attached_ = false;
    int steps_ = 0;
    std::string refusal_;
    double startGame_ = 0.0;
    std::chrono::steady_clock::time_point startWall_;
    std::optional<AutopilotOutcome> outcome_;
};

}  // namespace game
