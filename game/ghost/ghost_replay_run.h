// The headless replay of a recorded run (--ghost FILE): opens the run's level with its car, drives
// the car by the run's recorded inputs step by step, and reports as one JSON line how far the fresh
// drive strayed from the recorded one at worst. The inputs are fed open-loop (no autopilot steering
// back to the line), so the figure shows how deterministic the simulation is: a few millimetres of
// quantisation when it is, growing without bound when it is not.
// The replay must run at the frame length of the recording: timed calls (the boost's end among
// them) are serviced once a frame, so another frame length moves them by a physics step or two and
// the drive goes elsewhere.
#pragma once

#include <string>

namespace eng {
class Engine;
}

namespace game {

class GhostReplayRun {
public:
    explicit GhostReplayRun(std::string path) : path_(std::move(path)) {}
    // Before the first scene: reads the file, picks its level and car. False (see refusal()) when
    // the file cannot be replayed.
    bool prepare(eng::Engine& engine);
    int level() const { return level_; }
    // After each frame; true once every recorded step was replayed, or the run was refused.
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
};

}  // namespace game
