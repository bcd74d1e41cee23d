/*
 * Binds the engine's command-line options to the fields of an AppOptions, so that parsing writes
 * straight into it and an option not given leaves its field alone. Validators refuse a bad value
 * during parsing by returning a message; an empty string means accepted. CLI11 keeps references to
 * `out`, which must therefore outlive the parse.
 */
#include "engine/app/app_options.h"

#include <CLI/CLI.hpp>

#include <filesystem>

#include "engine/core/decimal.h"

namespace eng {

namespace {

// CLI11 would take "nan" (which passes any range check) and hexadecimal floats.
const CLI::Validator kDecimal(
    [](std::string& text) { return parseDecimal(text) ? std::string() : "'" + text + "' is not a decimal number"; }, "DECIMAL");

// A screenshot is written at the end of the run: a folder that is not there is better said at the start.
const CLI::Validator kInExistingFolder(
    [](std::string& path) {
        // A bare file name has an empty parent and means the current folder, so it passes. With
        // the error code, a lookup that fails counts as a missing folder instead of throwing.
        const std::filesystem::path folder = std::filesystem::path(path).parent_path();
        std::error_code ec;
        if (folder.empty() || std::filesystem::is_directory(folder, ec)) return std::string();
        return "the folder " + folder.string() + " does not exist";
    },
    "PATH");

}  // namespace

void addEngineOptions(CLI::App& cli, AppOptions& out) {
    CLI::Option* headless = cli.add_flag("--headless", out.headless, "Run without a window, with null rendering and audio");
    cli.add_option("--frames", out.frames, "Frames to run, then quit (0: until the game quits)")->check(CLI::NonNegativeNumber);
    // The callback records that the option was given, which the value cannot tell: a user may type
    // the default length. runApp reads `fixedFrames` only with a window, since headless runs use
    // `frameSeconds` anyway.
    cli.add_option("--frame-seconds", out.frameSeconds, "Seconds per frame: fixed when headless, and in a window when given")
        ->check(kDecimal)
        ->check(CLI::Range(0.001f, 0.25f))
        ->each([&out](const std::string&) { out.fixedFrames = true; });
    cli.add_option("--assets", out.assetsDir, "Folder of the game's data")->check(CLI::ExistingDirectory);
    // Not checked for existence: runApp hands it to ensureDir, and if that fails the run goes on
    // with progress in memory.
    cli.add_option("--data-dir", out.dataDir, "Folder of the saved store and the log file");
    cli.add_option("--input-script", out.inputScript, "File of timed input: 'frame 10 press Up', 'time 2 click Canvas/Pause'")
        ->check(CLI::ExistingFile);
    cli.add_option("--screenshot", out.screenshot, "Write a PNG of the last frame to this file")
        ->check(kInExistingFolder)
        ->excludes(headless);  // nothing is drawn without a window
    cli.add_option("--scene", out.scene, "Scene index to open at (0 splash, 1 menu, 2 level)")->check(CLI::NonNegativeNumber);
    // The default of -1 lies outside the range, so keeping the saved quality means leaving the
    // option out.
    cli.add_option("--quality", out.quality, "Graphics quality: 0 Low, 1 Medium, 2 High")->check(CLI::Range(0, 2));
    cli.add_option("--width", out.width, "Window width")->check(CLI::Range(320, 7680));
    cli.add_option("--height", out.height, "Window height")->check(CLI::Range(240, 4320));
    // The leading "!" makes the flag store false, so giving --no-vsync clears `vsync`; --quiet
    // clears `echoLog` the same way.
    cli.add_flag("!--no-vsync", out.vsync, "Present frames without waiting for the display");
    cli.add_flag("--fullscreen", out.fullscreen, "Start in fullscreen (F11 toggles)");
    cli.add_flag("!--quiet", out.echoLog, "Do not copy the log to stderr");
}

}  // namespace eng
