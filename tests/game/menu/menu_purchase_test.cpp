// A purchase in the saved store: a car, a paint or a part and the cash paid for it are kept together
// whatever moment the process is killed at, on the real menu scene with a store file.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "engine/core/log.h"
#include "engine/platform/data_dir.h"
#include "engine/platform/prefs_store.h"
#include "game/flow/saved_keys.h"
#include "game/menu/ui_handler.h"
#include "tests/game/level/temp_dir.h"
#include "tests/game/menu/menu_fixture.h"

namespace gametest {
namespace {

using Purchase = MenuFixture;

// What one purchase leaves in the store.
struct Kept {
    bool owned;
    int cash;
    int selection;  // the selected-item or applied-variation key; -1 when absent
    bool operator==(const Kept&) const = default;
};

struct PurchaseCase {
    const char* name;
    int panelSteps;  // next steps from the main panel: 1 the garage, 2 the paint panel, 3 the parts panel
    int item;        // the car shown
    int variation;   // pressed on the panel; -1 in the garage
    int price;
    std::string boughtKey;
    std::string selectionKey;
};

TEST_F(Purchase, IsKeptWholeWhenTheProcessIsKilledAfterAnyWrite) {
    const PurchaseCase cases[] = {
        {"Car", 1, 1, -1, 900, game::boughtItemKey(0, 1), game::selectedItemKey(0)},
        {"Paint", 2, 0, 5, 200, game::boughtVariationKey(0, 0, 0, 5), game::appliedVariationKey(0, 0, 0)},
        {"Part", 3, 0, 3, 250, game::boughtVariationKey(0, 0, 1, 3), game::appliedVariationKey(0, 0, 1)},
    };
    constexpr int kCash = 1000;
    for (const PurchaseCase& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string dataDir = dir.path().string();
        const std::string storePath = eng::prefsFilePath(dataDir);
        const Kept before{false, kCash, c.variation < 0 ? 0 : -1};
        const Kept after{true, kCash - c.price, c.variation < 0 ? c.item : c.variation};
        auto kept = [&] {
            eng::Log log;
            log.setEchoToStderr(false);
            auto store = eng::PrefsStore::open(storePath, log);
            return Kept{store->getString(c.boughtKey) == game::kPurchased, store->getInt(game::kPlayerCash),
                        store->getInt(c.selectionKey, -1)};
        };

        bool sawBefore = false, sawAfter = false;
        for (int killAt = 1;; ++killAt) {
            SCOPED_TRACE("killed after write " + std::to_string(killAt));
            ASSERT_LT(killAt, 20) << "the purchase never ended";
            std::filesystem::remove_all(dataDir);
            {
                eng::Log log;
                log.setEchoToStderr(false);
                auto store = eng::PrefsStore::open(storePath, log);
                store->setInt(game::kPlayerCash, kCash);
                // Car 0 is owned, so the garage starts on it selected.
                store->setString(game::boughtItemKey(0, 0), game::kPurchased);
                store->setInt(game::selectedItemKey(0), 0);
            }
            const pid_t child = fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                makeEngine(dataDir);
                startMenu();
                for (int i = 0; i < c.panelSteps; ++i) menu().NextButton();
                runGame(4.1);
                for (int i = 0; i < c.item; ++i) menu().ShopItemsNavigation("Right");
                if (c.variation >= 0) menu().Apply_Modifications(c.variation);
                int writes = 0;
                prefs().setWriteHook([&writes, killAt] {
                    if (++writes == killAt) raise(SIGKILL);
                });
                click("Canvas/ShopBar/BuyButton");
                _exit(prefs().getInt(game::kPlayerCash) == kCash - c.price ? 0 : 2);
            }
            int status = 0;
            ASSERT_EQ(waitpid(child, &status, 0), child);
            const Kept now = kept();
            if (WIFEXITED(status)) {
                ASSERT_EQ(WEXITSTATUS(status), 0) << "the purchase did not take the price";
                EXPECT_EQ(now, after) << "a purchase that ran to its end";
                break;
            }
            ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
            EXPECT_TRUE(now == before || now == after)
                << "the store holds owned=" << now.owned << ", cash " << now.cash << ", selection " << now.selection
                << ": part of a purchase";
            sawBefore |= now == before;
            sawAfter |= now == after;
        }
        EXPECT_TRUE(sawBefore) << "a kill before the commit keeps the cash and nothing bought";
        EXPECT_TRUE(sawAfter) << "a kill right after the commit keeps the purchase";
    }
}

}  // namespace
}  // namespace gametest
