// Tarvolt: registers the game's components and hands over to the engine's main loop.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <memory>
#include <string>

#include "engine/app/application.h"
#include "game/driving/autopilot_run.h"
#include "engine/core/engine.h"
#include "engine/core/json_file.h"
#include "game/game_classes.h"
#include "game/ghost/ghost_replay_run.h"
#include "game/level/gameplay_handler.h"
#include "game/menu/ui_handler.h"

namespace {
// Index of scenes/level.json in buildList below; reordering that list means changing this too.
constexpr int kLevelScene = 2;
}

int main(int argc, char** argv) {
    int level = -1;
    std::string autopilot;  // "" none, "ideal", "human" or "novice"
    std::unique_ptr<game::AutopilotRun> run;
    std::string ghostFile;
    std::unique_ptr<game::GhostReplayRun> replay;

    eng::GameDef def;
    def.title = "Tarvolt";
    def.version = "tarvolt " TARVOLT_VERSION;
    def.buildList = {"scenes/splash.json", "scenes/menu.json", "scenes/level.json"};
    def.registerClasses = game::registerGameClasses;
    def.addOptions = [&](CLI::App& cli) {
        cli.add_option("--level", level, "Level to play (0-based); opens the level scene unless --scene says otherwise")
            ->check(CLI::NonNegativeNumber);
        cli.add_option("--autopilot", autopilot,
                       "Drive the level by the autopilot and print its outcome as one JSON line; 'human' drives on the "
                       "keys with a human's reaction time, 'novice' on the keys as a beginner (later, overshooting, braking late)")
            ->expected(0, 1)
            ->default_str("ideal")
            ->check(CLI::IsMember({"ideal", "human", "novice"}));
        cli.add_option("--ghost", ghostFile,
                       "Replay a recorded run headless by its recorded inputs and print, as one JSON line, the largest "
                       "distance between the fresh drive and the recording (at any --frame-seconds)")
            ->excludes("--autopilot");
    };
    int levelCount = 0;  // the level records of the level scene; 0 when not counted
    def.firstScene = [&](int requested) {
        // No level index without a record is ever played: the content it names does not exist. A
        // scene without records shows no count; loading it says what is wrong with it.
        if (level >= levelCount && levelCount > 0)
            throw eng::ContentError("--level " + std::to_string(level) + ": there is no such level (the levels are 0 to " +
                                    std::to_string(levelCount - 1) + ")");
        if (level >= 0) game::UIHandler::levelSelected = level;
        return (level >= 0 || !autopilot.empty() || replay) && requested == 0 ? kLevelScene : requested;
    };
    def.beforeFirstScene = [&](eng::Engine& engine) {
        if (!autopilot.empty()) run = std::make_unique<game::AutopilotRun>(level < 0 ? 0 : level, game::driverNamed(autopilot).value_or(game::Driver::Ideal));
        if (level >= 0 || !ghostFile.empty()) {
            // Read as the scene loader reads it: a damaged file is its one error line, as when it is loaded.
            const auto levelScene = eng::readDataFile(engine.assetPath(def.buildList[kLevelScene]), engine.log());
            if (!levelScene) return 3;
            levelCount = game::levelRecordCount(*levelScene);
        }
        if (!ghostFile.empty()) {
            replay = std::make_unique<game::GhostReplayRun>(ghostFile);
            if (!replay->prepare(engine, levelCount)) {
                std::fprintf(stderr, "%s\n", replay->refusal().c_str());
                return 2;
            }
            // The run names its own level; --level cannot point it elsewhere.
            level = replay->level();
        }
        return 0;
    };
    def.endsByItself = [&] { return !autopilot.empty() || !ghostFile.empty(); };
    def.keepsNothing = [&] { return !ghostFile.empty(); };
    def.finished = [&](eng::Engine& engine) { return (run && run->step(engine)) || (replay && replay->step(engine)); };
    def.atExit = [&](eng::Engine&) {
        if (replay) {
            if (!replay->refusal().empty()) {
                std::fprintf(stderr, "%s\n", replay->refusal().c_str());
                return 2;
            }
            std::printf("%s\n", replay->json().c_str());
            return 0;
        }
        if (run && !run->refusal().empty()) {
            std::fprintf(stderr, "%s\n", run->refusal().c_str());
            return 2;
        }
        if (run && run->outcome()) std::printf("%s\n", run->outcome()->json().c_str());
        return 0;
    };
    return eng::runApp(argc, argv, def);
}
