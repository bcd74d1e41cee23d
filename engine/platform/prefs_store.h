// The saved store: int, float and string values under case-sensitive keys, kept in an SQLite file so
// that each write survives the process being killed once the call returns. Owned by the engine context;
// used from the main thread only (it does no locking of its own).
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace eng {

class Log;

class PrefsStore {
public:
    // Opens the store at `filePath`, creating its folder and file when absent. Never throws and never
    // returns null. A file that cannot serve as the store (not a database, damaged, of another schema,
    // unreadable, read-only) is renamed to <filePath>.corrupt-<UTC time> and the store starts empty;
    // when no file can be made at all (a read-only folder) the store keeps its values in memory only.
    // Each of these is one error line in `log`, naming the paths.
    static std::unique_ptr<PrefsStore> open(const std::string& filePath, Log& log);
    // A store without a file, empty: for tests, and the fallback above.
    static std::unique_ptr<PrefsStore> openInMemory(Log& log);

    ~PrefsStore();  // retries failed commits, then closes the file (which folds the journal into it)
    PrefsStore(const PrefsStore&) = delete;
    PrefsStore& operator=(const PrefsStore&) = delete;

    // Reads come from a copy in memory and never touch the file. A key holds one value of one type:
    // reading an absent key, or a key that holds a value of another type, returns `def`.
    int getInt(std::string_view key, int def = 0) const;
    float getFloat(std::string_view key, float def = 0.0f) const;
    std::string getString(std::string_view key, std::string_view def = "") const;
    bool hasKey(std::string_view key) const;  // present under any type

    // Each write replaces the key's value, whatever type it held, and is committed to the file before
    // it returns. Floats keep their exact 32-bit value, NaN and infinities included. A failed commit
    // is logged (once until commits work again); the value stays readable in this run and its commit
    // is retried by the next successful write, by flush() and on destruction.
    void setInt(std::string_view key, int value);
    void setFloat(std::string_view key, float value);
    void setString(std::string_view key, std::string_view value);

    // Folds every committed write into the main file and syncs it to the disk, so that the file alone
    // holds all values even after a power loss.
    void flush();

    bool persistent() const { return db_ != nullptr; }  // false for a memory-only store
    const std::string& filePath() const { return filePath_; }  // empty for a memory-only store
    std::size_t size() const { return values_.size(); }  // number of keys present

private:
    using Value = std::variant<int, float, std::string>;
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const noexcept { return std::hash<std::string_view>{}(key); }
    };
    using ValueMap = std::unordered_map<std::string, Value, KeyHash, std::equal_to<>>;
    struct Opened;

    PrefsStore(Log& log, std::string filePath, sqlite3* db, sqlite3_stmt* upsert, ValueMap values);
    static Opened openFile(const std::string& filePath);

    void write(std::string_view key, Value value);
    bool commit(const std::string& key, const Value& value);
    void retryUnsaved();

    Log& log_;
    std::string filePath_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;  // the one write statement, prepared once
    ValueMap values_;                 // the copy every read is served from
    std::unordered_set<std::string, KeyHash, std::equal_to<>> unsaved_;  // keys whose last commit failed
    bool failing_ = false;            // a commit failure was logged and none has succeeded since
};

}  // namespace eng
