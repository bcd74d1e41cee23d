// The menu scene, the car templates and the house ads' creatives are written by the content
// generators from the garage catalogue; run them again on a copy of the sources and the output
// must be what is committed, so an edit of catalogue.json cannot ship without its copies.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "tests/game/level/temp_dir.h"

namespace gametest {
namespace {

namespace fs = std::filesystem;

std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(GeneratedContent, TheMenuTheCarsAndTheAdsAreWhatTheGeneratorsWrite) {
    if (std::system("python3 --version > /dev/null 2>&1") != 0) GTEST_SKIP() << "no python3";
    const fs::path src = TARVOLT_SOURCE_DIR;
    TempDir dir;
    const fs::path tools = dir.path() / "tools" / "content", assets = dir.path() / "assets";
    fs::create_directories(tools);
    fs::create_directories(assets / "scenes");
    fs::create_directories(assets / "templates");
    fs::create_directories(assets / "ads");
    for (const auto& e : fs::directory_iterator(src / "tools" / "content"))
        if (e.is_regular_file()) fs::copy_file(e.path(), tools / e.path().filename());
    fs::copy_file(src / "assets" / "ads" / "networks.json", assets / "ads" / "networks.json");
    const std::string run = "cd " + tools.string() + " && python3 gen_vehicles.py > /dev/null && python3 gen_scenes.py > /dev/null";
    ASSERT_EQ(std::system(run.c_str()), 0) << run;

    std::vector<fs::path> outputs = {fs::path("scenes") / "menu.json", fs::path("ads") / "networks.json"};
    for (const auto& e : fs::directory_iterator(assets / "templates")) outputs.push_back(fs::path("templates") / e.path().filename());
    ASSERT_GE(outputs.size(), 3u);
    for (const auto& rel : outputs) EXPECT_TRUE(readAll(assets / rel) == readAll(src / "assets" / rel)) << rel << " differs: run the generator";
}

}  // namespace
}  // namespace gametest
