/*
 * Records the player's run step by step, moves a see-through copy of the car along the best run,
 * and times the checkpoints. Start picks the reference run, handed over in replayNext or loaded
 * from file, and builds the ghost from it. FixedUpdate advances the step counter that samples,
 * splits and ghost share, and Update draws the ghost between two steps. finishRun closes the run
 * and saves it when it is faster. In a replay the recorded inputs drive the car instead, and its
 * distance from the recorded positions is measured.
 */
#include "game/ghost/ghost_racer.h"

#include "engine/core/engine.h"
#include "engine/platform/prefs_store.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/vehicle/vehicle_controller.h"
#include "game/driving/player_extra_task_handler.h"
#include "game/driving/track_path.h"
#include "game/flow/saved_keys.h"
#include "game/ghost/run_file.h"
#include "game/ghost/split_rules.h"
#include "game/level/gameplay_handler.h"
#include "game/flow/flow_state.h"

namespace game {

// Being static, it outlives a scene load: the next Start takes the run and empties this, so it is
// replayed once.
std::optional<RunRecord> GhostRacer::replayNext;

namespace {
constexpr float kGhostAlpha = 0.38f;
const eng::Color kGhostTint{0.55f, 0.8f, 1.0f, 1.0f};

// The ghost's copy of one object: its renderers see-through and shadowless, nothing else.
void copyLooks(const eng::GameObject& from, eng::GameObject& to) {
    if (const auto* mr = from.getComponent<eng::MeshRenderer>()) {
        auto& copy = to.addComponent<eng::MeshRenderer>();
        copy.mesh = mr->mesh;
        copy.castShadows = false;
        std::vector<eng::MaterialDesc> materials = mr->materials();
        for (auto& m : materials) {
            // Each colour channel is the mean of the car's and the tint's: a red of 1.0 becomes
            // 0.775. Alpha is replaced, not mixed.
            m.color = {0.5f * (m.color.r + kGhostTint.r), 0.5f * (m.color.g + kGhostTint.g), 0.5f * (m.color.b + kGhostTint.b),
                       kGhostAlpha};
            m.emissive = {0.05f, 0.12f, 0.2f, 1.0f};
        }
        copy.setMaterials(std::move(materials));
    }
}

bool hasLooks(const eng::GameObject& go) {
    std::vector<eng::MeshRenderer*> found;
    go.getComponentsInChildren(found);
    return !found.empty();
}

void copyTree(eng::Scene& scene, const eng::GameObject& from, eng::GameObject& to) {
    for (const eng::GameObject* child : from.children()) {
        // Branches that are switched off or draw nothing are left out, which keeps the ghost to
        // the parts in use when it is built.
        if (!child->activeInHierarchy() || !hasLooks(*child)) continue;
        // The name is kept because buildGhost finds the wheels by it.
        eng::GameObject& c = scene.createObject(child->name(), &to);
        c.transform().setLocalPosition(child->transform().localPosition());
        c.transform().setLocalRotation(child->transform().localRotation());
        c.transform().setLocalScale(child->transform().localScale());
        copyLooks(*child, c);
        copyTree(scene, *child, c);
    }
}
}  // namespace

void GhostRacer::reflect(eng::Reflect<GhostRacer>& r) {
    r.field("splitPanel", &GhostRacer::splitPanel)
        .field("splitTimeText", &GhostRacer::splitTimeText)
        .field("splitDeltaText", &GhostRacer::splitDeltaText)
        .field("runTimeText", &GhostRacer::runTimeText)
        .field("newBestText", &GhostRacer::newBestText)
        .field("ghostToggle", &GhostRacer::ghostToggle)
        .method("GhostToggle", &GhostRacer::GhostToggle);
}

void GhostRacer::Start() {
    level_ = gameObject().getComponent<GameplayHandler>();
    player_ = scene().findObjectOfType<PlayerExtraTaskHandler>();
    if (!level_ || !player_) throw eng::ContentError("the ghost racer needs the level controller on its object and a player car");
    vehicle_ = player_->gameObject().getComponent<eng::VehicleController>();
    path_ = scene().findObjectOfType<TrackPath>();
    run_.level = FlowState::levelSelected;
    run_.car = level_->selectedVehicle();
    if (path_) {
        run_.layout = layoutHash(path_->points);
        checkpoints_ = checkpointPoints(path_->points);
    }
    if (splitPanel) splitPanel->setActive(false);
    if (newBestText) newBestText->setActive(false);
    const bool ghostOn = engine().get<eng::PrefsStore>().getInt(kGhostOn, 1) != 0;
    // Set without notifying, so that showing the saved choice does not run GhostToggle and write
    // it back.
    if (ghostToggle) ghostToggle->setIsOnWithoutNotify(ghostOn);
    // A run to replay takes precedence over the saved best. In a replay, or without a data
    // directory, bestPath_ stays empty, and finishRun then writes no file.
    if (replayNext) {
        replay_ = true;
        best_ = std::move(replayNext);
        // Moving from an optional leaves it engaged, so without the reset the next level would
        // start a replay too.
        replayNext.reset();
        // The first step's input must be in place before any FixedUpdate of the car reads it.
        if (vehicle_ && !best_->samples.empty()) vehicle_->setInputOverride(best_->sample(0).input);
    } else if (!engine().def().dataDir.empty()) {
        bestPath_ = bestRunPath(engine().def().dataDir, run_.level, run_.car);
        best_ = loadRunFile(bestPath_, run_.level, run_.car, run_.layout, engine().log());
    }
    if (best_ && !best_->samples.empty()) {
        buildGhost();
        ghost_->setActive(ghostOn || replay_);
    }
}

void GhostRacer::buildGhost() {
    ghost_ = &scene().createObject("Ghost");
    copyTree(scene(), player_->gameObject(), *ghost_);
    if (!vehicle_) return;
    // A sample holds the spin of four wheels, so further wheels get no entry here.
    for (size_t i = 0; i < vehicle_->wheels.size() && i < 4; ++i) {
        eng::GameObject* w = ghost_->findChild(vehicle_->wheels[i].visual);
        if (!w) continue;
        const eng::WheelDef& def = vehicle_->wheels[i];
        // The rest place is the mount lowered by the suspension's rest length: height 0.5 with 0.3
        // gives 0.2. The index is stored because a skipped wheel shifts the places in this list.
        ghostWheels_.push_back({w, def.position - eng::vec3(0.0f, def.suspensionRestLength, 0.0f), w->transform().localRotation(),
                                def.steer, int(i)});
    }
    placeGhost(best_->sample(0));
}

bool GhostRacer::frozen() const {
    // The continue offer stops the run: the car is held, and the ghost waits with it.
    return finished_ || (level_->watchVideoPanel && level_->watchVideoPanel->activeInHierarchy());
}

void GhostRacer::FixedUpdate() {
    // Frozen steps are not counted, so run times measure driven steps, and the ghost resumes where
    // it stopped.
    if (!vehicle_ || frozen()) return;
    const eng::Transform& t = vehicle_->transform();
    if (replay_) {
        const auto& rec = best_->samples;
        if (size_t(steps_) < rec.size()) {
            const double d = glm::distance(t.position(), dequantise(rec[size_t(steps_)]).position);
            if (d > outcome_.maxDistance) {
                outcome_.maxDistance = d;
                outcome_.maxAtStep = steps_;
            }
            outcome_.steps = steps_ + 1;
        }
        // Whichever of the car and this runs first in a step, the car's next step reads this input.
        if (size_t(steps_ + 1) < rec.size()) vehicle_->setInputOverride(dequantise(rec[size_t(steps_ + 1)]).input);
        else outcome_.done = true;
    } else {
        RunSample s;
        s.position = t.position();
        s.rotation = t.rotation();
        s.steerDeg = vehicle_->steerAngle();
        for (int i = 0; i < 4; ++i) s.spin[size_t(i)] = vehicle_->wheelSpin(i);
        s.boost = player_->boostParticle && player_->boostParticle->activeSelf();
        s.input = vehicle_->lastInput();
        run_.add(s);
    }
    // Raised after the sample is stored: sample 0 belongs to the first step, and a checkpoint
    // passed in that step is timed as 1.
    ++steps_;
    // The ghost halts at the best run's finish or last sample, whichever comes first: finish step
    // 500 with 480 samples holds it at 479.
    if (best_ && !best_->samples.empty())
        ghostStep_ = std::min(steps_, std::max(0, std::min(best_->finishStep, int(best_->samples.size()) - 1)));
    passCheckpoints(t.position());
}

void GhostRacer::passCheckpoints(eng::vec3 carPosition) {
    if (!path_ || path_->points.empty()) return;
    pathIndex_ = path_->nearest(carPosition, pathIndex_);
    // nextCheckpoint_ only rises, so driving back over a checkpoint does not time it again. If the
    // index jumps from 9 to 21 past checkpoints at 10 and 20, both get the same step and the panel
    // shows the second.
    while (nextCheckpoint_ < checkpoints_.size() && pathIndex_ >= checkpoints_[nextCheckpoint_]) {
        const size_t k = nextCheckpoint_++;
        run_.splitSteps.push_back(steps_);
        std::optional<int> bestSplit;
        // The best run may hold fewer splits; then there is nothing to compare with.
        if (best_ && k < best_->splitSteps.size()) bestSplit = best_->splitSteps[k];
        const SplitView v = splitView(steps_, bestSplit);
        if (splitTimeText) splitTimeText->setText(v.time);
        if (splitDeltaText) {
            splitDeltaText->setText(v.delta);
            splitDeltaText->color = eng::UiColor::theme(v.state == SplitState::Behind ? "danger" : "success");
        }
        if (splitPanel) splitPanel->setActive(true);
        splitShownFor_ = kSplitShowSeconds;
    }
}

void GhostRacer::Update() {
    if (splitShownFor_ > 0.0f) {
        splitShownFor_ -= engine().time().deltaTime;
        if (splitShownFor_ <= 0.0f && splitPanel) splitPanel->setActive(false);
    }
    // FixedUpdate advances ghostStep_ even while the ghost is hidden, so switching it on again
    // puts it at the current step.
    if (!ghost_ || !ghost_->activeSelf()) return;
    // Drawn between the last two steps, as the car is, so the two move alike at any frame rate.
    const int last = int(best_->samples.size()) - 1;
    const int to = std::min(ghostStep_, last);
    const int from = std::max(0, std::min(steps_ - 1, to));
    // With steps_ and ghostStep_ at 10 and half a step accumulated, the ghost stands halfway
    // between samples 9 and 10. Once it has halted, from equals to and it rests on that sample.
    const float a = frozen() || to == from ? 1.0f : engine().time().fixedAccumulator / eng::Time::kFixedDeltaTime;
    RunSample s0 = best_->sample(size_t(from));
    const RunSample s1 = best_->sample(size_t(to));
    s0.position = glm::mix(s0.position, s1.position, a);
    s0.rotation = glm::slerp(s0.rotation, s1.rotation, a);
    s0.steerDeg = glm::mix(s0.steerDeg, s1.steerDeg, a);
    for (size_t i = 0; i < 4; ++i) s0.spin[i] = glm::mix(s0.spin[i], s1.spin[i], a);
    placeGhost(s0);
}

void GhostRacer::placeGhost(const RunSample& s) {
    ghost_->transform().setPositionAndRotation(s.position, s.rotation);
    for (const GhostWheel& w : ghostWheels_) {
        // Applied from right to left: spin about X, then steering about Y, so the axle swings with
        // the steering. Steering is recorded in degrees and converted; spin is used directly as
        // radians.
        const eng::quat turn = glm::angleAxis(w.steer ? glm::radians(s.steerDeg) : 0.0f, eng::vec3(0, 1, 0)) *
                               glm::angleAxis(s.spin[size_t(w.index)], eng::vec3(1, 0, 0));
        w.object->transform().setLocalPosition(w.rest);
        w.object->transform().setLocalRotation(turn * w.restRotation);
    }
}

void GhostRacer::finishRun() {
    if (finished_ || replay_) return;
    finished_ = true;
    run_.finishStep = steps_;
    const std::optional<float> before = best_ ? std::optional<float>(best_->seconds()) : std::nullopt;
    // Strictly fewer steps are needed: 3000 against a best of 3000 is no new best. Without a best
    // any run counts.
    const bool fastest = !best_ || run_.finishStep < best_->finishStep;
    // A run longer than any file may hold (hours of continues) is timed but not kept.
    if (fastest && !bestPath_.empty() && run_.samples.size() <= kMaxRunSamples) {
        savedAsBest_ = keepIfFaster(bestPath_, run_, run_.layout, engine().log());
        if (savedAsBest_) engine().log().info("best run kept: " + bestPath_ + " (" + raceTime(run_.seconds()) + ")");
    }
    if (runTimeText)
        runTimeText->setText("Time " + raceTime(run_.seconds()) + (before ? "   Best " + raceTime(*before) : std::string()));
    if (newBestText) newBestText->setActive(fastest);
}

void GhostRacer::GhostToggle(int on) {
    engine().get<eng::PrefsStore>().setInt(kGhostOn, on != 0 ? 1 : 0);
    // A replay keeps its ghost whatever the toggle says; the choice is still saved for later runs.
    if (ghost_) ghost_->setActive(on != 0 || replay_);
}

}  // namespace game
