// The SQLite file behind PrefsStore: its schema, how a file found at the store's path is judged to be
// a store of this game, how its rows are read, and how a file that is not is moved aside. Free
// functions with no state, used by PrefsStore only.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct sqlite3;

namespace eng::prefs_file {

using Value = std::variant<int, float, std::string>;

// Tables and indexes of other platform clients that share the store's file carry names beginning
// with this; the store neither reads them nor counts them against a file being a store of this game.
inline constexpr std::string_view kCompanionTablePrefix = "games_";

// The statements that make an empty file a store: the table, and the marks that tell it apart.
std::string createSchemaSql();

// What a file holds, judged by reading only: nothing in it is changed.
enum class Verdict {
    Ours,     // a store of this game: our marks and exactly our table
    Empty,    // a database with nothing in it (a new or empty file): the schema may be made
    Foreign,  // a database that is not a store of this game (another schema, a view for the table, damage)
    Failed,   // it could not be read (rc says why)
};
struct Judgement {
    Verdict verdict = Verdict::Failed;
    int rc = 0;           // the SQLite code when Failed
    std::string reason;   // for the log, when not Ours or Empty
};
Judgement judge(sqlite3* db);

// Rows skipped while reading because they hold no valid value.
struct Damage {
    int rows = 0;
    std::string firstKey;
};
// Hands every valid row of a judged store to `put`; the SQLite code of the read (SQLITE_OK when done).
int readAll(sqlite3* db, const std::function<void(std::string key, Value value)>& put, Damage& damage);

// Runs a single-row query and hands back its first column; false with `rc` set on failure.
bool queryOne(sqlite3* db, const char* sql, std::string& text, int& rc);
// SQLite's message for the connection (or for `rc` alone without one) and the code.
std::string describe(sqlite3* db, int rc);

// A URI that opens `path` as immutable: read without locks or shared memory, for a folder where not
// even those can be made.
std::string immutableUri(const std::string& path);

// A free name for the bad file beside it; a second failure within the same second gets a suffix.
std::string asidePathFor(const std::string& path);
// Journal files beside `path` that are not regular files (a FIFO or a device, which SQLite would
// open and stall on) are renamed aside, each to its own free name; a line for each for the log.
std::vector<std::string> setAsideIrregularJournals(const std::string& path);

// Renames the file and its journal files, which belong with it: a stale journal left behind would be
// replayed into the fresh file. False with `why` set when the file itself cannot be renamed.
bool moveAside(const std::string& path, const std::string& aside, std::string& why);

}  // namespace eng::prefs_file
