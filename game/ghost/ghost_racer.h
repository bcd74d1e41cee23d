// Racing against the best run in the level scene: records the player's car at every physics step,
// drives the best finished run of this level and car along as a translucent copy that touches
// nothing, shows split times at the centre line's checkpoints against the best run's, and keeps a
// faster finish as the new best (run_file.h). Sits on the level controller's object; the level
// controller tells it of the finish. Everything follows physics steps, so the ghost keeps in step
// with game time: it waits while paused, while the continue offer is up and at time scale 0.
//
// Headless replay: a run put in replayNext before the level scene opens drives the car by that
// run's recorded inputs instead of recording, and measures how far the fresh drive strays from it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "game/ghost/run_record.h"

namespace eng {
class GameObject;
class Text;
class Toggle;
class VehicleController;
}  // namespace eng

namespace game {

class GameplayHandler;
class PlayerExtraTaskHandler;
class TrackPath;

struct ReplayOutcome {
    int steps = 0;              // physics steps compared
    double maxDistance = 0.0;   // metres, largest gap between the fresh drive and the recording
    int maxAtStep = 0;
    bool done = false;          // every recorded step was compared
};

class GhostRacer : public eng::Component {
public:
    eng::GameObject* splitPanel = nullptr;  // shown kSplitShowSeconds after a checkpoint
    eng::Text* splitTimeText = nullptr;
    eng::Text* splitDeltaText = nullptr;    // green ahead, red behind, empty without a best run
    eng::Text* runTimeText = nullptr;       // the complete panel: the time used against the best
    eng::GameObject* newBestText = nullptr; // the complete panel: shown for a new best
    eng::Toggle* ghostToggle = nullptr;     // the pause panel's switch (optional)

    static std::optional<RunRecord> replayNext;  // consumed by the next level scene (headless replay)

    void Start() override;
    void FixedUpdate() override;
    void Update() override;

    // The car crossed the finish: the run ends here, is kept when it is the fastest, and the
    // complete panel gets its times.
    void finishRun();
    void GhostToggle(int on);  // the switch's binding: 1 shows the ghost, 0 hides it; saved

    const RunRecord& recording() const { return run_; }
    const std::optional<RunRecord>& best() const { return best_; }
    int ghostStep() const { return ghostStep_; }           // sample the ghost shows now
    eng::GameObject* ghost() const { return ghost_; }       // none without a best run
    bool replaying() const { return replay_; }
    const ReplayOutcome& replayOutcome() const { return outcome_; }
    bool finished() const { return finished_; }
    bool savedAsBest() const { return savedAsBest_; }

    static void reflect(eng::Reflect<GhostRacer>& r);

private:
    bool frozen() const;
    void buildGhost();
    void placeGhost(const RunSample& s);
    void passCheckpoints(eng::vec3 carPosition);

    struct GhostWheel {
        eng::GameObject* object = nullptr;
        eng::vec3 rest{0.0f};           // local position
        eng::quat restRotation{1.0f, 0.0f, 0.0f, 0.0f};
        bool steer = false;
        int index = 0;
    };

    GameplayHandler* level_ = nullptr;
    PlayerExtraTaskHandler* player_ = nullptr;
    eng::VehicleController* vehicle_ = nullptr;
    TrackPath* path_ = nullptr;
    std::vector<size_t> checkpoints_;
    size_t pathIndex_ = 0;
    size_t nextCheckpoint_ = 0;
    std::string bestPath_;          // empty: no data folder, nothing kept
    RunRecord run_;
    std::optional<RunRecord> best_;
    eng::GameObject* ghost_ = nullptr;
    std::vector<GhostWheel> ghostWheels_;
    int steps_ = 0;                 // physics steps recorded (or replayed) so far
    int ghostStep_ = 0;
    float splitShownFor_ = 0.0f;    // seconds of game time the split stays up
    bool replay_ = false;
    bool finished_ = false;
    bool savedAsBest_ = false;
    ReplayOutcome outcome_;
};

}  // namespace game
