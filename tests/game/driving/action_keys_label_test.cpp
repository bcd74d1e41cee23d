// What a button naming an action's keys says, from the bindings as they stand.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/input.h"
#include "game/driving/action_keys_label.h"

namespace {

TEST(ActionKeysLabel, NamesTheFirstKeyAndTheControllersButton) {
    eng::ActionMap map;
    EXPECT_EQ(game::actionKeysCaption(map, eng::Action::Retry, "Retry"), "Retry (R)");
    EXPECT_EQ(game::padButtonHint(map, eng::Action::Retry), "or LB on a controller");
    EXPECT_EQ(game::actionKeysCaption(map, eng::Action::Throttle, "Drive"), "Drive (Up)");
    EXPECT_EQ(game::padButtonHint(map, eng::Action::Throttle), "or D-pad Up on a controller");
    ASSERT_TRUE(map.bind(eng::Action::Retry, eng::Key::F5).ok);
    ASSERT_TRUE(map.bind(eng::Action::Retry, eng::Key::PadBack).ok);
    EXPECT_EQ(game::actionKeysCaption(map, eng::Action::Retry, "Retry"), "Retry (F5)");
    EXPECT_EQ(game::padButtonHint(map, eng::Action::Retry), "or Back on a controller");
    // A saved line may hold an action on its controller button alone: the caption then stands alone.
    std::vector<eng::BindingFault> faults;
    const eng::ActionMap padOnly = eng::ActionMap::parse("Retry=PadLB", &faults);
    ASSERT_TRUE(faults.empty());
    EXPECT_EQ(game::actionKeysCaption(padOnly, eng::Action::Retry, "Retry"), "Retry");
    EXPECT_EQ(game::padButtonHint(padOnly, eng::Action::Retry), "or LB on a controller");
}

}  // namespace
