/*
 * Checks that a theme file is either taken over or rejected as a whole, and that fonts are baked,
 * picked by size and replaced when their files are missing. The theme tests write small JSON files
 * to a temporary directory, load them and compare both the theme and the log. The font tests fill
 * an ImGui atlas directly, without a window.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/ui/ui_fonts.h"
#include "engine/ui/ui_theme.h"
#include "imgui.h"
#include "ui_test_support.h"

namespace {

struct ThemeFiles : ::testing::Test {
    // The process id keeps test processes that run at the same time out of each other's directory.
    std::filesystem::path dir = std::filesystem::temp_directory_path() / ("ui_theme_" + std::to_string(::getpid()));
    eng::Log log;
    void SetUp() override {
        std::filesystem::create_directories(dir);
        log.setEchoToStderr(false);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string write(const std::string& text) {
        const auto path = (dir / "theme.json").string();
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the path is returned. Each call overwrites the previous file.
        std::ofstream(path) << text;
        return path;
    }
};

TEST_F(ThemeFiles, TheGameThemeLoadsCleanly) {
    const eng::UiTheme t = eng::UiTheme::load(uitest::themePath(), log);
    // The streamed message is evaluated only on failure, so front() is not called on an empty log.
    EXPECT_TRUE(log.lines().empty()) << log.lines().front();
    EXPECT_EQ(t.color("accent"), (eng::Color{1.0f, 201 / 255.0f, 51 / 255.0f, 1.0f}));
    EXPECT_TRUE(t.hasColor("starEmpty"));
    EXPECT_FLOAT_EQ(t.buttonRadius, 24.0f);
}

// Each faulty file gives one error line with the path and the JSON location, and the built-in theme.
TEST_F(ThemeFiles, AFaultyFileGivesOneLocatedErrorAndTheBuiltInTheme) {
    const eng::UiTheme builtIn;
    // Text that fails to parse is located by line and column, parsed data by its JSON path. The
    // two large radii show the difference: 1e400 does not fit a double and fails at column 18,
    // where the number starts, while 1e300 parses and is then refused as a size.
    const struct {
        const char* text;
        const char* where;
    } cases[] = {
        {"{\n  \"colors\": {\n    \"panel\": \"#123456\",,\n  }\n}", "line 3, column"},
        {R"({"colors": {"panel": "#12"}, "buttonRadius": 3})", "/colors/panel: bad colour '#12'"},
        {R"({"colors": {"panel": [1, 0]}})", "/colors/panel: wrong type"},
        {R"({"colours": {}})", "/colours: unknown key 'colours'"},
        {R"({"buttonRadius": -4})", "/buttonRadius: size out of range"},
        {R"({"shadowSize": "big"})", "/shadowSize: wrong type"},
        {R"([1, 2])", "wrong type: expected a theme object"},
        {R"({"buttonRadius": 1e400})", "line 1, column 18: number out of range"},
        {R"({"buttonRadius": 1e300})", "/buttonRadius: size out of range"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        log.clear();
        const std::string path = write(c.text);
        const eng::UiTheme t = eng::UiTheme::load(path, log);
        // An assertion, because the checks below index the first line.
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_NE(log.lines()[0].find(path + ": " + c.where), std::string::npos) << log.lines()[0];
        EXPECT_NE(log.lines()[0].find("using the built-in theme"), std::string::npos);
        EXPECT_EQ(t.color("panel"), builtIn.color("panel"));
        // The "#12" case also holds a valid radius of 3, which must be dropped along with the bad
        // colour.
        EXPECT_FLOAT_EQ(t.buttonRadius, builtIn.buttonRadius);
    }
    log.clear();
    eng::UiTheme::load((dir / "missing.json").string(), log);
    EXPECT_EQ(log.count(eng::LogLevel::Error, "cannot read the file"), 1);
}

TEST_F(ThemeFiles, ColoursTheFileLeavesOutKeepTheirDefaultsAndUnknownNamesDrawWhite) {
    eng::UiTheme t = eng::UiTheme::load(write(R"({"colors": {"button": "#ff0000", "gold": [1, 0.8, 0]}})"), log);
    EXPECT_EQ(t.color("button"), (eng::Color{1, 0, 0, 1}));
    EXPECT_EQ(t.color("gold"), (eng::Color{1, 0.8f, 0, 1}));
    EXPECT_EQ(t.color("panel"), eng::UiTheme().color("panel"));
    EXPECT_EQ(t.color("nope"), eng::Color{});
    // Asking a second time must not add a second error line.
    t.color("nope");
    EXPECT_EQ(log.count(eng::LogLevel::Error, "no colour named 'nope'"), 1);
}

TEST(UiFonts, BakesDejaVuAtEachSizeAndPicksTheNearestForAnySize) {
    eng::Log log;
    log.setEchoToStderr(false);
    ImFontAtlas atlas;
    eng::UiFonts fonts;
    fonts.build(atlas, {}, log);
    EXPECT_TRUE(log.lines().empty());
    // Adding fonts only registers them; the glyphs measured below exist once the atlas is built.
    ASSERT_TRUE(atlas.Build());
    EXPECT_FALSE(fonts.usingFallback());
    // A size of 20 is equally far from 16 and 24 and gets the larger. Sizes beyond either end get
    // the smallest or largest font.
    const struct {
        float pixels;
        bool bold;
        float baked;
    } cases[] = {{10, true, 16}, {18, true, 16}, {20, true, 24}, {30, false, 36}, {60, true, 54}, {200, true, 80}, {200, false, 80}};
    for (const auto& c : cases) EXPECT_FLOAT_EQ(fonts.pick(c.pixels, c.bold)->FontSize, c.baked) << c.pixels;
    EXPECT_NE(fonts.pick(30, true), fonts.pick(30, false));
    EXPECT_GT(fonts.pick(30, true)->CalcTextSizeA(36, 1e9f, 0, "PLAY").x, 60.0f);
}

TEST(UiFonts, AMissingFontFileGivesOneErrorAndTheBuiltInFont) {
    eng::Log log;
    log.setEchoToStderr(false);
    ImFontAtlas atlas;
    eng::UiFonts fonts;
    eng::UiFontDef def;
    def.dir = "/nonexistent/fonts";
    // Both faces now name the same missing file, so the same message is expected twice.
    def.regular = def.bold;
    fonts.build(atlas, def, log);
    ASSERT_TRUE(atlas.Build());
    EXPECT_TRUE(fonts.usingFallback());
    EXPECT_EQ(log.count(eng::LogLevel::Error, "cannot read font file '/nonexistent/fonts/DejaVuSans-Bold.ttf'"), 2);
    ASSERT_NE(fonts.pick(40, true), nullptr);
    // The fallback is one font for every size and weight asked for here.
    EXPECT_EQ(fonts.pick(40, true), fonts.pick(12, false));
}

}  // namespace
