/*
 * Builds throwaway folder trees and checks which data folder the lookup picks for an executable
 * placed in them, then compares the reported path of the running program with the kernel's own. A
 * probe file decides whether a folder counts as data. The tests put several candidates side by
 * side, so they fix the order of preference: shared data, a folder beside the executable, the
 * sources.
 */
#include "engine/platform/assets_dir.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// A folder tree of the layouts the executable may find itself in: `scenes/first.json` marks data.
class AssetsDir : public testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the final name over the six X's, so it needs a mutable string, and root_
        // is taken afterwards.
        std::string tmpl = (fs::temp_directory_path() / "assets_dir_test_XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        root_ = tmpl;
    }
    void TearDown() override { fs::remove_all(root_); }
    void dataIn(const fs::path& relative) {
        fs::create_directories(root_ / relative / "scenes");
        std::ofstream(root_ / relative / "scenes" / "first.json") << "{}";
    }
    std::string find(const fs::path& exe) { return eng::findAssetsDir(root_ / exe, root_ / "src/assets", "scenes/first.json"); }
    std::string at(const fs::path& relative) const { return (root_ / relative).lexically_normal().string(); }

    fs::path root_;
};

TEST_F(AssetsDir, AnInstalledGameReadsItsSharedDataFirst) {
    dataIn("src/assets");
    dataIn("usr/share/tarvolt/assets");
    dataIn("usr/bin/assets");
    EXPECT_EQ(find("usr/bin/tarvolt"), at("usr/share/tarvolt/assets")) << "even when the sources are still there";
    EXPECT_EQ(find("opt/games/tarvolt"), at("src/assets")) << "no data beside this one: the sources";
}

TEST_F(AssetsDir, AFolderBesideTheExecutableComesBeforeTheSources) {
    dataIn("src/assets");
    dataIn("unpacked/assets");
    EXPECT_EQ(find("unpacked/tarvolt"), at("unpacked/assets"));
}

TEST_F(AssetsDir, ABuildTreeReadsTheSources) {
    dataIn("src/assets");
    // Seen from src/build/tarvolt this is ../share/tarvolt/assets, the place an installed game
    // reads first.
    fs::create_directories(root_ / "src/share/tarvolt/assets/scenes");  // a folder without the probed file is no data
    EXPECT_EQ(find("src/build/tarvolt"), at("src/assets"));
    EXPECT_EQ(eng::findAssetsDir({}, root_ / "src/assets", "scenes/first.json"), at("src/assets")) << "no executable path";
}

TEST(RunningExecutable, IsThisTestProgram) {
    const fs::path exe = eng::runningExecutable();
    ASSERT_FALSE(exe.empty());
    EXPECT_TRUE(exe.is_absolute());
    // Compares the files themselves, not the spelling of the paths.
    EXPECT_TRUE(fs::equivalent(exe, "/proc/self/exe"));
}

}  // namespace
