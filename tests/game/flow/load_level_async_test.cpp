/*
 * Checks that load progress is divided by 0.9 and capped at 100, so 0.45 fills half the bar.
 */
#include "game/flow/load_level_async.h"

#include <gtest/gtest.h>

TEST(LoadLevelAsync, TheBarShowsProgressOverNinetyPercentAsAShare) {
    const std::pair<float, float> cases[] = {{0.0f, 0.0f}, {0.3f, 33.3333f}, {0.45f, 50.0f}, {0.9f, 100.0f}, {0.95f, 100.0f}, {1.0f, 100.0f}};
    for (const auto& [progress, bar] : cases) EXPECT_NEAR(game::loadingBarValue(progress), bar, 1e-4f) << progress;
}
