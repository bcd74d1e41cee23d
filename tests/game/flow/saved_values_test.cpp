/*
 * Checks how saved numbers are kept within bounds: an index must name an entry of its list, and a
 * sum stops at the int limits instead of wrapping. The bare rules run first as tables. The same
 * rules then run against an in-memory store, where a replaced index or a capped sum must also
 * leave exactly one warning in the log.
 */
#include "game/flow/saved_values.h"

#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>

#include "engine/core/log.h"
#include "engine/platform/prefs_store.h"

namespace {

TEST(SavedValues, AnIndexIsTakenOnlyWhenItNamesAnEntry) {
    struct Case {
        int stored, count;
        std::optional<int> expected;
    };
    // Valid indices run from 0 to count - 1, so 3 of 4 is accepted and 4 of 4 is not.
    const Case cases[] = {
        {0, 4, 0},           {3, 4, 3},        {4, 4, std::nullopt},       {99, 4, std::nullopt},
        {-1, 4, std::nullopt}, {INT_MAX, 4, std::nullopt}, {INT_MIN, 4, std::nullopt},
        {0, 0, std::nullopt},  // an empty list has no entry at all
        {INT_MAX - 1, INT_MAX, INT_MAX - 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(game::indexWithin(c.stored, c.count), c.expected) << c.stored << " of " << c.count;
}

TEST(SavedValues, AmountsAddWithoutPassingTheIntRange) {
    struct Case {
        int a, b, expected;
    };
    // Only operands of the same sign can leave the int range: INT_MAX - 50 plus 260 would pass the
    // top by 210 and is capped, while INT_MAX plus INT_MIN is exactly -1.
    const Case cases[] = {
        {1, 2, 3},
        {-5, 3, -2},
        {INT_MAX - 50, 260, INT_MAX},  // cash near the top takes a level's reward
        {INT_MAX, 1, INT_MAX},
        {INT_MAX, INT_MAX, INT_MAX},
        {INT_MIN, -1, INT_MIN},
        {INT_MIN, INT_MIN, INT_MIN},
        {INT_MAX, INT_MIN, -1},
        {INT_MAX - 1, 1, INT_MAX},
    };
    for (const Case& c : cases) EXPECT_EQ(game::saturatingAdd(c.a, c.b), c.expected) << c.a << " + " << c.b;
}

class SavedValuesStore : public ::testing::Test {
protected:
    void SetUp() override { log_.setEchoToStderr(false); }
    // Declared before prefs_, whose initializer uses it; members are built in declaration order
    // and destroyed in reverse.
    eng::Log log_;
    std::unique_ptr<eng::PrefsStore> prefs_ = eng::PrefsStore::openInMemory(log_);
};

TEST_F(SavedValuesStore, AStoredIndexOutsideItsListReadsTheDefaultWithOneLine) {
    struct Case {
        const char* name;
        std::optional<int> stored;  // nothing: the key is absent
        int expected;
        bool warns;
    };
    const Case cases[] = {
        {"absent", std::nullopt, 0, false}, {"first", 0, 0, false},       {"last", 3, 3, false},
        {"one past", 4, 0, true},           {"far past", 99, 0, true},    {"negative", -1, 0, true},
        {"largest", INT_MAX, 0, true},      {"smallest", INT_MIN, 0, true},
    };
    const std::string key = "purchaseable_Category_0purchaseable_objectSelected";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log_.clear();
        // A new store for each case keeps the absent key truly absent, and the cleared log makes
        // the warning counts below belong to this case alone.
        auto prefs = eng::PrefsStore::openInMemory(log_);
        if (c.stored) prefs->setInt(key, *c.stored);
        EXPECT_EQ(game::readIndex(*prefs, key, 4, 0, "the vehicle templates", log_), c.expected);
        EXPECT_EQ(log_.count(eng::LogLevel::Warning), c.warns ? 1 : 0);
        if (c.warns) {
            EXPECT_EQ(log_.count(eng::LogLevel::Warning, key), 1) << "the line names the key";
            EXPECT_EQ(log_.count(eng::LogLevel::Warning, "the vehicle templates"), 1) << "and the list";
            EXPECT_EQ(prefs->getInt(key), *c.stored) << "reading does not change the store";
        }
    }
}

TEST_F(SavedValuesStore, AddingToAStoredAmountSaturatesWithOneLine) {
    EXPECT_EQ(game::addToSaved(*prefs_, "PlayerCash", 260, log_), 260) << "absent reads 0";
    prefs_->setInt("PlayerCash", INT_MAX - 50);
    EXPECT_EQ(log_.count(eng::LogLevel::Warning), 0);
    EXPECT_EQ(game::addToSaved(*prefs_, "PlayerCash", 260, log_), INT_MAX);
    EXPECT_EQ(prefs_->getInt("PlayerCash"), INT_MAX);
    EXPECT_EQ(log_.count(eng::LogLevel::Warning, "PlayerCash"), 1);
    // Opposite signs need no cap, so INT_MAX - INT_MAX gives 0.
    EXPECT_EQ(game::addToSaved(*prefs_, "PlayerCash", -INT_MAX, log_), 0) << "spending from the top is exact";
}

}  // namespace
