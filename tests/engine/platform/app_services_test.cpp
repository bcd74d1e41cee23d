/*
 * Pins down which links may leave the game through a launcher, and what sharing does in a process
 * with no clipboard. A recording function takes the launcher's place, so a link that passes is
 * noted in a global list instead of opened, and the captured log shows that refusals are reported.
 */
#include "engine/platform/app_services.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/core/log.h"

namespace {

std::vector<std::string> gOpened;
bool recordLaunch(const std::string& url) {
    gOpened.push_back(url);
    return true;
}

TEST(AppServices, OnlyPlainWebLinksReachTheLauncher) {
    const std::pair<const char*, bool> cases[] = {
        {"https://tarvolt.example/privacy", true},
        {"http://example.org/a?b=c&d=e", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://", false},
        {"https://-bad.example", false},
        {"https://example.org/a b", false},
        {"https://example.org/$(reboot)'", false},
        {"--help", false},
        {"HTTPS://EXAMPLE.ORG", false},
    };
    eng::Log log;
    log.setEchoToStderr(false);
    eng::AppServices app(log);
    app.setLauncherForTests(recordLaunch);
    for (const auto& [url, ok] : cases) {
        // Empties the shared list, so the size check below speaks for this link alone.
        gOpened.clear();
        EXPECT_EQ(app.openLink(url), ok) << url;
        EXPECT_EQ(gOpened.size(), ok ? 1u : 0u) << url;
    }
    // The log is not cleared between cases: ten links less the two accepted make 8.
    EXPECT_EQ(log.count(eng::LogLevel::Warning, "refused to open link"), 8);
}

TEST(AppServices, SharingWithoutAClipboardKeepsTheTextAndSaysItCopiedNothing) {
    eng::Log log;
    log.setEchoToStderr(false);
    eng::AppServices app(log);
    // SDL's clipboard needs the video subsystem, so the false expected below rests on this.
    ASSERT_FALSE(SDL_WasInit(SDL_INIT_VIDEO)) << "a headless test has no video subsystem";
    EXPECT_FALSE(app.share("Tarvolt", "https://tarvolt.example/store"));
    EXPECT_EQ(app.sharedText(), "Tarvolt https://tarvolt.example/store");
    EXPECT_FALSE(app.share("Tarvolt", "javascript:alert(1)"));
    EXPECT_EQ(app.sharedText(), "Tarvolt https://tarvolt.example/store") << "a refused link replaces nothing";
    EXPECT_EQ(log.count(eng::LogLevel::Warning, "refused to share link"), 1);
}

}  // namespace
