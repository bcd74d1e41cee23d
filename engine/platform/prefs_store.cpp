#include "engine/platform/prefs_store.h"

#include <sqlite3.h>

#include <climits>
#include <ctime>
#include <filesystem>
#include <limits>
#include <system_error>
#include <utility>

#include "engine/core/log.h"
#include "engine/platform/data_dir.h"

namespace eng {

namespace fs = std::filesystem;

namespace {

// Marks the file as ours ("TRVT"), so a foreign database at the same path is told apart from a store.
constexpr int kApplicationId = 0x54525654;
constexpr int kSchemaVersion = 1;
// Another process holding the file (a second copy of the game) makes a write wait at most this long.
constexpr int kBusyTimeoutMs = 250;

std::string createSchemaSql() {
    return "BEGIN;"
           "CREATE TABLE prefs("
           "  key TEXT PRIMARY KEY NOT NULL,"
           "  kind TEXT NOT NULL CHECK (kind IN ('int', 'float', 'string')),"
           "  value ANY"
           ") STRICT, WITHOUT ROWID;"
           "PRAGMA application_id = " + std::to_string(kApplicationId) + ";"
           "PRAGMA user_version = " + std::to_string(kSchemaVersion) + ";"
           "COMMIT;";
}

constexpr const char* kSelectAll = "SELECT key, kind, value FROM prefs";
constexpr const char* kUpsert = "INSERT OR REPLACE INTO prefs(key, kind, value) VALUES (?1, ?2, ?3)";

constexpr const char* kSidecars[] = {"-wal", "-shm", "-journal"};

// What became of an attempt to open the file.
enum class Outcome {
    Ready,        // the store is open
    Unusable,     // the file exists but cannot be our store: move it aside and start afresh
    Unavailable,  // no file can be used at all right now: keep values in memory only
};

// Errors that say the file itself is bad, as opposed to the moment (busy, disk full, out of memory).
bool fileIsBad(int rc) {
    switch (rc & 0xff) {
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
        case SQLITE_CANTOPEN:
        case SQLITE_READONLY:
        case SQLITE_PERM:
        case SQLITE_AUTH:
        case SQLITE_FORMAT:
        case SQLITE_ERROR: return true;
        default: return false;
    }
}

std::string describe(sqlite3* db, int rc) {
    std::string text = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    return text + " (SQLite code " + std::to_string(rc) + ")";
}

// Runs a single-row query and hands back its first column; false with `rc` set on failure.
bool queryOne(sqlite3* db, const char* sql, std::string& text, int& rc) {
    sqlite3_stmt* st = nullptr;
    rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(st);
        if (rc == SQLITE_ROW) {
            const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            text = p != nullptr ? p : "";
            rc = SQLITE_OK;
        }
    }
    sqlite3_finalize(st);
    return rc == SQLITE_OK;
}

std::string timestampUtc() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &utc);
    return buf;
}

// A free name for the bad file beside it; a second failure within the same second gets a suffix.
std::string asidePathFor(const std::string& path) {
    const std::string base = path + ".corrupt-" + timestampUtc();
    std::string candidate = base;
    std::error_code ec;
    for (int n = 2; fs::exists(candidate, ec); ++n) candidate = base + "-" + std::to_string(n);
    return candidate;
}

// Renames the file and its journal files, which belong with it: a stale journal left behind would be
// replayed into the fresh file.
bool moveAside(const std::string& path, const std::string& aside, std::string& why) {
    std::error_code ec;
    fs::rename(path, aside, ec);
    if (ec) {
        why = ec.message();
        return false;
    }
    for (const char* suffix : kSidecars) {
        const std::string from = path + suffix;
        if (!fs::exists(from, ec)) continue;
        fs::rename(from, aside + suffix, ec);
        if (ec) fs::remove(from, ec);
    }
    return true;
}

// Reads one stored row into `out`; false when the row does not hold a value of its declared kind.
bool readRow(sqlite3_stmt* st, std::string& key, std::variant<int, float, std::string>& out) {
    const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    if (keyText == nullptr) return false;
    key.assign(keyText, static_cast<std::size_t>(sqlite3_column_bytes(st, 0)));
    const auto* kindText = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
    const std::string_view kind = kindText != nullptr ? kindText : "";
    const int type = sqlite3_column_type(st, 2);
    if (kind == "int" && type == SQLITE_INTEGER) {
        const sqlite3_int64 v = sqlite3_column_int64(st, 2);
        if (v < INT_MIN || v > INT_MAX) return false;
        out = static_cast<int>(v);
        return true;
    }
    if (kind == "float") {
        // SQLite turns a NaN into NULL on the way in; NULL under a float is our NaN coming back.
        if (type == SQLITE_NULL) out = std::numeric_limits<float>::quiet_NaN();
        else if (type == SQLITE_FLOAT || type == SQLITE_INTEGER) out = static_cast<float>(sqlite3_column_double(st, 2));
        else return false;
        return true;
    }
    if (kind == "string" && type == SQLITE_TEXT) {
        const auto* v = reinterpret_cast<const char*>(sqlite3_column_text(st, 2));
        out = std::string(v, static_cast<std::size_t>(sqlite3_column_bytes(st, 2)));
        return true;
    }
    return false;
}

}  // namespace

struct PrefsStore::Opened {
    Outcome outcome = Outcome::Unavailable;
    std::string reason;        // why it is not Ready
    sqlite3* db = nullptr;     // set when Ready
    sqlite3_stmt* upsert = nullptr;
    ValueMap values;
    int damagedRows = 0;       // rows skipped because they hold no valid value
    std::string firstDamagedKey;
    std::string journalMode;   // as SQLite reports it after asking for WAL
};

PrefsStore::Opened PrefsStore::openFile(const std::string& filePath) {
    Opened r;
    std::error_code ec;
    const bool existed = fs::exists(filePath, ec);
    // Everything that fails on a file that was there says the file is bad; on a file we just made, it
    // says the place is (or the moment): a failure there is never a reason to move anything aside.
    auto fail = [&](sqlite3* db, int rc, std::string reason) {
        r.outcome = existed && fileIsBad(rc) ? Outcome::Unusable : Outcome::Unavailable;
        r.reason = reason.empty() ? describe(db, rc) : std::move(reason);
        if (r.upsert != nullptr) sqlite3_finalize(r.upsert);
        r.upsert = nullptr;
        sqlite3_close_v2(db);
        r.values.clear();
        return std::move(r);
    };

    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(filePath.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return fail(db, rc, {});
    if (sqlite3_db_readonly(db, "main") == 1) return fail(db, SQLITE_READONLY, "the file is read-only");
    sqlite3_busy_timeout(db, kBusyTimeoutMs);

    // Look before changing anything: a foreign file is moved aside as it was found.
    std::string check;
    if (!queryOne(db, "PRAGMA quick_check", check, rc)) return fail(db, rc, {});
    if (check != "ok") return fail(db, SQLITE_CORRUPT, "integrity check: " + check);
    std::string appId, version, tables;
    if (!queryOne(db, "PRAGMA application_id", appId, rc) || !queryOne(db, "PRAGMA user_version", version, rc) ||
        !queryOne(db, "SELECT count(*) FROM sqlite_schema", tables, rc))
        return fail(db, rc, {});
    if (appId == "0" && version == "0" && tables == "0") {
        rc = sqlite3_exec(db, createSchemaSql().c_str(), nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) return fail(db, rc, {});
    } else if (appId != std::to_string(kApplicationId) || version != std::to_string(kSchemaVersion)) {
        return fail(db, SQLITE_FORMAT,
                    "not a store of this game (application id " + appId + ", schema version " + version + ")");
    }

    // WAL with synchronous=NORMAL: a commit is one append without a sync, yet once it returns the data is
    // in the operating system's hands and survives the process dying; only a power loss can take back the
    // last commits, which flush() guards against.
    if (!queryOne(db, "PRAGMA journal_mode = WAL", r.journalMode, rc)) return fail(db, rc, {});
    rc = sqlite3_exec(db, "PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(db, rc, {});

    sqlite3_stmt* st = nullptr;
    rc = sqlite3_prepare_v2(db, kSelectAll, -1, &st, nullptr);
    if (rc != SQLITE_OK) return fail(db, rc, {});
    std::string key;
    Value value;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        if (readRow(st, key, value)) {
            r.values.insert_or_assign(key, std::move(value));
        } else if (r.damagedRows++ == 0) {
            r.firstDamagedKey = key;
        }
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) return fail(db, rc, {});

    rc = sqlite3_prepare_v3(db, kUpsert, -1, SQLITE_PREPARE_PERSISTENT, &r.upsert, nullptr);
    if (rc != SQLITE_OK) return fail(db, rc, {});
    r.outcome = Outcome::Ready;
    r.db = db;
    return r;
}

std::unique_ptr<PrefsStore> PrefsStore::open(const std::string& filePath, Log& log) {
    const std::string folder = fs::path(filePath).parent_path().string();
    if (!folder.empty() && !ensureDir(folder)) {
        log.error("PrefsStore: cannot create the folder " + folder + " for " + filePath +
                  "; saved values are kept in memory only for this run");
        return openInMemory(log);
    }

    Opened opened = openFile(filePath);
    if (opened.outcome == Outcome::Unusable) {
        const std::string aside = asidePathFor(filePath);
        std::string why;
        if (!moveAside(filePath, aside, why)) {
            log.error("PrefsStore: " + filePath + " is unusable (" + opened.reason + ") and cannot be moved to " +
                      aside + " (" + why + "); saved values are kept in memory only for this run");
            return openInMemory(log);
        }
        log.error("PrefsStore: " + filePath + " is unusable (" + opened.reason + "); moved it to " + aside +
                  " and started an empty store");
        opened = openFile(filePath);
    }
    if (opened.outcome != Outcome::Ready) {
        log.error("PrefsStore: cannot open or create " + filePath + " (" + opened.reason +
                  "); saved values are kept in memory only for this run");
        return openInMemory(log);
    }

    if (opened.damagedRows > 0)
        log.warning("PrefsStore: " + filePath + ": skipped " + std::to_string(opened.damagedRows) +
                    " entries without a valid value (the first under key \"" + opened.firstDamagedKey + "\")");
    if (opened.journalMode != "wal")
        log.warning("PrefsStore: " + filePath + ": write-ahead journal unavailable, using \"" + opened.journalMode +
                    "\" (writes are slower but just as safe)");
    return std::unique_ptr<PrefsStore>(
        new PrefsStore(log, filePath, opened.db, opened.upsert, std::move(opened.values)));
}

std::unique_ptr<PrefsStore> PrefsStore::openInMemory(Log& log) {
    return std::unique_ptr<PrefsStore>(new PrefsStore(log, {}, nullptr, nullptr, {}));
}

PrefsStore::PrefsStore(Log& log, std::string filePath, sqlite3* db, sqlite3_stmt* upsert, ValueMap values)
    : log_(log), filePath_(std::move(filePath)), db_(db), upsert_(upsert), values_(std::move(values)) {}

PrefsStore::~PrefsStore() {
    if (db_ == nullptr) return;
    retryUnsaved();
    sqlite3_finalize(upsert_);
    sqlite3_close_v2(db_);
}

int PrefsStore::getInt(std::string_view key, int def) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return def;
    const int* v = std::get_if<int>(&it->second);
    return v != nullptr ? *v : def;
}

float PrefsStore::getFloat(std::string_view key, float def) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return def;
    const float* v = std::get_if<float>(&it->second);
    return v != nullptr ? *v : def;
}

std::string PrefsStore::getString(std::string_view key, std::string_view def) const {
    const auto it = values_.find(key);
    if (it != values_.end())
        if (const std::string* v = std::get_if<std::string>(&it->second); v != nullptr) return *v;
    return std::string(def);
}

bool PrefsStore::hasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void PrefsStore::setInt(std::string_view key, int value) { write(key, value); }
void PrefsStore::setFloat(std::string_view key, float value) { write(key, value); }
void PrefsStore::setString(std::string_view key, std::string_view value) { write(key, std::string(value)); }

void PrefsStore::write(std::string_view key, Value value) {
    auto it = values_.find(key);
    if (it == values_.end()) it = values_.emplace(std::string(key), std::move(value)).first;
    else it->second = std::move(value);
    if (db_ == nullptr) return;

    if (!commit(it->first, it->second)) {
        unsaved_.insert(it->first);
        return;
    }
    if (unsaved_.empty()) return;
    if (const auto u = unsaved_.find(it->first); u != unsaved_.end()) unsaved_.erase(u);
    retryUnsaved();
}

bool PrefsStore::commit(const std::string& key, const Value& value) {
    sqlite3_stmt* st = upsert_;
    sqlite3_bind_text64(st, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    if (const int* i = std::get_if<int>(&value)) {
        sqlite3_bind_text(st, 2, "int", 3, SQLITE_STATIC);
        sqlite3_bind_int(st, 3, *i);
    } else if (const float* f = std::get_if<float>(&value)) {
        sqlite3_bind_text(st, 2, "float", 5, SQLITE_STATIC);
        sqlite3_bind_double(st, 3, static_cast<double>(*f));
    } else {
        const std::string& s = std::get<std::string>(value);
        sqlite3_bind_text(st, 2, "string", 6, SQLITE_STATIC);
        sqlite3_bind_text64(st, 3, s.data(), s.size(), SQLITE_STATIC, SQLITE_UTF8);
    }
    const int rc = sqlite3_step(st);
    sqlite3_reset(st);
    // The bindings point into strings that may change before the next write.
    sqlite3_clear_bindings(st);

    if (rc == SQLITE_DONE) {
        if (failing_) log_.info("PrefsStore: " + filePath_ + ": saving works again");
        failing_ = false;
        return true;
    }
    if (!failing_)
        log_.error("PrefsStore: " + filePath_ + ": cannot save key \"" + key + "\": " + describe(db_, rc) +
                   "; the value is kept for this run and saving is retried");
    failing_ = true;
    return false;
}

void PrefsStore::retryUnsaved() {
    for (auto it = unsaved_.begin(); it != unsaved_.end();) {
        const auto v = values_.find(*it);
        if (v == values_.end() || commit(v->first, v->second)) it = unsaved_.erase(it);
        else return;
    }
}

void PrefsStore::flush() {
    if (db_ == nullptr) return;
    retryUnsaved();
    // A full checkpoint syncs the journal, copies it into the main file and syncs that; TRUNCATE then
    // empties the journal, so the main file alone is the whole store.
    const int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    if (rc != SQLITE_OK)
        log_.warning("PrefsStore: " + filePath_ + ": flush could not complete: " + describe(db_, rc) +
                     "; every write is still committed");
}

}  // namespace eng
