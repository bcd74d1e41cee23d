/*
 * Sets up and watches the replay of one recorded run. The preparing call reads and checks the
 * file, then hands the level, the car and the run to the level scene through shared static values
 * and the saved store, so it has to come before that scene opens. The per-frame call copies the
 * racer's measurements until the drive ends, and the JSON line reports the last copy.
 */
#include "game/ghost/ghost_replay_run.h"

#include <cstdio>
#include <span>

#include "engine/core/engine.h"
#include "engine/platform/bounded_file.h"
#include "engine/platform/prefs_store.h"
#include "game/flow/saved_keys.h"
#include "game/ghost/ghost_racer.h"
#include "game/ghost/run_file.h"
#include "game/flow/flow_state.h"
#include "game/level/gameplay_handler.h"

namespace game {

bool GhostReplayRun::prepare(eng::Engine& engine, int levelCount) {
    const eng::BoundedRead read = eng::readBoundedFile(path_, kMaxRunFileBytes);
    if (!read.ok()) {
        refusal_ = "--ghost: cannot read " + path_ + ": " + read.problem;
        return false;
    }
    const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(read.bytes.data()), read.bytes.size());
    // No level, car or layout is demanded, because here the file itself decides which level and
    // car are opened.
    RunReadResult r = parseRun(bytes, std::nullopt, std::nullopt, std::nullopt);
    if (!r.run) {
        refusal_ = "--ghost: " + path_ + ": " + r.problem;
        return false;
    }
    // The file stores the level in 16 unsigned bits, so it cannot be negative and only the upper
    // end is checked. A count of 0 skips the check.
    if (levelCount > 0 && r.run->level >= levelCount) {
        refusal_ = "--ghost: " + path_ + ": level " + std::to_string(r.run->level) + " out of range (the levels are 0 to " +
                   std::to_string(levelCount - 1) + ")";
        return false;
    }
    if (const int cars = vehicleTemplateCount(engine.resources()); r.run->car >= cars) {
        refusal_ = "--ghost: " + path_ + ": car " + std::to_string(r.run->car) + " out of range (the cars are 0 to " +
                   std::to_string(cars - 1) + ")";
        return false;
    }
    auto& prefs = engine.get<eng::PrefsStore>();
    if (prefs.persistent()) {
        refusal_ = "--ghost: the saved store is open for writing; a replay must not change it";
        return false;
    }
    level_ = r.run->level;
    recorded_ = int(r.run->samples.size());
    FlowState::levelSelected = level_;
    prefs.setInt(selectedItemKey(0), r.run->car);
    // The move comes last because the level, sample count and car are read from the run above.
    GhostRacer::replayNext = std::move(r.run);
    return true;
}

bool GhostReplayRun::step(eng::Engine& engine) {
    if (!refusal_.empty()) return true;
    ++frames_;
    auto* racer = engine.scene().findObjectOfType<GhostRacer>();
    if (!racer || !racer->replaying()) {
        // The first frame may pass without a replaying racer; from the second on, its absence ends
        // the replay as refused.
        if (frames_ > 1) refusal_ = "--ghost: the level scene did not open with the run's level and car";
        return frames_ > 1;
    }
    const double simulated = engine.time().fixedTime;
    // Exact comparison is right here: without a physics step the clock value is unchanged. The
    // starting value of -1 keeps the first look from counting as a stall.
    stalledFrames_ = simulated == lastFixedTime_ ? stalledFrames_ + 1 : 0;
    lastFixedTime_ = simulated;
    const ReplayOutcome& o = racer->replayOutcome();
    compared_ = o.steps;
    maxDistance_ = o.maxDistance;
    maxAtStep_ = o.maxAtStep;
    return o.done || stalledFrames_ >= kStalledFrames;
}

std::string GhostReplayRun::json() const {
    char buf[256];
    std::snprintf(buf, sizeof buf, "{\"ghost\":\"%s\",\"level\":%d,\"recorded_steps\":%d,\"compared_steps\":%d,\"max_distance_m\":%.4f,\"at_step\":%d}",
                  path_.c_str(), level_, recorded_, compared_, maxDistance_, maxAtStep_);
    return buf;
}

}  // namespace game
