// The headless replay of a recorded run (--ghost FILE): opens the run's level with its car, drives
// the car by the run's recorded inputs step by step, and reports as one JSON line how far the fresh
// drive strayed from the recorded one at worst. The inputs are fed open-loop (no autopilot steering
// back to the line), so the figure shows how deterministic the simulation is: a few millimetres of
// quantisation when it is, growing without bound when it is not.
// The drive goes by physics steps, so any frame length replays it; frames long enough to hold
// two steps or more (over 0.02 s of game time) give the once-a-frame airborne pull a step late.
// A drive that strays off the track fails the level, and once the continue offer has run out no
// step is simulated any more: the replay ends there, with fewer steps compared than recorded.
#pragma once

#include <string>

namespace eng {
class Engine;
}

namespace game {

class GhostReplayRun {
public:
    explicit GhostReplayRun(std::string path) : path_(std::move(path)) {}
    // Before the first scene: reads the file, checks its level against the `levelCount` levels and
    // its car against the vehicle templates, and picks them for the level scene. False (see
    // refusal(), which names the file and what in it is wrong) when it cannot be replayed. The
    // replay reads the saved store and writes nothing to it: the run's car is chosen in the store's
    // copy of this run only (the replay runs on a store opened read-only).
    bool prepare(eng::Engine& engine, int levelCount);
    int level() const { return level_; }
    // After each frame; true once every recorded step was replayed, the game stopped simulating
    // (kStalledFrames frames without a physics step) or the run was refused.
    bool step(eng::Engine& engine);
    const std::string& refusal() const { return refusal_; }
    std::string json() const;

private:
    std::string path_;
    std::string refusal_;
    int level_ = 0;
    int recorded_ = 0;     // samples in the file
    int compared_ = 0;
    double maxDistance_ = 0.0;
    int maxAtStep_ = 0;
    int frames_ = 0;
    double lastFixedTime_ = -1.0;  // seconds of game time simulated at the last frame
    int stalledFrames_ = 0;        // frames in a row without a physics step
    static constexpr int kStalledFrames = 500;
};

}  // namespace game
