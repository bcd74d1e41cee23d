/*
 * Tells whether an open SQLite database is a usable store, reads its rows, and gets files that
 * cannot serve out of the way. judge() comes first and changes nothing: Empty lets the caller run
 * createSchemaSql(), and Ours lets it call readAll(). For an unusable file, asidePathFor() picks
 * the name that moveAside() then renames it to, sidecars included. setAsideIrregularJournals() has
 * to run before SQLite opens the path, because the opening itself could stall.
 */
#include "engine/platform/prefs_file.h"

#include <sqlite3.h>

#include <climits>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <limits>
#include <system_error>
#include <vector>

#include "engine/platform/bounded_file.h"

namespace eng::prefs_file {

namespace fs = std::filesystem;

namespace {

// Marks the file as ours ("TRVT"), so a foreign database at the same path is told apart from a store.
constexpr int kApplicationId = 0x54525654;
// judge() wants exactly this number, so raising it alone turns every existing store into a Foreign
// one, which PrefsStore moves aside.
constexpr int kSchemaVersion = 1;

// SQLite keeps this text in its schema exactly as given: a file whose table reads otherwise is not ours.
constexpr const char* kCreateTable =
    "CREATE TABLE prefs("
    "  key TEXT PRIMARY KEY NOT NULL,"
    "  kind TEXT NOT NULL CHECK (kind IN ('int', 'float', 'string')),"
    "  value ANY"
    ") STRICT, WITHOUT ROWID";

// readRow() reads these columns by position: 0 key, 1 kind, 2 value.
constexpr const char* kSelectAll = "SELECT key, kind, value FROM prefs";
constexpr const char* kSelectSchema = "SELECT type, name, sql FROM sqlite_schema ORDER BY type, name";

constexpr const char* kSidecars[] = {"-wal", "-shm", "-journal"};

// The text is fetched before its length, as SQLite's byte count then refers to that UTF-8 form.
// Zero bytes inside the text are kept, and NULL becomes an empty string.
std::string columnText(sqlite3_stmt* st, int column) {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, column));
    return p != nullptr ? std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(st, column))) : std::string();
}

// Reads one stored row into `out`; false when the row does not hold a value of its declared kind.
bool readRow(sqlite3_stmt* st, std::string& key, Value& out) {
    if (sqlite3_column_type(st, 0) != SQLITE_TEXT) return false;
    key = columnText(st, 0);
    const std::string kind = columnText(st, 1);
    const int type = sqlite3_column_type(st, 2);
    if (kind == "int" && type == SQLITE_INTEGER) {
        const sqlite3_int64 v = sqlite3_column_int64(st, 2);
        // SQLite integers have 64 bits: 2147483648 is refused here, where a bare cast would turn
        // it into -2147483648.
        if (v < INT_MIN || v > INT_MAX) return false;
        out = static_cast<int>(v);
        return true;
    }
    // An integer under this kind is accepted as well, so a stored 3 reads as 3.0f.
    if (kind == "float") {
        // SQLite turns a NaN into NULL on the way in; NULL under a float is our NaN coming back.
        if (type == SQLITE_NULL) out = std::numeric_limits<float>::quiet_NaN();
        else if (type == SQLITE_FLOAT || type == SQLITE_INTEGER) out = static_cast<float>(sqlite3_column_double(st, 2));
        else return false;
        return true;
    }
    if (kind == "string" && type == SQLITE_TEXT) {
        out = columnText(st, 2);
        return true;
    }
    return false;
}

// Digits and letters only, so it can go into a file name; the 16 characters fit the buffer with
// room to spare.
std::string timestampUtc() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &utc);
    return buf;
}

}  // namespace

// One transaction covers the table and both marks, so a process killed halfway leaves the file
// still Empty, not marked but without its table.
std::string createSchemaSql() {
    return std::string("BEGIN;") + kCreateTable + ";"
           "PRAGMA application_id = " + std::to_string(kApplicationId) + ";"
           "PRAGMA user_version = " + std::to_string(kSchemaVersion) + ";"
           "COMMIT;";
}

// With a connection the text describes its latest SQLite call, so call this before making another
// one on it; `rc` then supplies only the number.
std::string describe(sqlite3* db, int rc) {
    std::string text = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    return text + " (SQLite code " + std::to_string(rc) + ")";
}

// A query that yields no row counts as a failure, with `rc` left at SQLITE_DONE. Rows after the
// first are ignored.
bool queryOne(sqlite3* db, const char* sql, std::string& text, int& rc) {
    sqlite3_stmt* st = nullptr;
    rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(st);
        if (rc == SQLITE_ROW) {
            text = columnText(st, 0);
            rc = SQLITE_OK;
        }
    }
    sqlite3_finalize(st);
    return rc == SQLITE_OK;
}

Judgement judge(sqlite3* db) {
    auto failed = [&](int rc) { return Judgement{Verdict::Failed, rc, describe(db, rc)}; };
    int rc = SQLITE_OK;
    std::string check, appId, version;
    if (!queryOne(db, "PRAGMA quick_check", check, rc)) return failed(rc);
    // A sound database answers with the single row "ok"; otherwise the first row names a problem,
    // which is enough for the log.
    if (check != "ok") return {Verdict::Foreign, SQLITE_CORRUPT, "integrity check: " + check};
    if (!queryOne(db, "PRAGMA application_id", appId, rc) || !queryOne(db, "PRAGMA user_version", version, rc))
        return failed(rc);

    struct Entry {
        std::string type, name, sql;
    };
    std::vector<Entry> schema;
    sqlite3_stmt* st = nullptr;
    rc = sqlite3_prepare_v2(db, kSelectSchema, -1, &st, nullptr);
    // Setting rc back to SQLITE_OK after each row lets the next step run. The loop ends with
    // SQLITE_DONE after the last row, or with the error code; a failed prepare skips it and keeps
    // its own code.
    while (rc == SQLITE_OK && (rc = sqlite3_step(st)) == SQLITE_ROW) {
        schema.push_back({columnText(st, 0), columnText(st, 1), columnText(st, 2)});
        rc = SQLITE_OK;
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE && rc != SQLITE_OK) return failed(rc);

    // Tested before the companion tables are dropped from the list: a file holding only those,
    // without our marks, is Foreign and gets no schema.
    if (appId == "0" && version == "0" && schema.empty()) return {Verdict::Empty, SQLITE_OK, {}};
    // Both marks arrive as decimal text, so the constants are converted to match; the application
    // id reads "1414682196".
    if (appId != std::to_string(kApplicationId) || version != std::to_string(kSchemaVersion))
        return {Verdict::Foreign, SQLITE_FORMAT,
                "not a store of this game (application id " + appId + ", schema version " + version + ")"};
    // The games services client keeps its own tables in the same file; they are not the store's to judge.
    std::erase_if(schema, [](const Entry& e) { return e.name.starts_with(kCompanionTablePrefix); });
    // WITHOUT ROWID keeps the primary key in the table itself and lists no index for it, so a
    // store has exactly one entry. An added index, trigger or view makes the file Foreign.
    if (schema.size() == 1 && schema[0].type == "table" && schema[0].name == "prefs" && schema[0].sql == kCreateTable)
        return {Verdict::Ours, SQLITE_OK, {}};
    std::string found;
    for (const Entry& e : schema) {
        if (!found.empty()) found += ", ";
        found += e.type + " " + e.name;
        if (e.type == "table" && e.name == "prefs") found += " of another shape";
    }
    return {Verdict::Foreign, SQLITE_FORMAT,
            "our marks, but not the store's table (found " + (found.empty() ? std::string("nothing") : found) + ")"};
}

// Rows reach `put` as they are read, so a failure can follow values already handed over; the
// caller must discard those. A damaged row is counted and does not stop the reading.
int readAll(sqlite3* db, const std::function<void(std::string key, Value value)>& put, Damage& damage) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, kSelectAll, -1, &st, nullptr);
    if (rc != SQLITE_OK) return rc;
    std::string key;
    Value value;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        if (readRow(st, key, value)) put(key, std::move(value));
        else if (damage.rows++ == 0) damage.firstKey = key;
    }
    sqlite3_finalize(st);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Bytes with a meaning in a URI are escaped: "/a b?.db" gives "file:/a%20b%3F.db?immutable=1". A
// bare '?' would end the path early.
std::string immutableUri(const std::string& path) {
    std::string uri = "file:";
    // Unsigned, because a negative char would print as eight hex digits instead of two.
    for (const unsigned char c : path) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           c == '/' || c == '-' || c == '_' || c == '.' || c == '~';
        if (plain) {
            uri += static_cast<char>(c);
        } else {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            uri += hex;
        }
    }
    return uri + "?immutable=1";
}

std::string asidePathFor(const std::string& path) {
    const std::string base = path + ".corrupt-" + timestampUtc();
    std::string candidate = base;
    std::error_code ec;
    // The second name tried ends in "-2", the third in "-3". With an error code, exists() answers
    // false on failure, so a folder that cannot be examined ends the loop.
    for (int n = 2; fs::exists(candidate, ec); ++n) candidate = base + "-" + std::to_string(n);
    return candidate;
}

std::vector<std::string> setAsideIrregularJournals(const std::string& path) {
    std::vector<std::string> lines;
    for (const char* suffix : kSidecars) {
        const std::string journal = path + suffix;
        const std::string odd = irregularFileAt(journal);
        if (odd.empty()) continue;
        const std::string aside = asidePathFor(journal);
        std::error_code ec;
        fs::rename(journal, aside, ec);
        // A failed rename is only reported, and the remaining sidecars are still looked at.
        lines.push_back(journal + " is " + odd + (ec ? "; it cannot be moved (" + ec.message() + ")" : "; moved it to " + aside));
    }
    return lines;
}

bool moveAside(const std::string& path, const std::string& aside, std::string& why) {
    std::error_code ec;
    // The main file goes first: if it cannot be renamed, its journals have not been touched and
    // still belong to it.
    fs::rename(path, aside, ec);
    if (ec) {
        why = ec.message();
        return false;
    }
    for (const char* suffix : kSidecars) {
        const std::string from = path + suffix;
        if (!fs::exists(from, ec)) continue;
        // The suffix goes after the new name, so SQLite still finds the journal beside the moved
        // database. If the rename fails, the sidecar is deleted rather than left for the fresh
        // file.
        fs::rename(from, aside + suffix, ec);
        if (ec) fs::remove(from, ec);
    }
    return true;
}

}  // namespace eng::prefs_file
