#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "engine/prefs/prefs_store.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// The store on disk: one SQLite table, one committed statement per write, so a write that returned
// true survives a killed process. WAL with synchronous=NORMAL: a power loss can drop the last writes
// (until Save) but never leaves a half-written file.
//
// A write that another process's lock holds up for longer than kBusyTimeoutMs is kept pending:
// gets see it at once, and it reaches the file with the next write, at RetryPending or at close.
class SqlitePrefsStore : public PrefsStore {
public:
    // How long a write waits for another process that holds the file's lock before it is kept
    // pending.
    static constexpr int kBusyTimeoutMs = 100;

    // Opens the store in `file`, creating it (not its folder) when missing. Gives:
    // - the store on the file, when the file can be read and written. A file that is not a usable
    //   store (not a database, failing the integrity or the schema check, a folder) is first moved
    //   aside with its -wal/-shm files under a timestamped name, never deleted; that is logged as an
    //   error naming both files, and a fresh store is made in its place.
    // - an in-memory store, with `problem` saying why, when the file is good but cannot be written
    //   (read-only file, folder or disk: it holds a copy of the file's values) or cannot be read at
    //   all (no permission: it starts empty). The file is left exactly as it is.
    // - null, with `problem` saying why, when no store could be made; a file that is only busy
    //   (another process holds it) is left alone.
    static std::unique_ptr<PrefsStore> Open(const std::filesystem::path& file, std::string& problem);
    // As above; the problem, if any, is logged as an error.
    static std::unique_ptr<PrefsStore> Open(const std::filesystem::path& file);

    ~SqlitePrefsStore() override;
    SqlitePrefsStore(const SqlitePrefsStore&) = delete;
    SqlitePrefsStore& operator=(const SqlitePrefsStore&) = delete;

    std::optional<PrefValue> Get(std::string_view key) override;
    bool Set(std::string_view key, const PrefValue& value) override;
    bool Delete(std::string_view key) override;
    bool DeleteAll() override;
    bool Save() override;
    bool RetryPending() override;
    std::size_t PendingCount() const override { return pending.size(); }
    void BeginBatch() override { ++batchDepth; }
    bool CommitBatch() override;

    const std::filesystem::path& File() const { return file; }

private:
    explicit SqlitePrefsStore(std::filesystem::path file) : file(std::move(file)) {}
    // Opens and checks `file` without moving anything. On failure `fileAtFault` tells whether the
    // file itself is the problem (as opposed to a lock held elsewhere or a full disk), and
    // `readOnly` whether it only refused to be written.
    static std::unique_ptr<SqlitePrefsStore> TryOpen(const std::filesystem::path& file, std::string& reason,
                                                     bool& fileAtFault, bool& readOnly);
    // Whether a write goes through, tried in a transaction that is rolled back.
    int TryWrite();
    // Writes the pending values in one transaction; false, keeping them, when the lock is still held.
    bool Flush();
    // A write that the lock held up: kept for later.
    void Hold(std::string_view key, std::optional<PrefValue> value);
    // Steps a bound write of `key` (`value`, or nullopt to delete). A write the lock holds up is
    // kept pending; another failure is logged with `what` and `key`. Both return false.
    bool RunWrite(sqlite3_stmt* statement, int boundResult, std::string_view what, std::string_view key,
                  std::optional<PrefValue> value);
    void LogFailure(int rc, std::string_view what, std::optional<std::string_view> key);
    std::string Describe(int rc) const;
    void LogUnfitRows();

    std::filesystem::path file;
    sqlite3* db = nullptr;
    sqlite3_stmt* getStatement = nullptr;
    sqlite3_stmt* setStatement = nullptr;
    sqlite3_stmt* deleteStatement = nullptr;
    sqlite3_stmt* deleteAllStatement = nullptr;
    // Key -> value to set, or nullopt to delete.
    std::map<std::string, std::optional<PrefValue>, std::less<>> pending;
    // Open batches: their writes wait in `pending` for the outermost commit.
    int batchDepth = 0;
    // Whether another process's lock held `pending` back (rather than a batch).
    bool lockHeld = false;
};

}  // namespace engine
