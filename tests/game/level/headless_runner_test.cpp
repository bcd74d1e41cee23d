// The real executable run headless: the same input script gives the same run, to the last bit of
// every object's placement, the autopilot (ideal or human) reports a finished level as its last
// line, options the run cannot honour are refused, and signals end it cleanly.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/platform/data_dir.h"
#include "engine/platform/prefs_store.h"
#include "game/flow/saved_keys.h"
#include "game/ghost/run_file.h"
#include "game/ghost/run_record.h"
#include "tests/game/level/temp_dir.h"

namespace gametest {
namespace {

// The tests run in the build folder, where the game's executable is built.
constexpr const char* kGame = "./tarvolt";

struct ProcessRun {
    int status = -1;
    std::vector<std::string> lines;  // standard output
};

// Standard error joins standard output when `withErrors`.
ProcessRun runGame(const std::string& arguments, bool withErrors = false) {
    ProcessRun r;
    const std::string command = std::string(kGame) + " " + arguments + (withErrors ? " 2>&1" : " 2>/dev/null");
    FILE* out = popen(command.c_str(), "r");
    if (!out) return r;
    std::string text;
    char buf[4096];
    while (size_t n = fread(buf, 1, sizeof buf, out)) text.append(buf, n);
    r.status = pclose(out);
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) r.lines.push_back(line);
    return r;
}

class HeadlessRunner : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(std::filesystem::exists(kGame))
            << "no game executable in " << std::filesystem::current_path() << ": build the tarvolt target first";
    }
};

TEST_F(HeadlessRunner, TheSameInputScriptGivesTheSameRun) {
    TempDir scratch;
    const auto script = scratch.path() / "drive.txt";
    std::ofstream(script) << "frame 5 press Up\n"
                             "frame 60 press Right\n"
                             "frame 75 release Right\n"
                             "frame 200 press Left\n"
                             "frame 215 release Left\n";
    auto drive = [&](bool withScript) {
        TempDir dir;  // a fresh saved store each time
        return runGame("--headless --frames 600 --scene 2 --level 0 --data-dir " + dir.path().string() +
                       (withScript ? " --input-script " + script.string() : ""));
    };
    const ProcessRun first = drive(true);
    const ProcessRun second = drive(true);
    ASSERT_EQ(first.status, 0);
    ASSERT_EQ(second.status, 0);
    ASSERT_FALSE(first.lines.empty());
    EXPECT_EQ(first.lines, second.lines);

    const auto summary = nlohmann::json::parse(first.lines.back());
    EXPECT_EQ(summary.at("frames"), 600);
    EXPECT_EQ(summary.at("scene"), 2);
    EXPECT_NEAR(summary.at("game_seconds").get<double>(), 10.0, 1e-3);
    EXPECT_EQ(summary.at("state").get<std::string>().size(), 16u);

    const ProcessRun idle = drive(false);
    ASSERT_EQ(idle.status, 0);
    EXPECT_NE(nlohmann::json::parse(idle.lines.back()).at("state"), summary.at("state")) << "the hash sees the drive";
}

// The state hash of a fixed drive on a scene of its own (data/pinned: flat ground, a ramp, the
// test car and two tumbling crates), pinned so that a change to the simulation shows here even
// when both runs of the test above agree with each other. The scene is not one of the game's, so
// content work does not move it. When a change is meant to alter the simulation (physics, the
// vehicle, the frame order), run the command below from the build folder and commit the new hash
// with that change, saying why in its message:
//   ./tarvolt --headless --assets ../tests/game/level/data/pinned --frames 600
//             --input-script <the script below, in a file> --data-dir /tmp/pinned
// (one line) and take "state" from the last line it prints.
TEST_F(HeadlessRunner, AFixedDriveOnAFixedSceneEndsInThePinnedState) {
    constexpr const char* kPinnedState = "396a66183481666e";
    TempDir scratch;
    const auto script = scratch.path() / "drive.txt";
    std::ofstream(script) << "frame 5 press Up\n"
                             "frame 90 press Right\n"
                             "frame 110 release Right\n"
                             "frame 200 press Left\n"
                             "frame 215 release Left\n";
    const ProcessRun run = runGame("--headless --frames 600 --assets " TARVOLT_SOURCE_DIR "/tests/game/level/data/pinned --data-dir " +
                                   scratch.path().string() + " --input-script " + script.string());
    ASSERT_EQ(run.status, 0);
    ASSERT_FALSE(run.lines.empty());
    const auto summary = nlohmann::json::parse(run.lines.back());
    EXPECT_EQ(summary.at("objects"), 12);
    EXPECT_EQ(summary.at("state"), kPinnedState) << "the simulation changed: if on purpose, pin the new hash as said above";
}

TEST_F(HeadlessRunner, TheAutopilotReportsAFinishedLevelLast) {
    const struct {
        const char* option;
        const char* driver;
    } cases[] = {{"--autopilot", "ideal"}, {"--autopilot human", "human"}, {"--autopilot=ideal", "ideal"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.option);
        TempDir dir;
        const ProcessRun r = runGame("--headless " + std::string(c.option) + " --level 0 --data-dir " + dir.path().string());
        ASSERT_EQ(r.status, 0);
        ASSERT_FALSE(r.lines.empty());
        const auto outcome = nlohmann::json::parse(r.lines.back());
        EXPECT_EQ(outcome.at("level"), 0);
        EXPECT_EQ(outcome.at("autopilot"), c.driver);
        EXPECT_EQ(outcome.at("outcome"), "finished");
        const int stars = outcome.at("stars");
        EXPECT_GE(stars, 1);
        EXPECT_LE(stars, 3);
        EXPECT_EQ(outcome.at("cash"), 100 + 20 * outcome.at("coins").get<int>()) << "a fresh store holds only this run's reward";
    }
    TempDir dir;
    EXPECT_NE(runGame("--headless --autopilot robot --level 0 --data-dir " + dir.path().string()).status, 0) << "an unknown driver is refused";
}

// The autopilot's run is kept as the best; replayed by its recorded inputs it drives the same
// line to within the quantisation, at the frame length it was recorded with and at others.
TEST_F(HeadlessRunner, AReplayedRunFollowsItsRecording) {
    TempDir dir;
    ASSERT_EQ(runGame("--headless --autopilot human --level 0 --frame-seconds 0.0166 --data-dir " + dir.path().string()).status, 0);
    const auto file = dir.path() / "runs" / "level0_car0.run";
    ASSERT_TRUE(std::filesystem::exists(file));
    for (const char* frame : {"0.0166", "0.02", "0.01"}) {
        SCOPED_TRACE(frame);
        const ProcessRun r = runGame("--headless --ghost " + file.string() + " --frame-seconds " + frame + " --data-dir " +
                                     (dir.path() / "replay").string());
        ASSERT_EQ(r.status, 0);
        ASSERT_FALSE(r.lines.empty());
        const auto replay = nlohmann::json::parse(r.lines.back());
        EXPECT_EQ(replay.at("level"), 0);
        EXPECT_GT(replay.at("compared_steps").get<int>(), 100);
        EXPECT_EQ(replay.at("compared_steps"), replay.at("recorded_steps"));
        EXPECT_LT(replay.at("max_distance_m").get<double>(), 0.01);
    }

    std::ofstream(dir.path() / "bad.run") << "TVRN";
    const ProcessRun bad = runGame("--headless --ghost " + (dir.path() / "bad.run").string(), true);
    EXPECT_NE(bad.status, 0);
    std::string said;
    for (const auto& l : bad.lines) said += l + "\n";
    EXPECT_NE(said.find("--ghost: "), std::string::npos) << said;
}

// A recording whose inputs drive the car straight on at the first bend: the car falls, the level
// fails, and once the continue offer has run out no step is simulated any more. The replay ends
// there and says how far it got, rather than running until killed.
TEST_F(HeadlessRunner, AReplayWhoseDriveFailsEndsWhereTheGameStops) {
    TempDir dir;
    game::RunRecord run;
    for (int i = 0; i < 3000; ++i) {
        game::RunSample s;
        s.input.throttle = 1.0f;
        run.add(s);
    }
    run.finishStep = 3000;
    const auto file = dir.path() / "off_the_bend.run";
    eng::Log log;
    ASSERT_TRUE(game::saveRunFile(file.string(), run, log));
    const ProcessRun r = runGame("--headless --ghost " + file.string() + " --data-dir " + (dir.path() / "replay").string());
    ASSERT_EQ(r.status, 0);
    ASSERT_FALSE(r.lines.empty());
    const auto replay = nlohmann::json::parse(r.lines.back());
    EXPECT_EQ(replay.at("recorded_steps"), 3000);
    EXPECT_GT(replay.at("compared_steps").get<int>(), 100);
    EXPECT_LT(replay.at("compared_steps").get<int>(), 3000) << "the fall stops the drive before the recording ends";
}

// Every file of a folder but the log, with a hash of its bytes, to tell whether a run left the
// folder as it was.
std::map<std::string, size_t> folderBytes(const std::filesystem::path& dir) {
    std::map<std::string, size_t> files;
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
        if (e.path().filename() == "tarvolt.log") continue;
        std::ifstream in(e.path(), std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        files[e.path().filename().string()] = std::hash<std::string>{}(bytes);
    }
    return files;
}

// A replay reads the player's store and writes nothing to it, whether it drives the run or refuses
// the file; a refusal names the file and the field that is out of range.
TEST_F(HeadlessRunner, AReplayLeavesThePlayersStoreAsItWas) {
    TempDir dir;
    const auto data = dir.path() / "data";
    {
        eng::Log log;
        log.setEchoToStderr(false);
        auto store = eng::PrefsStore::open(eng::prefsFilePath(data.string()), log);
        store->setInt(game::selectedItemKey(0), 2);
        store->setInt(game::kPlayerCash, 1234);
    }
    const auto before = folderBytes(data);
    ASSERT_EQ(before.size(), 1u) << "a closed store is one file";

    auto forged = [&](const char* name, int level, int car, int samples) {
        game::RunRecord run;
        run.level = level;
        run.car = car;
        for (int i = 0; i < samples; ++i) run.add(game::RunSample{});
        run.finishStep = samples;
        const auto file = dir.path() / name;
        eng::Log log;
        EXPECT_TRUE(game::saveRunFile(file.string(), run, log));
        return file.string();
    };
    const struct {
        std::string file;
        const char* refusal;  // nullptr: replayed
    } cases[] = {
        {forged("car.run", 0, 65535, 10), "car.run: car 65535 out of range (the cars are 0 to 3)"},
        {forged("level.run", 15, 0, 10), "level.run: level 15 out of range (the levels are 0 to 14)"},
        {forged("other_car.run", 0, 1, 50), nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const ProcessRun r = runGame("--headless --ghost " + c.file + " --data-dir " + data.string(), true);
        std::string all;
        for (const auto& l : r.lines) all += l + "\n";
        if (c.refusal) {
            EXPECT_EQ(WEXITSTATUS(r.status), 2) << all;
            EXPECT_NE(all.find(c.refusal), std::string::npos) << all;
            EXPECT_EQ(all.find("--level"), std::string::npos) << "no option that was not given: " << all;
        } else {
            EXPECT_EQ(r.status, 0) << all;
            EXPECT_NE(all.find("\"recorded_steps\":50"), std::string::npos) << all;
        }
        EXPECT_EQ(folderBytes(data), before) << "the store's file is unchanged and nothing was kept beside it";
    }
    eng::Log log;
    log.setEchoToStderr(false);
    EXPECT_EQ(eng::PrefsStore::open(eng::prefsFilePath(data.string()), log)->getInt(game::selectedItemKey(0)), 2);
}

// The level count checked for --level comes from the level scene read as the scene loader reads it:
// a damaged file is the loader's one line with the file and the place, not an uncaught exception.
TEST_F(HeadlessRunner, ADamagedLevelSceneIsOneErrorLineWithItsPlace) {
    TempDir dir;
    const auto assets = dir.path() / "assets";
    std::filesystem::copy(TARVOLT_SOURCE_DIR "/assets", assets, std::filesystem::copy_options::recursive);
    const auto scene = assets / "scenes" / "level.json";
    std::string text;
    {
        std::ifstream in(scene);
        text = {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    const struct {
        const char* name;
        std::string content;
        const char* error;
    } cases[] = {
        {"cut short", text.substr(0, text.size() / 2), "malformed JSON"},
        {"nested too deep", std::string(100000, '['), "line 1, column 257: nested too deep"},
        {"a number beyond a double", "{\"objects\": [1e999]}", "line 1, column 14: number out of range"},
        {"not shaped as a scene", "{\"objects\": [3, {\"components\": 4}]}", "/objects/0"},
        {"not an object", "[]", "scenes/level.json"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream(scene, std::ios::trunc) << c.content;
        for (const char* run : {"--frames 3 --level 2", "--autopilot --level 0"}) {
            SCOPED_TRACE(run);
            const ProcessRun r =
                runGame("--headless " + std::string(run) + " --assets " + assets.string() + " --data-dir " + (dir.path() / "data").string(), true);
            std::string all;
            for (const auto& l : r.lines) all += l + "\n";
            EXPECT_TRUE(WIFEXITED(r.status)) << all;
            EXPECT_EQ(WEXITSTATUS(r.status), 3) << all;
            const std::string line = "error: " + scene.string() + ": ";
            EXPECT_NE(all.find(line), std::string::npos) << all;
            EXPECT_NE(all.find(c.error), std::string::npos) << all;
            EXPECT_EQ(all.find("terminate"), std::string::npos) << all;
        }
    }
}

TEST_F(HeadlessRunner, RefusesRunsItCannotDoWithTheOptionNamed) {
    TempDir dir;
    const auto script = dir.path() / "extra.txt";
    std::ofstream(script) << "frame 1 press Up\nframe 2 press Up at once\n";
    const std::string data = " --data-dir " + (dir.path() / "data").string();
    const std::pair<std::string, std::string> cases[] = {
        {"--headless", "--headless needs --frames N"},
        {"--headless --frames 3 --frame-seconds nan", "--frame-seconds: 'nan' is not a decimal number"},
        {"--headless --frames 3 --frame-seconds 0x1p-5", "'0x1p-5' is not a decimal number"},
        {"--headless --frames 3 --frame-seconds inf", "'inf' is not a decimal number"},
        {"--frames 3 --screenshot " + (dir.path() / "missing" / "shot.png").string(), "does not exist"},
        {"--headless --frames 3 --screenshot " + (dir.path() / "shot.png").string(), "--headless excludes --screenshot"},
        {"--headless --frames 3 --input-script " + script.string(), "line 2"},
        {"--headless --autopilot --level 99", "--level 99: there is no such level (the levels are 0 to 14)"},
        {"--headless --frames 3 --level 15", "--level 15: there is no such level"},
        {"--headless --autopilot --scene 1", "scene 1 is not the level scene"},
    };
    for (const auto& [arguments, message] : cases) {
        const ProcessRun r = runGame(arguments + data, true);
        EXPECT_NE(r.status, 0) << arguments;
        std::string all;
        for (const auto& l : r.lines) all += l + "\n";
        EXPECT_NE(all.find(message), std::string::npos) << arguments << " said:\n" << all;
    }
}

// SIGINT and SIGTERM end a run that would go on for hours after its current frame, through the
// normal end of the run: the summary line, the store flushed and a last log line.
TEST_F(HeadlessRunner, SignalsEndTheRunWithinASecond) {
    for (const int signal : {SIGTERM, SIGINT}) {
        TempDir dir;
        const std::string data = (dir.path() / "data").string();
        const std::string out = (dir.path() / "out.txt").string();
        std::vector<std::string> args = {kGame, "--headless", "--frames", "100000000", "--level", "0", "--quiet", "--data-dir", data};
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        pid_t pid = 0;
        ASSERT_EQ(posix_spawn(&pid, kGame, &files, nullptr, argv.data(), environ), 0);
        posix_spawn_file_actions_destroy(&files);

        const auto log = std::filesystem::path(data) / "tarvolt.log";
        auto readLog = [&] {
            std::ifstream in(log);
            std::stringstream s;
            s << in.rdbuf();
            return s.str();
        };
        for (int i = 0; i < 200 && readLog().find("first frame") == std::string::npos; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        ASSERT_EQ(kill(pid, signal), 0);
        const auto sent = std::chrono::steady_clock::now();
        int status = 0;
        while (waitpid(pid, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() - sent > std::chrono::seconds(10)) {  // a hang, not a slow end
                kill(pid, SIGKILL);
                waitpid(pid, &status, 0);
                FAIL() << "signal " << signal << " did not end the run";
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ASSERT_TRUE(WIFEXITED(status)) << "ended by the signal itself, not by the run's own end";
        EXPECT_EQ(WEXITSTATUS(status), 128 + signal);
        EXPECT_NE(readLog().find(signal == SIGINT ? "stopped by SIGINT" : "stopped by SIGTERM"), std::string::npos);
        std::ifstream summary(out);
        std::string line;
        std::getline(summary, line);
        EXPECT_EQ(nlohmann::json::parse(line).at("scene"), 2);
    }
}

}  // namespace
}  // namespace gametest
