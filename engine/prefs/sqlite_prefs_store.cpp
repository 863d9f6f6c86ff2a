#include "engine/prefs/sqlite_prefs_store.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstring>
#include <ctime>
#include <fstream>
#include <functional>
#include <limits>
#include <system_error>

#include "engine/core/log.h"
#include "engine/prefs/memory_prefs_store.h"

namespace engine {
namespace fs = std::filesystem;
namespace {

// WITHOUT ROWID: the key is the only index, so a set writes one b-tree, not two.
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) "
    "WITHOUT ROWID";
constexpr const char* kGet = "SELECT kind, value FROM prefs WHERE key = ?1";
constexpr const char* kSet =
    "INSERT INTO prefs (key, kind, value) VALUES (?1, ?2, ?3) "
    "ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, value = excluded.value";
constexpr const char* kDelete = "DELETE FROM prefs WHERE key = ?1";
constexpr const char* kDeleteAll = "DELETE FROM prefs";

constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal"};

// Leaves the statement ready for its next use, and ends its read transaction: a statement left
// mid-step would hold the log open and block every checkpoint.
struct ResetOnExit {
    sqlite3_stmt* statement;
    ~ResetOnExit() {
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
    }
};

int BindText(sqlite3_stmt* statement, int index, std::string_view text) {
    if (text.size() > static_cast<std::size_t>(INT_MAX)) return SQLITE_TOOBIG;
    // An empty view may carry a null pointer, which would bind SQL NULL instead of "".
    const char* data = text.data() ? text.data() : "";
    // Static: the caller's text outlives the step, and ResetOnExit drops the binding after it.
    return sqlite3_bind_text(statement, index, data, static_cast<int>(text.size()), SQLITE_STATIC);
}

int BindValue(sqlite3_stmt* statement, int index, const PrefValue& value) {
    switch (KindOf(value)) {
        case PrefKind::Int:
            return sqlite3_bind_int64(statement, index, std::get<std::int32_t>(value));
        case PrefKind::Float: {
            float f = std::get<float>(value);
            // SQLite turns a NaN into NULL anyway; Decode reads NULL back as NaN.
            if (std::isnan(f)) return sqlite3_bind_null(statement, index);
            return sqlite3_bind_double(statement, index, f);
        }
        case PrefKind::String:
            return BindText(statement, index, std::get<std::string>(value));
    }
    return SQLITE_MISUSE;
}

// The value in columns (kindColumn, kindColumn + 1), or nullopt when the stored value does not fit
// its kind (a file edited by hand or by another program).
std::optional<PrefValue> Decode(sqlite3_stmt* statement, int kindColumn) {
    if (sqlite3_column_type(statement, kindColumn) != SQLITE_INTEGER) return std::nullopt;
    sqlite3_int64 kind = sqlite3_column_int64(statement, kindColumn);
    int valueColumn = kindColumn + 1;
    int type = sqlite3_column_type(statement, valueColumn);
    if (kind == static_cast<int>(PrefKind::Int)) {
        if (type != SQLITE_INTEGER) return std::nullopt;
        sqlite3_int64 n = sqlite3_column_int64(statement, valueColumn);
        if (n < INT32_MIN || n > INT32_MAX) return std::nullopt;
        return PrefValue(std::in_place_index<0>, static_cast<std::int32_t>(n));
    }
    if (kind == static_cast<int>(PrefKind::Float)) {
        if (type == SQLITE_NULL) return PrefValue(std::numeric_limits<float>::quiet_NaN());
        if (type == SQLITE_INTEGER)
            return PrefValue(static_cast<float>(sqlite3_column_int64(statement, valueColumn)));
        if (type != SQLITE_FLOAT) return std::nullopt;
        double d = sqlite3_column_double(statement, valueColumn);
        // Beyond the float range the conversion is undefined.
        if (std::isfinite(d) && std::fabs(d) > FLT_MAX) return std::nullopt;
        return PrefValue(static_cast<float>(d));
    }
    if (kind == static_cast<int>(PrefKind::String)) {
        if (type != SQLITE_TEXT) return std::nullopt;
        const unsigned char* text = sqlite3_column_text(statement, valueColumn);
        int bytes = sqlite3_column_bytes(statement, valueColumn);
        return PrefValue(std::string(text ? reinterpret_cast<const char*>(text) : "", bytes));
    }
    return std::nullopt;
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
    const unsigned char* text = sqlite3_column_text(statement, column);
    int bytes = sqlite3_column_bytes(statement, column);
    return std::string(text ? reinterpret_cast<const char*>(text) : "", bytes);
}

// Runs one statement, handing every row to `row`; the SQLite result code (SQLITE_OK when done).
int Query(sqlite3* db, const char* sql, const std::function<void(sqlite3_stmt*)>& row = {}) {
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    if (rc != SQLITE_OK) return rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW)
        if (row) row(statement);
    sqlite3_finalize(statement);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Whether an open failure says the file itself is bad. A lock held by another process, a full disk,
// an I/O error or a permission may pass: moving the file aside then would hide a good save.
bool FileAtFault(int rc) {
    switch (rc & 0xff) {
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
        case SQLITE_CANTOPEN:
        case SQLITE_FORMAT:
            return true;
        default:
            return false;
    }
}

bool IsBusy(int rc) {
    return (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED;
}

bool IsReadOnly(int rc) {
    return (rc & 0xff) == SQLITE_READONLY || (rc & 0xff) == SQLITE_PERM;
}

enum class Access { Missing, NotAFile, ReadWrite, ReadOnly, Unreadable };

// What the process may do with the file, asked of the system before SQLite opens it: SQLite opens
// a file it cannot write read-only without a word, and one it cannot read fails as CANTOPEN, which
// would look like a broken file.
Access AccessOf(const fs::path& file, std::string& why) {
    struct stat info {};
    if (stat(file.c_str(), &info) != 0) return Access::Missing;
    if (!S_ISREG(info.st_mode)) return Access::NotAFile;
    auto refused = [&why] {
        if (errno != EACCES && errno != EPERM && errno != EROFS && errno != ETXTBSY) return false;
        why = std::strerror(errno);
        return true;
    };
    int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return refused() ? Access::Unreadable : Access::ReadWrite;
    close(fd);
    fd = open(file.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) return refused() ? Access::ReadOnly : Access::ReadWrite;
    close(fd);
    // The log and its index are made beside the file.
    const fs::path folder = file.parent_path();
    if (access(folder.c_str(), W_OK | X_OK) != 0 && refused()) {
        why = "its folder " + folder.string() + " is not writable: " + why;
        return Access::ReadOnly;
    }
    return Access::ReadWrite;
}

// "file:" URI of an absolute path.
std::string UriOf(const fs::path& file) {
    std::string uri = "file:";
    for (char c : file.string()) {
        if (c == '?' || c == '#' || c == '%') {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", static_cast<unsigned char>(c));
            uri += escaped;
        } else {
            uri += c;
        }
    }
    return uri;
}

// The values of a store that must not be written. Without a log beside it (a store closed
// cleanly) everything is in the main file, which is read as immutable: nothing is made beside it.
// With one, the log is read too, through a read-only connection; when that fails the main file
// alone is read (the last writes may then be missing, but nothing is changed). Empty, with `why`
// set, when nothing could be read.
std::unique_ptr<MemoryPrefsStore> CopyOf(const fs::path& file, std::string& why) {
    auto copy = std::make_unique<MemoryPrefsStore>(false);
    std::error_code ec;
    const bool hasLog = fs::exists(file.string() + "-wal", ec);
    for (bool immutable : {!hasLog, true}) {
        sqlite3* db = nullptr;
        const std::string name = immutable ? UriOf(file) + "?immutable=1" : file.string();
        int rc = sqlite3_open_v2(name.c_str(), &db, SQLITE_OPEN_READONLY | (immutable ? SQLITE_OPEN_URI : 0),
                                 nullptr);
        std::vector<std::pair<std::string, PrefValue>> rows;
        if (rc == SQLITE_OK)
            rc = Query(db, "SELECT key, kind, value FROM prefs", [&](sqlite3_stmt* s) {
                if (auto value = Decode(s, 1)) rows.emplace_back(ColumnText(s, 0), std::move(*value));
            });
        if (rc != SQLITE_OK) why = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        sqlite3_close(db);
        if (rc != SQLITE_OK) continue;
        for (const auto& [key, value] : rows) copy->Set(key, value);
        why.clear();
        break;
    }
    return copy;
}

std::string Lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// Empty when the prefs table has the shape this code writes; otherwise what is wrong.
std::string SchemaProblem(sqlite3* db, int& rc, bool& hasTable) {
    std::string problem;
    hasTable = false;
    std::string stranger;
    rc = Query(db,
               "SELECT type, name FROM sqlite_master WHERE type IN ('table', 'view') "
               "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'",
               [&](sqlite3_stmt* s) {
                   std::string type = ColumnText(s, 0), name = ColumnText(s, 1);
                   if (type == "table" && name == "prefs")
                       hasTable = true;
                   else if (stranger.empty())
                       stranger = type + " \"" + name + "\"";
               });
    if (rc != SQLITE_OK) return {};
    // Tables added beside ours (by a later version) are tolerated; a file of someone else's is not.
    if (!hasTable) return stranger.empty() ? std::string() : "no prefs table, but a " + stranger;

    struct Column {
        const char* name;
        const char* type;
        int pk;
    };
    static constexpr Column kColumns[] = {{"key", "text", 1}, {"kind", "integer", 0}, {"value", "", 0}};
    std::size_t count = 0;
    rc = Query(db, "PRAGMA table_info(prefs)", [&](sqlite3_stmt* s) {
        std::string name = ColumnText(s, 1), type = Lower(ColumnText(s, 2));
        int pk = sqlite3_column_int(s, 5);
        if (count < std::size(kColumns) && problem.empty()) {
            const Column& want = kColumns[count];
            if (name != want.name || type != want.type || pk != want.pk)
                problem = "prefs column " + std::to_string(count + 1) + " is \"" + name + "\" " +
                          (type.empty() ? "untyped" : type) + (pk ? " primary key" : "");
        }
        ++count;
    });
    if (rc != SQLITE_OK) return {};
    if (problem.empty() && count != std::size(kColumns))
        problem = "prefs has " + std::to_string(count) + " columns, not 3";
    return problem;
}

std::string Timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

bool Exists(const fs::path& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

// Renames the file and its companions to a name that none of them has yet (rename would silently
// replace an earlier moved-aside save). Empty, with `error` set, when that failed; then nothing moved.
fs::path MoveAside(const fs::path& file, std::string& error) {
    const std::string base = file.string() + ".corrupt-" + Timestamp();
    std::string target;
    for (int n = 0; target.empty(); ++n) {
        std::string name = n == 0 ? base : base + "-" + std::to_string(n);
        bool taken = Exists(name);
        for (const char* suffix : kCompanions) taken = taken || Exists(name + suffix);
        if (!taken) target = name;
        if (n > 1000) {
            error = "no free name beside " + base;
            return {};
        }
    }
    std::error_code ec;
    fs::rename(file, target, ec);
    if (ec) {
        error = ec.message();
        return {};
    }
    std::vector<const char*> moved;
    for (const char* suffix : kCompanions) {
        fs::path companion = file.string() + suffix;
        if (!Exists(companion)) continue;
        fs::rename(companion, target + suffix, ec);
        if (ec) {
            // A log left beside a fresh file would be replayed into it: put everything back.
            error = "cannot move " + companion.string() + ": " + ec.message();
            std::error_code ignored;
            for (const char* back : moved) fs::rename(target + back, file.string() + back, ignored);
            fs::rename(target, file, ignored);
            return {};
        }
        moved.push_back(suffix);
    }
    return target;
}

// A non-empty file without SQLite's header. Caught before SQLite opens it: SQLite would treat a -wal
// beside it as its own log and could truncate it on close, and that log belongs to what is moved aside.
bool LacksHeader(const fs::path& file) {
    std::error_code ec;
    if (!fs::is_regular_file(file, ec) || fs::file_size(file, ec) == 0 || ec) return false;
    static constexpr char kMagic[16] = {'S', 'Q', 'L', 'i', 't', 'e', ' ', 'f',
                                        'o', 'r', 'm', 'a', 't', ' ', '3', '\0'};
    char header[sizeof kMagic] = {};
    std::ifstream in(file, std::ios::binary);
    // A file that cannot be read says nothing about its header.
    if (!in) return false;
    in.read(header, sizeof header);
    return std::memcmp(header, kMagic, sizeof kMagic) != 0;
}

std::string Quoted(std::string_view key) {
    std::string quoted;
    quoted.reserve(key.size() + 2);
    quoted += '"';
    quoted += key;
    quoted += '"';
    return quoted;
}

}  // namespace

std::unique_ptr<PrefsStore> SqlitePrefsStore::Open(const fs::path& file) {
    std::string problem;
    auto store = Open(file, problem);
    if (!problem.empty()) Log::Error("Prefs: " + problem);
    return store;
}

std::unique_ptr<PrefsStore> SqlitePrefsStore::Open(const fs::path& given, std::string& problem) {
    problem.clear();
    // Absolute: log lines name a findable file, and a relative "file:..." is never read as a URI.
    std::error_code ec;
    const fs::path file = fs::absolute(given, ec);
    if (ec) {
        problem = "cannot open " + given.string() + ": " + ec.message();
        return nullptr;
    }
    auto readOnlyCopy = [&](const std::string& why) -> std::unique_ptr<PrefsStore> {
        std::string unread;
        auto copy = CopyOf(file, unread);
        problem = file.string() + " cannot be written (" + why + "); it is left as it is" +
                  (unread.empty() ? ", and the save is read from it"
                                  : ", and its values could not be read either (" + unread + ")");
        return copy;
    };

    std::string why;
    switch (AccessOf(file, why)) {
        case Access::Unreadable:
            problem = "cannot read " + file.string() + " (" + why +
                      "); it is left as it is, and the save starts empty";
            return std::make_unique<MemoryPrefsStore>(false);
        case Access::ReadOnly:
            return readOnlyCopy(why);
        default:
            break;
    }

    std::string reason;
    bool fileAtFault = false, readOnly = false;
    if (auto store = TryOpen(file, reason, fileAtFault, readOnly)) return store;
    if (readOnly) return readOnlyCopy(reason);
    if (!fileAtFault || !Exists(file)) {
        problem = "cannot open " + file.string() + ": " + reason;
        return nullptr;
    }
    std::string moveError;
    fs::path aside = MoveAside(file, moveError);
    if (aside.empty()) {
        problem = file.string() + " is not a usable store (" + reason +
                  ") and could not be moved aside: " + moveError;
        return nullptr;
    }
    Log::Error("Prefs: " + file.string() + " is not a usable store (" + reason + "); moved it to " +
               aside.string() + " and started a fresh store");
    auto store = TryOpen(file, reason, fileAtFault, readOnly);
    if (!store) problem = "cannot create a fresh store at " + file.string() + ": " + reason;
    return store;
}

std::unique_ptr<SqlitePrefsStore> SqlitePrefsStore::TryOpen(const fs::path& file, std::string& reason,
                                                            bool& fileAtFault, bool& readOnly) {
    std::unique_ptr<SqlitePrefsStore> store(new SqlitePrefsStore(file));
    auto fail = [&](int rc, std::string why) {
        reason = std::move(why);
        fileAtFault = FileAtFault(rc);
        readOnly = IsReadOnly(rc);
        return nullptr;
    };
    if (LacksHeader(file)) return fail(SQLITE_NOTADB, "file is not a database: no SQLite header");
    int rc = sqlite3_open_v2(file.c_str(), &store->db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return fail(rc, store->db ? sqlite3_errmsg(store->db) : sqlite3_errstr(rc));
    sqlite3* db = store->db;
    sqlite3_busy_timeout(db, kBusyTimeoutMs);

    std::string check;
    rc = Query(db, "PRAGMA integrity_check(1)", [&](sqlite3_stmt* s) { check = ColumnText(s, 0); });
    if (rc != SQLITE_OK) return fail(rc, sqlite3_errmsg(db));
    if (check != "ok") return fail(SQLITE_CORRUPT, "integrity check failed: " + check);

    bool hasTable = false;
    std::string problem = SchemaProblem(db, rc, hasTable);
    if (rc != SQLITE_OK) return fail(rc, sqlite3_errmsg(db));
    if (!problem.empty()) return fail(SQLITE_FORMAT, "unexpected schema: " + problem);

    std::string mode;
    rc = Query(db, "PRAGMA journal_mode=WAL", [&](sqlite3_stmt* s) { mode = ColumnText(s, 0); });
    if (rc != SQLITE_OK) return fail(rc, sqlite3_errmsg(db));
    if (mode != "wal")
        Log::Warning("Prefs: " + file.string() + ": no write-ahead log (journal mode " + mode +
                     "); every set waits for the disk");
    // With the log, NORMAL keeps every commit through a crash of the process; only a power loss can
    // take the last ones (Save checkpoints them). FULL costs ten times as much per set.
    rc = Query(db, "PRAGMA synchronous=NORMAL");
    if (rc == SQLITE_OK && !hasTable) rc = Query(db, kCreateTable);
    if (rc != SQLITE_OK) return fail(rc, sqlite3_errmsg(db));

    const std::pair<sqlite3_stmt**, const char*> statements[] = {{&store->getStatement, kGet},
                                                                 {&store->setStatement, kSet},
                                                                 {&store->deleteStatement, kDelete},
                                                                 {&store->deleteAllStatement, kDeleteAll}};
    for (const auto& [statement, sql] : statements) {
        rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr);
        if (rc != SQLITE_OK) return fail(rc, sqlite3_errmsg(db));
    }
    // A store that opens but takes no write (a read-only disk the checks above cannot see) would
    // fail every set for the whole run.
    rc = store->TryWrite();
    if (IsReadOnly(rc)) return fail(rc, sqlite3_errstr(rc));
    store->LogUnfitRows();
    return store;
}

int SqlitePrefsStore::TryWrite() {
    int rc = Query(db, "BEGIN IMMEDIATE");
    // Busy: another process is writing, so writing is possible.
    if (rc != SQLITE_OK) return IsBusy(rc) ? SQLITE_OK : rc;
    rc = Query(db, "INSERT OR REPLACE INTO prefs (key, kind, value) VALUES (char(1) || 'write check', 0, 0)");
    Query(db, "ROLLBACK");
    return rc;
}

SqlitePrefsStore::~SqlitePrefsStore() {
    if (db && !Flush())
        Log::Error("Prefs: " + std::to_string(pending.size()) + " writes never reached " + file.string() +
                   ": another process held it locked to the end");
    for (sqlite3_stmt* statement : {getStatement, setStatement, deleteStatement, deleteAllStatement})
        sqlite3_finalize(statement);
    // The last connection to close folds the log into the file and removes it.
    sqlite3_close(db);
}

void SqlitePrefsStore::LogUnfitRows() {
    constexpr int kMaxNamed = 10;
    int unfit = 0;
    Query(db, "SELECT key, kind, value FROM prefs", [&](sqlite3_stmt* s) {
        if (Decode(s, 1)) return;
        if (++unfit <= kMaxNamed)
            Log::Error("Prefs: " + file.string() + ": key " + Quoted(ColumnText(s, 0)) +
                       " holds a value that does not fit its kind; it reads as absent");
    });
    if (unfit > kMaxNamed)
        Log::Error("Prefs: " + file.string() + ": " + std::to_string(unfit - kMaxNamed) +
                   " more keys hold values that do not fit their kinds");
}

std::optional<PrefValue> SqlitePrefsStore::Get(std::string_view key) {
    if (auto held = pending.find(key); held != pending.end()) return held->second;
    ResetOnExit reset{getStatement};
    int rc = BindText(getStatement, 1, key);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(getStatement);
        if (rc == SQLITE_ROW) return Decode(getStatement, 0);
        if (rc == SQLITE_DONE) return std::nullopt;
    }
    Log::Error("Prefs: could not read " + Quoted(key) + " from " + file.string() + ": " + Describe(rc));
    return std::nullopt;
}

namespace {

int BindSet(sqlite3_stmt* statement, std::string_view key, const PrefValue& value) {
    int rc = BindText(statement, 1, key);
    if (rc == SQLITE_OK) rc = sqlite3_bind_int(statement, 2, static_cast<int>(KindOf(value)));
    if (rc == SQLITE_OK) rc = BindValue(statement, 3, value);
    return rc;
}

}  // namespace

bool SqlitePrefsStore::Set(std::string_view key, const PrefValue& value) {
    if (batchDepth > 0) {
        pending.insert_or_assign(std::string(key), value);
        return true;
    }
    // Behind writes that wait, so that they reach the file in one go and in order.
    if (!pending.empty()) {
        Hold(key, value);
        return Flush();
    }
    ResetOnExit reset{setStatement};
    return RunWrite(setStatement, BindSet(setStatement, key, value), "set", key, value);
}

bool SqlitePrefsStore::Delete(std::string_view key) {
    if (batchDepth > 0) {
        pending.insert_or_assign(std::string(key), std::nullopt);
        return true;
    }
    if (!pending.empty()) {
        Hold(key, std::nullopt);
        return Flush();
    }
    ResetOnExit reset{deleteStatement};
    return RunWrite(deleteStatement, BindText(deleteStatement, 1, key), "delete", key, std::nullopt);
}

bool SqlitePrefsStore::DeleteAll() {
    ResetOnExit reset{deleteAllStatement};
    // Autocommit: the step is its own transaction. Nothing waits behind it: what waited is gone too.
    const int rc = sqlite3_step(deleteAllStatement);
    if (rc == SQLITE_DONE) {
        pending.clear();
        return true;
    }
    LogFailure(rc, "delete every key", std::nullopt);
    return false;
}

bool SqlitePrefsStore::Save() {
    // An open batch reaches the file whole at its commit, never part of it here.
    const bool flushed = batchDepth > 0 ? true : Flush();
    int logFrames = 0, checkpointed = 0;
    int rc = sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logFrames, &checkpointed);
    if (rc == SQLITE_OK) return flushed;
    LogFailure(rc, "save", std::nullopt);
    return false;
}

bool SqlitePrefsStore::CommitBatch() {
    if (batchDepth == 0) {
        Log::Error("Prefs: a batch committed in " + file.string() + " that was never begun");
        return false;
    }
    if (--batchDepth > 0) return true;
    if (Flush()) return true;
    if (!pending.empty() && !lockHeld) {
        Log::Warning("Prefs: " + file.string() + " is locked by another process; a batch of " +
                     std::to_string(pending.size()) + " writes waits and is tried again");
        lockHeld = true;
    }
    return false;
}

bool SqlitePrefsStore::RetryPending() {
    if (pending.empty()) return true;
    // An open batch is written whole by its commit.
    if (batchDepth > 0) return false;
    // Once a frame: waiting for the lock here would stall the frame.
    sqlite3_busy_timeout(db, 0);
    const bool flushed = Flush();
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    return flushed;
}

bool SqlitePrefsStore::RunWrite(sqlite3_stmt* statement, int boundResult, std::string_view what,
                                std::string_view key, std::optional<PrefValue> value) {
    // Autocommit: the step is its own transaction, committed (or not at all) when it returns.
    int rc = boundResult == SQLITE_OK ? sqlite3_step(statement) : boundResult;
    if (rc == SQLITE_DONE) return true;
    if (IsBusy(rc)) {
        Hold(key, std::move(value));
        return false;
    }
    LogFailure(rc, what, key);
    return false;
}

void SqlitePrefsStore::Hold(std::string_view key, std::optional<PrefValue> value) {
    if (!lockHeld)
        Log::Warning("Prefs: " + file.string() + " is locked by another process; " + Quoted(key) +
                     " and the writes after it wait and are tried again");
    lockHeld = true;
    pending.insert_or_assign(std::string(key), std::move(value));
}

bool SqlitePrefsStore::Flush() {
    if (pending.empty()) return true;
    int rc = Query(db, "BEGIN IMMEDIATE");
    if (rc != SQLITE_OK) {
        if (!IsBusy(rc)) LogFailure(rc, "write the waiting values", std::nullopt);
        return false;
    }
    rc = SQLITE_DONE;
    for (const auto& [key, value] : pending) {
        sqlite3_stmt* statement = value ? setStatement : deleteStatement;
        ResetOnExit reset{statement};
        rc = value ? BindSet(statement, key, *value) : BindText(statement, 1, key);
        if (rc == SQLITE_OK) rc = sqlite3_step(statement);
        if (rc == SQLITE_DONE) continue;
        if (IsBusy(rc)) break;
        // A value the file refuses for itself would block every later write: it is dropped.
        LogFailure(rc, value ? "set" : "delete", key);
        rc = SQLITE_DONE;
    }
    if (rc == SQLITE_DONE) rc = Query(db, "COMMIT");
    if (rc != SQLITE_OK) {
        Query(db, "ROLLBACK");
        if (!IsBusy(rc)) LogFailure(rc, "write the waiting values", std::nullopt);
        return false;
    }
    if (lockHeld) Log::Info("Prefs: the writes that waited reached " + file.string());
    lockHeld = false;
    pending.clear();
    return true;
}

std::string SqlitePrefsStore::Describe(int rc) const {
    // A code of our own (a key too long to bind) has no message on the connection.
    return sqlite3_errcode(db) == rc ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
}

void SqlitePrefsStore::LogFailure(int rc, std::string_view what, std::optional<std::string_view> key) {
    std::string subject;
    if (key) subject = ' ' + Quoted(*key);
    Log::Error("Prefs: could not " + std::string(what) + subject + " in " + file.string() + ": " +
               Describe(rc));
}

}  // namespace engine
