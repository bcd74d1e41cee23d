// The overlap bookkeeping behind trigger events, without a world.
#include <gtest/gtest.h>

#include "engine/physics/trigger_tracker.h"

namespace eng {
namespace {

using K = TriggerEvent::Kind;

// Reduces events to kind and pair but keeps their order, so one == compares a whole step including
// its sequence.
std::vector<std::pair<K, OverlapPair>> kinds(const std::vector<TriggerEvent>& ev) {
    std::vector<std::pair<K, OverlapPair>> out;
    for (const auto& e : ev) out.push_back({e.kind, e.pair});
    return out;
}

TEST(TriggerTrackerTest, StepsGiveEnterThenStaysThenExit) {
    // Each update() takes the full set of pairs touching in one step and compares it with the set
    // kept from the call before, so the order of these calls is the test.
    TriggerTracker t;
    const OverlapPair p{1, 2};
    EXPECT_EQ(kinds(t.update({p, p})), (std::vector<std::pair<K, OverlapPair>>{{K::Enter, p}})) << "duplicates count once";
    EXPECT_EQ(kinds(t.update({p})), (std::vector<std::pair<K, OverlapPair>>{{K::Stay, p}}));
    EXPECT_EQ(kinds(t.update({p})), (std::vector<std::pair<K, OverlapPair>>{{K::Stay, p}}));
    EXPECT_EQ(kinds(t.update({})), (std::vector<std::pair<K, OverlapPair>>{{K::Exit, p}}));
    EXPECT_TRUE(t.update({}).empty());
}

TEST(TriggerTrackerTest, AStepListsEntersThenStaysThenExitsInPairOrder) {
    TriggerTracker t;
    t.update({{5, 9}, {3, 9}});
    // The step before held 3 and 5, this one holds 7, 3 and 1: 1 and 7 are new, 3 remains, 5 is
    // gone. The input is deliberately unsorted, while the result is sorted within each kind.
    const auto ev = kinds(t.update({{7, 9}, {3, 9}, {1, 9}}));
    const std::vector<std::pair<K, OverlapPair>> want{{K::Enter, {1, 9}}, {K::Enter, {7, 9}}, {K::Stay, {3, 9}}, {K::Exit, {5, 9}}};
    EXPECT_EQ(ev, want);
}

TEST(TriggerTrackerTest, ForgottenPartyEndsWithoutExit) {
    TriggerTracker t;
    t.update({{1, 2}, {1, 3}, {4, 2}});
    t.forget(2);
    EXPECT_FALSE(t.overlapping({1, 2}));
    EXPECT_TRUE(t.overlapping({1, 3}));
    // {1, 2} and {4, 2} are missing from this step too, yet give no exit because forget(2) already
    // removed them. {1, 3} goes on as a stay although 1 had also been paired with 2.
    const auto ev = kinds(t.update({{1, 3}}));
    EXPECT_EQ(ev, (std::vector<std::pair<K, OverlapPair>>{{K::Stay, {1, 3}}}));
}

}  // namespace
}  // namespace eng
