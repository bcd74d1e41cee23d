/*
 * Checks where game::remoteSwitch takes a switch's value from. One engine passes through the
 * stages in turn, first with no service, then with a RemoteConfig client, then with RemoteSwitches
 * on top, so each stage builds on the one before. The client answers from its defaults, and from
 * the fetched file once that is activated.
 */
#include "game/services/remote_switches.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include <unistd.h>

#include "engine/core/engine.h"
#include "engine/platform/remote_config.h"

namespace {

namespace fs = std::filesystem;

TEST(RemoteSwitches, ComeFromTheSetValuesElseTheClientElseOff) {
    const fs::path dir = fs::temp_directory_path() / ("tarvolt-remote-switches-" + std::to_string(getpid()));
    fs::create_directories(dir);
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // client reads it.
    std::ofstream(dir / "switches.json") << R"({"interstitial_store": true})";

    eng::Engine engine(eng::EngineDef{dir.string(), "", false});
    EXPECT_FALSE(game::remoteSwitch(engine, "interstitial_store"));  // neither service

    auto& client = engine.provide(std::make_unique<eng::RemoteConfig>(
        engine.log(), eng::RemoteConfigSettings{(dir / "switches.json").string(), 0, 2}, ""));
    client.setDefaults({{"interstitial_setting", true}});
    EXPECT_TRUE(game::remoteSwitch(engine, "interstitial_setting"));
    EXPECT_FALSE(game::remoteSwitch(engine, "interstitial_store"));
    bool done = false;
    client.fetch(0, [&](const eng::LastFetchInfo&) { done = true; });
    // The sleeps alone add up to 10 seconds at most, so a fetch that never reports fails the
    // assertion below instead of hanging.
    for (int frame = 0; frame < 5000 && !done; ++frame) {  // the frames a game would run meanwhile
        engine.runFrame(1.0f / 60.0f);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_TRUE(done);
    client.activate();
    EXPECT_TRUE(game::remoteSwitch(engine, "interstitial_store"));

    auto& set = engine.provide(std::make_unique<game::RemoteSwitches>());  // a test's own values win
    // The client still holds true here, so an unset key in RemoteSwitches reads as off and does
    // not fall through.
    EXPECT_FALSE(game::remoteSwitch(engine, "interstitial_store"));
    set.set("interstitial_store", true);
    EXPECT_TRUE(game::remoteSwitch(engine, "interstitial_store"));
    fs::remove_all(dir);
}

}  // namespace
