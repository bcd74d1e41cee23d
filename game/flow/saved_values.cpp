/*
 * Guards for saved ints: an index is tested against the list size the caller passes, and a sum is
 * formed in a wider type and then clamped.
 */
#include "game/flow/saved_values.h"

#include <algorithm>
#include <limits>
#include <string>

#include "engine/core/log.h"
#include "engine/platform/prefs_store.h"

namespace game {

std::optional<int> indexWithin(int stored, int count) {
    if (stored < 0 || stored >= count) return std::nullopt;
    return stored;
}

int saturatingAdd(int a, int b) {
    const long long sum = static_cast<long long>(a) + b;  // exact: two ints cannot overflow a long long
    constexpr long long kLow = std::numeric_limits<int>::min(), kHigh = std::numeric_limits<int>::max();
    // 2147483647 plus 1 comes out as 2147483647, not as a negative number.
    return static_cast<int>(std::clamp(sum, kLow, kHigh));
}

int readIndex(const eng::PrefsStore& prefs, std::string_view key, int count, int def, std::string_view list,
              eng::Log& log) {
    const int stored = prefs.getInt(key, def);
    if (const auto index = indexWithin(stored, count)) return *index;
    // Reached with an absent key when def itself lies outside the list, as any def does with count
    // 0. No saved value is wrong then, so nothing is logged, and the result still indexes nothing.
    if (!prefs.hasKey(key)) return def;
    log.warning("saved value " + std::to_string(stored) + " under \"" + std::string(key) + "\" names no entry of " +
                std::string(list) + " (" + std::to_string(count) + " entries); using " + std::to_string(def));
    return def;
}

int addToSaved(eng::PrefsStore& prefs, std::string_view key, int amount, eng::Log& log) {
    const int stored = prefs.getInt(key);
    const int sum = saturatingAdd(stored, amount);
    // Forming the exact sum again shows whether the clamp changed it.
    if (static_cast<long long>(stored) + amount != sum)
        log.warning("saved value " + std::to_string(stored) + " under \"" + std::string(key) + "\" plus " +
                    std::to_string(amount) + " passes the int range; stored " + std::to_string(sum));
    prefs.setInt(key, sum);
    return sum;
}

}  // namespace game
