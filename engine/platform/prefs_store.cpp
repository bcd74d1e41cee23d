#include "engine/platform/prefs_store.h"

#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <exception>
#include <filesystem>
#include <utility>

#include "engine/core/log.h"
#include "engine/platform/bounded_file.h"
#include "engine/platform/data_dir.h"
#include "engine/platform/prefs_file.h"
#include "engine/platform/store_persistence.h"

namespace eng {

namespace fs = std::filesystem;

namespace {

// Another process holding the file (a second copy of the game) makes one write wait at most this long,
// polling in steps of kBusyStepMs; after such a wait failed, writes do not wait until one succeeds.
constexpr int kBusyTimeoutMs = 250;
constexpr int kBusyStepMs = 10;

constexpr const char* kUpsert = "INSERT OR REPLACE INTO prefs(key, kind, value) VALUES (?1, ?2, ?3)";

// What became of an attempt to open the file.
enum class Outcome {
    Ready,        // the store is open for reading and writing
    ReadOnly,     // the file is a store and was read, but this run cannot write it
    Unusable,     // the file exists but cannot be our store: move it aside and start afresh
    Unavailable,  // no file can be used at all right now: keep values in memory only
};

// Errors that say the file itself is bad, as opposed to the moment (busy, disk full, out of memory).
bool fileIsBad(int rc) {
    switch (rc & 0xff) {
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
        case SQLITE_CANTOPEN:
        case SQLITE_PERM:
        case SQLITE_AUTH:
        case SQLITE_FORMAT:
        case SQLITE_ERROR: return true;
        default: return false;
    }
}

// Errors that say this run may read the file but not write it (a read-only file or folder).
bool cannotWrite(int rc) {
    switch (rc & 0xff) {
        case SQLITE_READONLY:
        case SQLITE_CANTOPEN:
        case SQLITE_PERM: return true;
        default: return false;
    }
}

// Errors that say the disk refuses to take anything just now (full, failing), not that the file is
// bad: a store found there can still be read.
bool diskRefuses(int rc) { return (rc & 0xff) == SQLITE_FULL || (rc & 0xff) == SQLITE_IOERR; }

// "1 value", "3 values".
std::string counted(std::size_t n, const char* noun) {
    return std::to_string(n) + " " + noun + (n == 1 ? "" : "s");
}

bool isLock(int rc) { return (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED; }

// Up to five keys, sorted, for a log line.
std::string keyList(std::vector<std::string> sorted) {
    std::sort(sorted.begin(), sorted.end());
    constexpr std::size_t kShown = 5;
    std::string text;
    for (std::size_t i = 0; i < sorted.size() && i < kShown; ++i) text += (i > 0 ? ", \"" : "\"") + sorted[i] + "\"";
    if (sorted.size() > kShown) text += " and " + std::to_string(sorted.size() - kShown) + " more";
    return text;
}

}  // namespace

struct PrefsStore::Opened {
    Outcome outcome = Outcome::Unavailable;
    std::string reason;        // why it is not Ready
    sqlite3* db = nullptr;     // set when Ready
    sqlite3_stmt* upsert = nullptr;
    ValueMap values;
    prefs_file::Damage damage;
    std::string journalMode;   // as SQLite reports it after asking for WAL
};

// Reads a store that this run cannot write: first as a read-only connection, then, for a folder where
// not even SQLite's shared-memory file can be made, as an immutable file. The handle is closed again:
// nothing will be written through it.
int PrefsStore::readValues(sqlite3* db, Opened& r) {
    auto put = [&r](std::string key, Value value) { r.values.insert_or_assign(std::move(key), std::move(value)); };
    return prefs_file::readAll(db, put, r.damage);
}

PrefsStore::Opened PrefsStore::readWithoutWriting(const std::string& filePath, std::string whyNotWritable,
                                                  bool immutableOnly) {
    Opened r;
    const std::string attempts[] = {filePath, prefs_file::immutableUri(filePath)};
    const int flags[] = {SQLITE_OPEN_READONLY, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI};
    std::string lastFailure;
    for (int i = immutableOnly ? 1 : 0; i < 2; ++i) {
        sqlite3* db = nullptr;
        int rc = sqlite3_open_v2(attempts[i].c_str(), &db, flags[i], nullptr);
        prefs_file::Judgement j{prefs_file::Verdict::Failed, rc, prefs_file::describe(db, rc)};
        if (rc == SQLITE_OK) j = prefs_file::judge(db);
        if (j.verdict == prefs_file::Verdict::Ours) {
            rc = readValues(db, r);
            if (rc != SQLITE_OK) j = {prefs_file::Verdict::Failed, rc, prefs_file::describe(db, rc)};
        }
        sqlite3_close_v2(db);
        switch (j.verdict) {
            case prefs_file::Verdict::Ours:
            case prefs_file::Verdict::Empty:
                r.outcome = Outcome::ReadOnly;
                r.reason = std::move(whyNotWritable);
                return r;
            case prefs_file::Verdict::Foreign:
                r.outcome = Outcome::Unusable;
                r.reason = j.reason;
                return r;
            case prefs_file::Verdict::Failed:
                r.values.clear();
                lastFailure = j.reason;
                if (!cannotWrite(j.rc) && fileIsBad(j.rc)) {
                    r.outcome = Outcome::Unusable;
                    r.reason = j.reason;
                    return r;
                }
                break;
        }
    }
    r.outcome = Outcome::Unusable;
    r.reason = "cannot be read: " + lastFailure;
    return r;
}

PrefsStore::Opened PrefsStore::openFile(const std::string& filePath) {
    Opened r;
    std::error_code ec;
    const bool existed = fs::exists(filePath, ec);
    // Everything that fails on a file that was there says the file is bad; on a file we just made, it
    // says the place is (or the moment): a failure there is never a reason to move anything aside.
    auto fail = [&](sqlite3* db, int rc, std::string reason) {
        r.outcome = existed && fileIsBad(rc) ? Outcome::Unusable : Outcome::Unavailable;
        r.reason = reason.empty() ? prefs_file::describe(db, rc) : std::move(reason);
        if (r.upsert != nullptr) sqlite3_finalize(r.upsert);
        r.upsert = nullptr;
        sqlite3_close_v2(db);
        r.values.clear();
        // A full disk keeps SQLite from making its journal or shared memory, not the file from being
        // read: the player's progress is shown, and nothing new is kept (as for a read-only file).
        if (existed && diskRefuses(rc)) {
            Opened read = readWithoutWriting(filePath, "the disk takes no writes: " + r.reason);
            if (read.outcome == Outcome::ReadOnly) return read;
        }
        return std::move(r);
    };
    auto readOnly = [&](sqlite3* db, std::string why) {
        sqlite3_close_v2(db);
        const std::string folder = fs::path(filePath).parent_path().string();
        if (::access(folder.empty() ? "." : folder.c_str(), W_OK) != 0) why = "its folder is read-only";
        return readWithoutWriting(filePath, std::move(why));
    };

    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(filePath.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return existed ? readOnly(db, prefs_file::describe(db, rc)) : fail(db, rc, {});
    if (sqlite3_db_readonly(db, "main") == 1) return readOnly(db, "the file is read-only");
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    // Closing would fold a journal left beside a foreign file into it: the file moved aside must be
    // the one that was found.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    // Look before changing anything: a foreign file is moved aside as it was found.
    const prefs_file::Judgement j = prefs_file::judge(db);
    switch (j.verdict) {
        case prefs_file::Verdict::Failed:
            if (existed && cannotWrite(j.rc)) return readOnly(db, j.reason);
            return fail(db, j.rc, j.reason);
        case prefs_file::Verdict::Foreign: return fail(db, SQLITE_FORMAT, j.reason);
        case prefs_file::Verdict::Empty:
            rc = sqlite3_exec(db, prefs_file::createSchemaSql().c_str(), nullptr, nullptr, nullptr);
            if (rc != SQLITE_OK && existed && cannotWrite(rc)) return readOnly(db, prefs_file::describe(db, rc));
            if (rc != SQLITE_OK) return fail(db, rc, {});
            break;
        case prefs_file::Verdict::Ours: break;
    }

    // WAL with synchronous=NORMAL: a commit is one append without a sync, yet once it returns the data is
    // in the operating system's hands and survives the process dying; only a power loss can take back the
    // last commits, which flush() guards against.
    if (!prefs_file::queryOne(db, "PRAGMA journal_mode = WAL", r.journalMode, rc)) {
        if (cannotWrite(rc)) return readOnly(db, prefs_file::describe(db, rc));
        return fail(db, rc, {});
    }
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    rc = sqlite3_exec(db, "PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(db, rc, {});

    rc = readValues(db, r);
    if (rc != SQLITE_OK) return fail(db, rc, {});
    rc = sqlite3_prepare_v3(db, kUpsert, -1, SQLITE_PREPARE_PERSISTENT, &r.upsert, nullptr);
    if (rc != SQLITE_OK) return fail(db, rc, {});
    r.outcome = Outcome::Ready;
    r.db = db;
    return r;
}

std::unique_ptr<PrefsStore> PrefsStore::open(const std::string& filePath, Log& log) {
    auto inMemory = [&] {
        Opened none;
        return std::unique_ptr<PrefsStore>(new PrefsStore(log, filePath, std::move(none)));
    };
    const std::string folder = fs::path(filePath).parent_path().string();
    if (!folder.empty() && !ensureDir(folder)) {
        log.error("PrefsStore: cannot create the folder " + folder + " for " + filePath +
                  "; saved values are kept in memory only for this run");
        return inMemory();
    }

    // Only regular files serve as the store and its journals: SQLite would open a FIFO or a device
    // in their place and wait on it for ever. The store file itself counts as unusable then.
    for (const std::string& line : prefs_file::setAsideIrregularJournals(filePath)) log.error("PrefsStore: " + line);
    Opened opened;
    if (const std::string odd = irregularFileAt(filePath); !odd.empty()) {
        opened.outcome = Outcome::Unusable;
        opened.reason = odd;
    } else {
        opened = openFile(filePath);
    }
    if (opened.outcome == Outcome::Unusable) {
        const std::string aside = prefs_file::asidePathFor(filePath);
        std::string why;
        if (!prefs_file::moveAside(filePath, aside, why)) {
            log.error("PrefsStore: " + filePath + " is unusable (" + opened.reason + ") and cannot be moved to " +
                      aside + " (" + why + "); saved values are kept in memory only for this run");
            return inMemory();
        }
        log.error("PrefsStore: " + filePath + " is unusable (" + opened.reason + "); moved it to " + aside +
                  " and started an empty store");
        opened = openFile(filePath);
    }
    if (opened.outcome == Outcome::ReadOnly) {
        log.error("PrefsStore: " + filePath + " cannot be written (" + opened.reason + "); its " +
                  counted(opened.values.size(), "saved value") +
                  " serve this run, but nothing new will be kept after it");
    } else if (opened.outcome != Outcome::Ready) {
        log.error("PrefsStore: cannot open or create " + filePath + " (" + opened.reason +
                  "); saved values are kept in memory only for this run");
        return inMemory();
    }

    if (opened.damage.rows > 0)
        log.warning("PrefsStore: " + filePath + ": skipped " + std::to_string(opened.damage.rows) +
                    " entries without a valid value (the first under key \"" + opened.damage.firstKey + "\")");
    if (opened.outcome == Outcome::Ready && opened.journalMode != "wal")
        log.warning("PrefsStore: " + filePath + ": write-ahead journal unavailable, using \"" + opened.journalMode +
                    "\" (writes are slower but just as safe)");
    return std::unique_ptr<PrefsStore>(new PrefsStore(log, filePath, std::move(opened)));
}

std::unique_ptr<PrefsStore> PrefsStore::openInMemory(Log& log) {
    return std::unique_ptr<PrefsStore>(new PrefsStore(log, {}, Opened{}));
}

std::unique_ptr<PrefsStore> PrefsStore::openReadOnly(const std::string& filePath, Log& log) {
    Opened opened;
    std::error_code ec;
    if (fs::exists(filePath, ec)) {
        // Without a journal beside it the main file holds every value, and read as immutable it
        // leaves no journal or shared-memory file behind; with one, the journal is read too.
        opened = readWithoutWriting(filePath, "read for this run only", !fs::exists(filePath + "-wal", ec));
        if (opened.outcome != Outcome::ReadOnly) {
            log.warning("PrefsStore: " + filePath + " cannot be read (" + opened.reason + "); this run starts from an empty store");
            opened = Opened{};
        }
    }
    opened.outcome = Outcome::ReadOnly;
    log.info("PrefsStore: read " + counted(opened.values.size(), "saved value") + " from " + filePath +
             "; this run writes nothing to it");
    if (opened.damage.rows > 0)
        log.warning("PrefsStore: " + filePath + ": skipped " + std::to_string(opened.damage.rows) +
                    " entries without a valid value (the first under key \"" + opened.damage.firstKey + "\")");
    auto store = std::unique_ptr<PrefsStore>(new PrefsStore(log, filePath, std::move(opened)));
    store->keepsNothing_ = true;
    return store;
}

PrefsStore::PrefsStore(Log& log, std::string filePath, Opened opened)
    : log_(log),
      intendedPath_(std::move(filePath)),
      db_(opened.db),
      upsert_(opened.upsert),
      readOnly_(opened.outcome == Outcome::ReadOnly),
      values_(std::move(opened.values)) {
    if (db_ != nullptr || readOnly_) filePath_ = intendedPath_;
    if (db_ != nullptr) sqlite3_busy_handler(db_, &PrefsStore::onBusy, this);
}

PrefsStore::~PrefsStore() {
    if (db_ != nullptr) {
        mayWait_ = true;  // the last chance: worth one more wait for another process's lock
        save();
    }
    logClosing();
    if (db_ == nullptr) return;
    sqlite3_finalize(upsert_);
    sqlite3_close_v2(db_);
}

int PrefsStore::onBusy(void* self, int attempts) {
    auto* store = static_cast<PrefsStore*>(self);
    if (!store->mayWait_ || attempts * kBusyStepMs >= kBusyTimeoutMs) return 0;
    if (attempts == 0) ++store->lockWaits_;
    sqlite3_sleep(kBusyStepMs);
    return 1;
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

std::optional<PrefsStore::Kind> PrefsStore::kindOf(std::string_view key) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    if (std::holds_alternative<int>(it->second)) return Kind::Int;
    if (std::holds_alternative<float>(it->second)) return Kind::Float;
    return Kind::String;
}

void PrefsStore::setInt(std::string_view key, int value) { write(key, value); }
void PrefsStore::setFloat(std::string_view key, float value) { write(key, value); }
void PrefsStore::setString(std::string_view key, std::string_view value) { write(key, std::string(value)); }

void PrefsStore::write(std::string_view key, Value value) {
    auto it = values_.find(key);
    if (batchDepth_ > 0 &&
        std::none_of(undo_.begin(), undo_.end(), [&](const Undo& u) { return u.key == key; })) {
        Undo u{std::string(key), std::nullopt, unsaved_.find(key) != unsaved_.end()};
        if (it != values_.end()) u.value = it->second;
        undo_.push_back(std::move(u));
    }
    if (it == values_.end()) it = values_.emplace(std::string(key), std::move(value)).first;
    else it->second = std::move(value);
    unsaved_.insert(it->first);
    if (batchDepth_ == 0) save();
}

bool PrefsStore::save() {
    if (db_ == nullptr || unsaved_.empty()) return unsaved_.empty();
    // Waiting values go in with the new one, all or nothing: a kill during a retry can never leave half
    // of a batch that failed before.
    const bool several = unsaved_.size() > 1;
    int rc = several ? sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) : SQLITE_OK;
    for (auto it = unsaved_.begin(); rc == SQLITE_OK && it != unsaved_.end(); ++it) {
        const auto v = values_.find(*it);
        if (v != values_.end()) upsert(v->first, v->second, rc);
    }
    if (rc == SQLITE_OK && several) {
        rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK && writeHook_) writeHook_();
    }
    if (rc != SQLITE_OK) {
        if (sqlite3_get_autocommit(db_) == 0) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        reportFailure(rc);
        return false;
    }
    writtenRows_ += unsaved_.size();
    if (failing_)
        log_.info("PrefsStore: " + filePath_ + ": saving works again; " + counted(unsaved_.size(), "waiting value") +
                  " written");
    failing_ = false;
    mayWait_ = true;
    unsaved_.clear();
    persistDataFolder();
    return true;
}

bool PrefsStore::upsert(const std::string& key, const Value& value, int& rc) {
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
    const int stepped = sqlite3_step(st);
    sqlite3_reset(st);
    // The bindings point into strings that may change before the next write.
    sqlite3_clear_bindings(st);
    rc = stepped == SQLITE_DONE ? SQLITE_OK : stepped;
    if (rc == SQLITE_OK && writeHook_) writeHook_();
    return rc == SQLITE_OK;
}

void PrefsStore::reportFailure(int rc) {
    lastFailure_ = prefs_file::describe(db_, rc);
    if (isLock(rc)) mayWait_ = false;
    if (failing_) return;
    failing_ = true;
    if (isLock(rc))
        log_.error("PrefsStore: " + filePath_ + " is locked by another process (" + lastFailure_ +
                   "); changes are kept for this run and saved once it is free, and writes no longer wait for it");
    else
        log_.error("PrefsStore: " + filePath_ + ": cannot save (" + lastFailure_ +
                   "); nothing new will be kept after this run unless saving works again"
                   " (it is retried with each write)");
}

PrefsStore::Batch::Batch(PrefsStore& store) : store_(store), exceptionsAtStart_(std::uncaught_exceptions()) {
    ++store_.batchDepth_;
}

PrefsStore::Batch::~Batch() { store_.endBatch(std::uncaught_exceptions() > exceptionsAtStart_); }

void PrefsStore::endBatch(bool rollBack) {
    if (--batchDepth_ > 0) return;
    if (rollBack) {
        for (auto u = undo_.rbegin(); u != undo_.rend(); ++u) {
            if (u->value) values_.insert_or_assign(u->key, std::move(*u->value));
            else values_.erase(u->key);
            if (!u->wasUnsaved) unsaved_.erase(u->key);
        }
    }
    undo_.clear();
    if (!rollBack) save();
}

void PrefsStore::flush() {
    if (db_ == nullptr) return;
    save();
    // A full checkpoint syncs the journal, copies it into the main file and syncs that; TRUNCATE then
    // empties the journal, so the main file alone is the whole store.
    const int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    if (rc == SQLITE_OK) return;
    const std::string still = unsaved_.empty() ? "every write is still committed"
                                               : counted(unsaved_.size(), "changed value") + " still waiting to be saved";
    log_.warning("PrefsStore: " + filePath_ + ": flush could not complete: " + prefs_file::describe(db_, rc) + "; " + still);
}

void PrefsStore::logClosing() {
    if (intendedPath_.empty()) return;  // a store meant to live in memory: nothing was to be kept
    const std::string& path = intendedPath_;
    const std::string n = counted(unsaved_.size(), "changed value");
    if (db_ != nullptr) {
        if (unsaved_.empty() && writtenRows_ == 0)
            log_.info("PrefsStore: closed " + path + ": nothing was changed in this run");
        else if (unsaved_.empty())
            log_.info("PrefsStore: closed " + path + ": every change of this run is saved (" +
                      counted(writtenRows_, "value") + " written)");
        else
            log_.error("PrefsStore: closed " + path + ": " + n + " of this run not saved (" +
                       keyList({unsaved_.begin(), unsaved_.end()}) + "), the file keeps their earlier values; " +
                       counted(writtenRows_, "value") + " written; the last failure: " + lastFailure_);
        return;
    }
    const std::string what = keepsNothing_ ? "closed " + path + " unchanged, as this run keeps nothing"
                             : readOnly_   ? "closed " + path + " unchanged, as it could not be written"
                                           : "closed the memory-only store that stood in for " + path;
    if (unsaved_.empty())
        log_.info("PrefsStore: " + what + "; nothing was changed in this run");
    else if (keepsNothing_)
        log_.info("PrefsStore: " + what + "; " + n + " of this run left out (" + keyList({unsaved_.begin(), unsaved_.end()}) + ")");
    else
        log_.warning("PrefsStore: " + what + "; " + n + " of this run not kept (" +
                     keyList({unsaved_.begin(), unsaved_.end()}) + ")");
}

}  // namespace eng
