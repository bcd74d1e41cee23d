#include "engine/app/application.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <vector>

#include "engine/app/engine_setup.h"
#include "engine/app/main_loop.h"
#include "engine/app/sdl_input.h"
#include "engine/platform/rumble.h"
#include "engine/app/stop_signals.h"
#include "engine/audio/audio_service.h"
#include "engine/core/engine.h"
#include "engine/platform/app_services.h"
#include "engine/platform/assets_dir.h"
#include "engine/platform/bounded_file.h"
#include "engine/platform/data_dir.h"
#include "engine/platform/prefs_store.h"
#include "engine/platform/task_runner.h"
#include "engine/render/render_system.h"
#include "engine/render/window.h"
#include "engine/ui/ui_system.h"

namespace eng {

namespace {

// Of each frame, the wall time that background work may take in the browser, which runs it between
// frames (desktop threads need none).
constexpr double kBackgroundSliceSeconds = 0.004;

// The input goes before the engine does: the rumble service must not keep pointing at it.
struct RumbleLink {
    Rumble& rumble;
    ~RumbleLink() { rumble.setOutput(nullptr); }
};

// What the frames use, on the heap: in the browser the frames run from its animation frames after
// runApp's stack has been given back (main_loop.h). Members in the order they are made, so that they
// go in the reverse order: the input before the engine, the engine before the window.
struct AppRun {
    std::chrono::steady_clock::time_point processStart;
    AppOptions opt;
    std::optional<StopSignals> stopSignals;
    std::unique_ptr<Window> window;  // outlives the engine, whose renderer needs its GL context
    std::optional<Engine> engine;
    std::optional<SdlInput> sdlInput;
    std::optional<RumbleLink> rumbleLink;
    int exitCode = 0;
    bool firstFrameReported = false;
    long long framesRun = 0;
    long long frame = 0;
    std::chrono::steady_clock::time_point firstPresented;
    std::chrono::steady_clock::time_point last;
    std::vector<std::pair<float, long long>> frameCosts;  // milliseconds of work of each frame after the first
    std::vector<float> presentCosts;  // of which milliseconds in the swap, mostly waiting for the rasteriser
};

std::string readText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

std::string runSummary(Engine& engine) {
    // FNV-1a over every object's name, flag and world placement, in scene order.
    uint64_t h = 1469598103934665603ull;
    auto mix = [&](const void* data, size_t n) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
    };
    for (const auto& o : engine.scene().objects()) {
        mix(o->name().data(), o->name().size());
        const bool active = o->activeInHierarchy();
        mix(&active, sizeof active);
        const vec3 p = o->transform().position();
        const quat q = o->transform().rotation();
        mix(&p, sizeof p);
        mix(&q, sizeof q);
    }
    char buf[256];
    std::snprintf(buf, sizeof buf, "{\"frames\":%lld,\"game_seconds\":%.3f,\"objects\":%zu,\"scene\":%d,\"state\":\"%016llx\"}",
                  engine.time().frameCount, engine.time().time, engine.scene().objects().size(),
                  engine.scenes().activeSceneIndex(), static_cast<unsigned long long>(h));
    return buf;
}

int runApp(int argc, char** argv, const GameDef& game) {
    const auto run = std::make_unique<AppRun>();
    run->processStart = std::chrono::steady_clock::now();
    AppOptions& opt = run->opt;
    // The first scene marks a folder as the game's data.
    opt.assetsDir = findAssetsDir(runningExecutable(), TARVOLT_SOURCE_DIR "/assets",
                                  game.buildList.empty() ? "" : game.buildList.front());
    CLI::App cli{game.title + ": a stunt driving game"};
    if (!game.version.empty()) cli.set_version_flag("--version", game.version, "Print the version and exit");
    addEngineOptions(cli, opt);
    if (game.addOptions) game.addOptions(cli);
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // --help and --version end here with 0; every refused command line with 2, whatever
        // CLI11's own code for the kind of mistake, so scripts need to know one value.
        const int code = cli.exit(e);
        return code == 0 ? 0 : 2;
    }

    // A headless run has no window to close: without a frame count, an outcome of the game's or a
    // script that may quit, nothing but a signal would end it.
    if (opt.headless && opt.frames == 0 && opt.inputScript.empty() && !(game.endsByItself && game.endsByItself())) {
        std::fprintf(stderr, "--headless needs --frames N, --input-script or a run that ends by itself (--autopilot): "
                             "nothing else would end it\n");
        return 2;
    }
    run->stopSignals.emplace();  // before anything starts SDL

    if (opt.dataDir.empty()) opt.dataDir = defaultDataDir();
    const bool haveDataDir = !opt.dataDir.empty() && ensureDir(opt.dataDir);
    std::unique_ptr<Window>& window = run->window;
    Engine& engine = run->engine.emplace(EngineDef{opt.assetsDir, haveDataDir ? opt.dataDir : "", opt.echoLog});
    // A FIFO or a device in the log's place would hold the start until something reads it.
    const std::string logPath = opt.dataDir + "/tarvolt.log";
    const std::string oddLog = haveDataDir ? irregularFileAt(logPath) : "";
    if (haveDataDir && oddLog.empty())
        engine.log().openFile(logPath);
    else if (haveDataDir)
        engine.log().warning(logPath + " is " + oddLog + "; the log is not written to a file in this run");
    else
        engine.log().warning("no usable data folder; progress is kept in memory only");
    engine.log().info("data read from " + opt.assetsDir);

    if (!opt.headless) {
        WindowDef wd;
        wd.title = game.title;
        wd.width = opt.width;
        wd.height = opt.height;
        wd.vsync = opt.vsync;
        wd.fullscreen = opt.fullscreen;
        auto created = Window::create(wd, engine.log());
        if (!created.window) {
            std::fprintf(stderr, "%s\n", created.error.c_str());
            return 1;
        }
        window = std::move(created.window);
    }
    provideServices(engine, ServicesDef{.window = window.get(),
                                        .quality = opt.quality,
                                        .readOnlyStore = game.keepsNothing && game.keepsNothing()});
    if (game.registerClasses) game.registerClasses(engine);
    engine.scenes().setBuildList(game.buildList);
    // In a window a loading bar is shown long enough to be read; headless runs lose no time on it.
    if (window) engine.scenes().setAsyncLoad({0.6f});
    if (!opt.inputScript.empty()) {
        try {
            engine.setInputScript(InputScript::parse(readText(opt.inputScript)));
        } catch (const DataError& e) {
            std::fprintf(stderr, "%s: %s: %s\n", opt.inputScript.c_str(), e.location().c_str(), e.what());
            return 2;
        }
    }
    try {
        if (game.beforeFirstScene)
            if (const int code = game.beforeFirstScene(engine); code != 0) return code;
        if (!engine.scenes().loadNow(game.firstScene ? game.firstScene(opt.scene) : opt.scene)) return 3;
    } catch (const ContentError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 3;
    }

    run->sdlInput.emplace();
    run->rumbleLink.emplace(RumbleLink{Rumble::in(engine)});
    if (window) run->rumbleLink->rumble.setOutput(&*run->sdlInput);
    run->last = std::chrono::steady_clock::now();
    exposeToPage(engine);
    // The frames and the end of the run reach everything through `r`, never through this stack.
    const auto bind = [r = run.get()] {
        Engine& engine = *r->engine;
        return std::tie(r->opt, r->window, engine, engine.get<AppServices>(), engine.get<RenderSystem>(),
                        engine.get<UiSystem>(), engine.get<AudioService>(), *r->stopSignals, *r->sdlInput, r->exitCode,
                        r->firstFrameReported, r->framesRun, r->frame, r->firstPresented, r->last, r->frameCosts,
                        r->presentCosts, r->processStart);
    };
    // One frame; false when the run is over. The main loop (main_loop.h) calls it until then.
    const auto runOneFrame = [bind, &game]() -> bool {
        auto [opt, window, engine, app, render, ui, audio, stopSignals, sdlInput, exitCode, firstFrameReported, framesRun,
              frame, firstPresented, last, frameCosts, presentCosts, processStart] = bind();
        ++frame;
        if (opt.frames > 0 && frame > opt.frames) return false;
        const auto frameBegun = std::chrono::steady_clock::now();
        float dt = opt.frameSeconds;
        if (window) {
            SDL_Event ev;
            while (SDL_PollEvent(&ev)) {
                if (ev.type == SDL_QUIT) app.quit();
                if (ev.type == SDL_WINDOWEVENT && ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST) audio.audio().setFocus(false);
                if (ev.type == SDL_WINDOWEVENT && ev.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) audio.audio().setFocus(true);
                window->handleEvent(ev);
                const bool onUi = ui.handleEvent(ev);
                // A release always reaches the game, so a drag that ends over a widget still ends.
                if (!onUi || ev.type == SDL_KEYDOWN || ev.type == SDL_KEYUP || ev.type == SDL_MOUSEBUTTONUP) sdlInput.handle(ev, engine.input());
            }
            sdlInput.poll(engine.input());
            const auto now = std::chrono::steady_clock::now();
            if (!opt.fixedFrames) dt = std::chrono::duration<float>(now - last).count();
            last = now;
        }
        engine.runFrame(dt);
        runBackgroundSlices(kBackgroundSliceSeconds);
        // The run ends on quitting, on the game's own outcome or at the frame count; the last
        // frame is the one a screenshot shows.
        const int stopSignal = stopSignals.received();
        if (stopSignal) {
            engine.log().info(std::string("stopped by ") + (stopSignal == SIGINT ? "SIGINT" : "SIGTERM") + " after frame " +
                              std::to_string(frame));
            exitCode = 128 + stopSignal;
        }
        const bool done = stopSignal || app.quitRequested() || (game.finished && game.finished(engine)) ||
                          (opt.frames > 0 && frame == opt.frames);
        if (done && !opt.screenshot.empty()) render.requestScreenshot(opt.screenshot);
        const auto presentBegun = std::chrono::steady_clock::now();
        if (window) render.present();
        ++framesRun;
        if (window && firstFrameReported) {
            const auto now = std::chrono::steady_clock::now();
            frameCosts.emplace_back(std::chrono::duration<float, std::milli>(now - frameBegun).count(), frame);
            presentCosts.push_back(std::chrono::duration<float, std::milli>(now - presentBegun).count());
        }
        if (!firstFrameReported) {
            firstFrameReported = true;
            firstPresented = std::chrono::steady_clock::now();
            const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - processStart).count();
            engine.log().info("first frame presented " + std::to_string(static_cast<int>(ms)) + " ms after start");
        }
        if (done) return false;
        if (window && app.targetFrameRate() > 0)
            waitForNextFrame(last + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                        std::chrono::duration<double>(1.0 / app.targetFrameRate())));
        return true;
    };
    const auto endRun = [bind, &game]() -> int {
        auto [opt, window, engine, app, render, ui, audio, stopSignals, sdlInput, exitCode, firstFrameReported, framesRun,
              frame, firstPresented, last, frameCosts, presentCosts, processStart] = bind();
    if (window && framesRun > 1) {
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - firstPresented).count();
        char line[96];
        std::snprintf(line, sizeof line, "%lld frames in %.2f s after the first: %.1f frames per second", framesRun - 1, seconds,
                      (framesRun - 1) / seconds);
        engine.log().info(line);
        // The pacing of the run: a frame much longer than the usual one is a visible hitch.
        const auto longest = *std::max_element(frameCosts.begin(), frameCosts.end());
        std::nth_element(frameCosts.begin(), frameCosts.begin() + frameCosts.size() / 2, frameCosts.end());
        std::nth_element(presentCosts.begin(), presentCosts.begin() + presentCosts.size() / 2, presentCosts.end());
        std::snprintf(line, sizeof line, "longest frame %.1f ms (frame %lld), median %.1f ms (%.1f ms of it presenting)", longest.first,
                      longest.second, frameCosts[frameCosts.size() / 2].first, presentCosts[presentCosts.size() / 2]);
        engine.log().info(line);
    }
    if (opt.headless || reportsRunSummary()) std::printf("%s\n", runSummary(engine).c_str());
    if (game.atExit)
        if (const int code = game.atExit(engine); code != 0 && exitCode == 0) exitCode = code;
    engine.get<PrefsStore>().flush();
    return exitCode;
    };
    return runMainLoop(runOneFrame, endRun);
}

}  // namespace eng
