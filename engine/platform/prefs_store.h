// The saved store: int, float and string values under case-sensitive keys, kept in an SQLite file so
// that each write survives the process being killed once the call returns. Owned by the engine context;
// used from the main thread only (it does no locking of its own).
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace eng {

class Log;

class PrefsStore {
public:
    // Opens the store at `filePath`, creating its folder and file when absent. Never throws and never
    // returns null. Nothing in an existing file is changed before it has been judged to be a store of
    // this game. Each of these is one line in `log`, naming the paths:
    // - a file that cannot serve as the store (not a database, damaged, another schema or table, a view
    //   in place of the table, unreadable) is renamed, byte for byte as it was found, to
    //   <filePath>.corrupt-<UTC time> with its journal files, and the store starts empty;
    // - a store that can be read but not written (a read-only file or folder) is read, so its values
    //   serve this run, and nothing new is kept after it (writes stay in memory);
    // - when no file can be made at all (a folder that cannot be created) the store keeps its values in
    //   memory only.
    static std::unique_ptr<PrefsStore> open(const std::string& filePath, Log& log);
    // A store without a file, empty: for tests, and the fallback above.
    static std::unique_ptr<PrefsStore> openInMemory(Log& log);
    // The store at `filePath` read for a run that must leave it as it is (a replay): its values serve
    // the run, writes stay in memory, and nothing on disk is created, changed or moved aside. A missing
    // file reads as an empty store; one that cannot be read as a store is one warning in `log`, and
    // the store starts empty.
    static std::unique_ptr<PrefsStore> openReadOnly(const std::string& filePath, Log& log);

    // Retries failed commits (waiting once more for a lock held by another process), then closes the
    // file, which folds the journal into it. A store opened from a path ends with one closing line
    // saying whether every change of the run was written, and which were not.
    ~PrefsStore();
    PrefsStore(const PrefsStore&) = delete;
    PrefsStore& operator=(const PrefsStore&) = delete;

    // Reads come from a copy in memory and never touch the file. A key holds one value of one type:
    // reading an absent key, or a key that holds a value of another type, returns `def`.
    int getInt(std::string_view key, int def = 0) const;
    float getFloat(std::string_view key, float def = 0.0f) const;
    std::string getString(std::string_view key, std::string_view def = "") const;
    bool hasKey(std::string_view key) const;  // present under any type
    enum class Kind { Int, Float, String };
    std::optional<Kind> kindOf(std::string_view key) const;  // the type of the value held; nothing when absent

    // Each write replaces the key's value, whatever type it held, and is committed to the file before
    // it returns (inside a Batch: when the batch ends). Floats keep their exact 32-bit value, NaN and
    // infinities included. A failed commit is logged (once until commits work again); the value stays
    // readable in this run and is committed, together with every other waiting value in one
    // transaction, by the next write, by flush() and on destruction. A file locked by another process
    // makes one write wait up to 250 ms; after that failure writes no longer wait until one succeeds.
    void setInt(std::string_view key, int value);
    void setFloat(std::string_view key, float value);
    void setString(std::string_view key, std::string_view value);

    // Writes made while a Batch lives are committed together, in one transaction, when the outermost
    // batch ends: after a kill at any moment the file holds all of them or none. Reads see them at once.
    // A batch left by an exception takes its writes back, in memory too, so the store stays as it was.
    class Batch {
    public:
        explicit Batch(PrefsStore& store);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        PrefsStore& store_;
        int exceptionsAtStart_;
    };

    // Folds every committed write into the main file and syncs it to the disk, so that the file alone
    // holds all values even after a power loss.
    void flush();

    bool persistent() const { return db_ != nullptr; }  // writes reach a file (false: read-only or memory-only)
    bool readOnly() const { return readOnly_; }          // read from a file that this run does not write
    const std::string& filePath() const { return filePath_; }  // the file read from; empty for memory-only
    std::size_t size() const { return values_.size(); }  // number of keys present
    std::size_t unsavedCount() const { return unsaved_.size(); }  // keys whose latest value is not in the file
    int lockWaits() const { return lockWaits_; }  // writes that waited for another process's lock

    // For crash tests: called after each row the store writes to the file and after each commit of a
    // transaction, before the call goes on.
    void setWriteHook(std::function<void()> hook) { writeHook_ = std::move(hook); }

private:
    using Value = std::variant<int, float, std::string>;
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const noexcept { return std::hash<std::string_view>{}(key); }
    };
    using ValueMap = std::unordered_map<std::string, Value, KeyHash, std::equal_to<>>;
    using KeySet = std::unordered_set<std::string, KeyHash, std::equal_to<>>;
    struct Opened;
    struct Undo {  // a key's state before the running batch first wrote it
        std::string key;
        std::optional<Value> value;
        bool wasUnsaved = false;
    };

    PrefsStore(Log& log, std::string filePath, Opened opened);
    static Opened openFile(const std::string& filePath);
    static Opened readWithoutWriting(const std::string& filePath, std::string whyNotWritable, bool immutableOnly = false);
    static int readValues(sqlite3* db, Opened& into);
    static int onBusy(void* self, int attempts);

    void write(std::string_view key, Value value);
    bool save();  // commits every unsaved key, in one transaction when there are several
    bool upsert(const std::string& key, const Value& value, int& rc);
    void reportFailure(int rc);
    void endBatch(bool rollBack);
    void logClosing();

    Log& log_;
    std::string filePath_;
    std::string intendedPath_;  // the path asked for, also when the store fell back to memory
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;  // the one write statement, prepared once
    bool readOnly_ = false;
    bool keepsNothing_ = false;       // opened read-only by request, not for want of a writable file
    ValueMap values_;                 // the copy every read is served from
    KeySet unsaved_;                  // keys whose latest value of this run is not in the file
    bool failing_ = false;            // a commit failure was logged and none has succeeded since
    std::string lastFailure_;         // why the last commit failed
    bool mayWait_ = true;             // false after a lock made a write fail, until a commit succeeds
    int lockWaits_ = 0;
    std::size_t writtenRows_ = 0;     // rows committed to the file in this run
    int batchDepth_ = 0;
    std::vector<Undo> undo_;          // of the running batch
    std::function<void()> writeHook_;
};

}  // namespace eng
