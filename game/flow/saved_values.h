// Values read from the saved store (eng::PrefsStore) checked before the game uses them: a stored index
// that names nothing falls back to its default with one log line, and stored amounts add without
// overflowing. The rules are pure functions; the two store helpers apply them and log. No state.
#pragma once

#include <optional>
#include <string_view>

namespace eng {
class Log;
class PrefsStore;
}  // namespace eng

namespace game {

// `stored` when it indexes a list of `count` entries (0 <= stored < count); nothing otherwise.
std::optional<int> indexWithin(int stored, int count);

// a + b, held at the largest or smallest int instead of wrapping past it.
int saturatingAdd(int a, int b);

// The int under `key` as an index into a list of `count` entries, `list` naming it for the log. An
// absent key reads `def`; a stored value outside the list reads `def` too, with one warning line that
// names the key, the value and the list. The store is not changed.
int readIndex(const eng::PrefsStore& prefs, std::string_view key, int count, int def, std::string_view list,
              eng::Log& log);

// Read, add, write: the int under `key` plus `amount`, held at the int range's ends (one warning line
// when it is); returns the value stored.
int addToSaved(eng::PrefsStore& prefs, std::string_view key, int amount, eng::Log& log);

}  // namespace game
