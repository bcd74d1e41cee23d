// The real executable run headless: the same input script gives the same run, to the last bit of
// every object's placement, and the autopilot (ideal or human) reports a finished level as its last line.
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/game/level/temp_dir.h"

namespace gametest {
namespace {

// The tests run in the build folder, where the game's executable is built.
constexpr const char* kGame = "./tarvolt";

struct ProcessRun {
    int status = -1;
    std::vector<std::string> lines;  // standard output
};

ProcessRun runGame(const std::string& arguments) {
    ProcessRun r;
    const std::string command = std::string(kGame) + " " + arguments + " 2>/dev/null";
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

}  // namespace
}  // namespace gametest
