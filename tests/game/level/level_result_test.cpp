// A level's result in the saved store: the unlock and the rating are kept whole whatever moment the
// process is killed at, and stored values out of range neither overflow nor stop the completion.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/platform/data_dir.h"
#include "engine/platform/prefs_store.h"
#include "engine/ui/button.h"
#include "game/flow/saved_keys.h"
#include "game/level/gameplay_handler.h"
#include "tests/game/level/level_fixture.h"
#include "tests/game/level/temp_dir.h"

namespace gametest {
namespace {

using LevelResult = LevelFixture;

// The level's saved progress: what the complete panel's rating and the unlock left in the store.
struct Progress {
    int unlock;
    int stars;
    // Compares both fields, so a store with unlock 1 but still 1 star equals neither the earlier
    // result nor the new one.
    bool operator==(const Progress&) const = default;
};

// Opens the store anew from its path, so the numbers are what reached the file, not what a running
// engine holds in memory.
Progress readProgress(const std::string& storePath) {
    eng::Log log;
    log.setEchoToStderr(false);
    auto store = eng::PrefsStore::open(storePath, log);
    return {store->getInt(game::kMaxClearedLevelNo), store->getInt(game::levelStarsKey(0))};
}

// Each round seeds the store, forks a child that kills itself at write number killAt, and reads
// the store back in the parent. killAt grows by one until a child gets through the completion
// alive: with 3 writes, rounds 1 to 3 are killed and round 4 ends the loop.
TEST_F(LevelResult, IsKeptWholeWhenTheProcessIsKilledAfterAnyWriteOfTheCompletion) {
    TempDir dir;
    const std::string dataDir = dir.path().string();
    const std::string storePath = eng::prefsFilePath(dataDir);
    const Progress before{0, 1};  // an earlier one-star run of level 0
    const Progress after{1, 3};   // this run: all coins, all the time left

    bool sawBefore = false, sawAfter = false;
    int killAt = 1;
    for (;; ++killAt) {
        SCOPED_TRACE("killed after write " + std::to_string(killAt));
        ASSERT_LT(killAt, 20) << "the completion never ended";
        // Without this, a result kept in one round would still be there in the next.
        std::filesystem::remove_all(dataDir);
        {
            // The block closes the seeding store before the fork, so the child opens the file for
            // itself.
            eng::Log log;
            log.setEchoToStderr(false);
            auto store = eng::PrefsStore::open(storePath, log);
            store->setInt(game::kPlayerCash, 500);
            store->setInt(game::kMaxClearedLevelNo, before.unlock);
            store->setInt(game::levelStarsKey(0), before.stars);
        }

        // The engine is made in the child alone; the kill takes it down while the parent lives on
        // to read the store.
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            makeEngine(dataDir);
            loadLevel(0);
            frames(1);
            auto& gh = level();
            gh.useTimer = false;
            gh.coins_Collected = gh.currentLevel_Tcoins;
            int writes = 0;
            // Set after the level has loaded, so the count starts with the completion's own
            // writes. SIGKILL cannot be caught: no destructor or exit handler gets to finish a
            // half-done save.
            prefs().setWriteHook([&writes, killAt] {
                if (++writes == killAt) raise(SIGKILL);
            });
            gh.LevelCompleted();
            // _exit skips the exit handlers and static destructors the child inherited from the
            // test runner. Code 2 tells the parent that the rating was not three stars.
            _exit(prefs().getInt(game::levelStarsKey(0)) == after.stars ? 0 : 2);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        const Progress kept = readProgress(storePath);
        if (WIFEXITED(status)) {
            ASSERT_EQ(WEXITSTATUS(status), 0) << "the run did not rate three stars";
            EXPECT_EQ(kept, after) << "a completion that ran to its end";
            break;
        }
        // A child that died of another signal, such as a crash, fails here instead of counting as
        // a planned kill.
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        EXPECT_TRUE(kept == before || kept == after)
            << "the store holds unlock " << kept.unlock << " and " << kept.stars << " stars: part of a result";
        sawBefore |= kept == before;
        sawAfter |= kept == after;
    }
    EXPECT_TRUE(sawBefore) << "a kill before the commit keeps the earlier result";
    EXPECT_TRUE(sawAfter) << "a kill right after the commit keeps the new one";
}

TEST_F(LevelResult, StoredValuesOutOfRangeGiveAWholeResultWithoutOverflow) {
    struct Case {
        const char* name;
        int cash, unlock;
        int expectedCash, expectedUnlock;
        int warnings;
    };
    // Level 0 pays 100, so INT_MAX - 50 would overflow and must stop at INT_MAX. Either bad unlock
    // value must end as 1, the same as after a first completion.
    const Case cases[] = {
        {"CashNearTheTop", INT_MAX - 50, 0, INT_MAX, 1, 1},
        {"CashAtTheTop", INT_MAX, 0, INT_MAX, 1, 1},
        {"UnlockAtTheLargestInt", 500, INT_MAX, 500 + 100, 1, 1},
        {"NegativeUnlock", 500, -3, 500 + 100, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        makeEngine();
        prefs().setInt(game::kPlayerCash, c.cash);
        prefs().setInt(game::kMaxClearedLevelNo, c.unlock);
        loadLevel(0);
        frames(1);
        auto& gh = level();
        gh.useTimer = false;
        gh.PreLevelCompleted();
        ASSERT_TRUE(runUntil([&] { return gh.levelCompleteButtons.at(0)->interactable(); }, 60 * 10));
        EXPECT_EQ(prefs().getInt(game::kPlayerCash), c.expectedCash);
        EXPECT_EQ(prefs().getInt(game::kMaxClearedLevelNo), c.expectedUnlock);
        EXPECT_GE(prefs().getInt(game::levelStarsKey(0)), 1);
        EXPECT_EQ(engine().log().count(eng::LogLevel::Warning, "saved value"), c.warnings);
        EXPECT_EQ(engine().log().count(eng::LogLevel::Error), 0);
        // The next case makes its own engine, so its log counts start from zero.
        endEngine();
    }
}

}  // namespace
}  // namespace gametest
