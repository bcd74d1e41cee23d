/*
 * Checks how the save folder is derived from two environment values passed in as arguments, where
 * the preferences file goes in it, and how folders are created on disk. The path rules run on
 * plain strings, so no test has to set the environment; the folder test works in a temporary
 * directory and removes it at its end.
 */
#include "engine/platform/data_dir.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

TEST(DataDir, FollowsXdgDataHomeThenHome) {
    struct Case {
        const char* xdg;
        const char* home;
        const char* expected;
    };
    const Case cases[] = {
        {"/xdg/data", "/home/p", "/xdg/data/tarvolt"},
        {"/xdg/data/", "/home/p", "/xdg/data/tarvolt"},
        {nullptr, "/home/p", "/home/p/.local/share/tarvolt"},
        {"", "/home/p", "/home/p/.local/share/tarvolt"},
        {"relative/data", "/home/p", "/home/p/.local/share/tarvolt"},  // the XDG rule ignores relative paths
        {"/xdg", nullptr, "/xdg/tarvolt"},
        {nullptr, nullptr, ""},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("xdg=") + (c.xdg ? c.xdg : "(unset)") + " home=" + (c.home ? c.home : "(unset)"));
        // Normalising both sides makes "/xdg/data//tarvolt" and "/xdg/data/tarvolt" equal, so a
        // trailing slash in the input makes no difference.
        EXPECT_EQ(fs::path(eng::dataDirFrom(c.xdg, c.home)).lexically_normal(), fs::path(c.expected).lexically_normal());
    }
}

TEST(DataDir, PrefsFileLivesInTheDataDir) {
    EXPECT_EQ(eng::prefsFilePath("/d/tarvolt"), "/d/tarvolt/prefs.sqlite");
}

TEST(DataDir, EnsureDirCreatesParentsAndRefusesWhatCannotBeAFolder) {
    std::string tmpl = (fs::temp_directory_path() / "data_dir_test_XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    const std::string root = tmpl;
    EXPECT_TRUE(eng::ensureDir(root + "/a/b/c"));
    EXPECT_TRUE(fs::is_directory(root + "/a/b/c"));
    EXPECT_TRUE(eng::ensureDir(root + "/a/b/c")) << "an existing folder is fine";
    std::ofstream(root + "/file") << "x";
    EXPECT_FALSE(eng::ensureDir(root + "/file"));
    // A regular file cannot serve as a parent, so nothing can be created under it.
    EXPECT_FALSE(eng::ensureDir(root + "/file/below"));
    EXPECT_FALSE(eng::ensureDir(""));
    fs::remove_all(root);
}

}  // namespace
