#pragma once

#include <filesystem>
#include <memory>

#include "engine/prefs/prefs_store.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// The store on disk: one SQLite table, one committed statement per write, so a write that returned
// true survives a killed process. WAL with synchronous=NORMAL: a power loss can drop the last writes
// (until Save) but never leaves a half-written file.
class SqlitePrefsStore : public PrefsStore {
public:
    // How long a write waits for another process that holds the file's lock before it fails.
    static constexpr int kBusyTimeoutMs = 100;

    // Opens the store in `file`, creating it (not its folder) when missing. A file that is not a
    // usable store (unopenable, not a database, failing the integrity or the schema check) is moved
    // aside with its -wal/-shm files under a timestamped name, never deleted; that is logged as an
    // error naming both files and a fresh store is made in its place. A file that is only busy
    // (another process holds it) is left alone. Null, after logging why, when no store could be made.
    static std::unique_ptr<SqlitePrefsStore> Open(const std::filesystem::path& file);

    ~SqlitePrefsStore() override;
    SqlitePrefsStore(const SqlitePrefsStore&) = delete;
    SqlitePrefsStore& operator=(const SqlitePrefsStore&) = delete;

    std::optional<PrefValue> Get(std::string_view key) override;
    bool Set(std::string_view key, const PrefValue& value) override;
    bool Delete(std::string_view key) override;
    bool DeleteAll() override;
    bool Save() override;

    const std::filesystem::path& File() const { return file; }

private:
    explicit SqlitePrefsStore(std::filesystem::path file) : file(std::move(file)) {}
    // Opens and checks `file` without moving anything. On failure `fileAtFault` tells whether the
    // file itself is the problem (as opposed to a lock held elsewhere or a full disk).
    static std::unique_ptr<SqlitePrefsStore> TryOpen(const std::filesystem::path& file, std::string& reason,
                                                     bool& fileAtFault);
    // Steps a bound write statement; a failure is logged with `what` and `key` and returns false.
    bool RunWrite(sqlite3_stmt* statement, int boundResult, std::string_view what,
                  std::optional<std::string_view> key);
    void LogFailure(int rc, std::string_view what, std::optional<std::string_view> key);
    std::string Describe(int rc) const;
    void LogUnfitRows();

    std::filesystem::path file;
    sqlite3* db = nullptr;
    sqlite3_stmt* getStatement = nullptr;
    sqlite3_stmt* setStatement = nullptr;
    sqlite3_stmt* deleteStatement = nullptr;
    sqlite3_stmt* deleteAllStatement = nullptr;
};

}  // namespace engine
