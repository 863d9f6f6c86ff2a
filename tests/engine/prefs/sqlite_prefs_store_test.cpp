/*
 * Checks the file-backed store under bad conditions: damaged or foreign files, locks held
 * elsewhere, missing permissions, values of the wrong type and a process killed while writing. The
 * tests build such a state from outside Prefs, with raw bytes, a RawDb connection or a child
 * process, then open the file through Prefs and look at the values, the log and the files left in
 * the folder. Where a test changes the file's bytes or rows itself, no store is open on it,
 * because closing folds the -wal log into the main file. Children answer through pipes or exit
 * codes, since an assertion failing in them would not reach the parent's results.
 */
#include "engine/prefs/sqlite_prefs_store.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <optional>
#include <random>
#include <set>
#include <sstream>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/statics.h"
#include "engine/prefs/prefs.h"
#include "tests/engine/prefs/raw_db.h"
#include "tests/engine/prefs/temp_dir.h"
#include "tests/support/killed_child.h"

namespace {

namespace fs = std::filesystem;
using engine::Prefs;
using prefs_test::RawDb;
using prefs_test::ReadFile;
using prefs_test::TempDir;
using prefs_test::WriteFile;

// The generator's sequence is fixed by the C++ standard, so the same size and seed give the same
// bytes again. Tests rely on this to rebuild the expected content instead of keeping a copy.
std::string Garbage(std::size_t size, unsigned seed) {
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (char& c : bytes) c = static_cast<char>(random());
    return bytes;
}

// The members are public because the case lambdas reach them through a reference to this base
// class, which protected access would not allow from inside a test.
class SqlitePrefsStoreTest : public testing::Test {
public:
    void SetUp() override {
        engine::Log::SetEcho(false);
        engine::Log::Clear();
        engine::Statics::ResetAll();
    }
    void TearDown() override { engine::Statics::ResetAll(); }

    // Names in the folder that start with the moved-aside prefix, companions excluded.
    std::vector<fs::path> AsideFiles() const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(dir.path())) {
            std::string name = entry.path().filename().string();
            // A store moved with its log leaves several names with the same prefix; counting the
            // companions would make one moved store look like three.
            bool companion = name.ends_with("-wal") || name.ends_with("-shm") || name.ends_with("-journal");
            if (name.starts_with("prefs.db.corrupt-") && !companion) found.push_back(entry.path());
        }
        // Directory iteration has no set order.
        std::sort(found.begin(), found.end());
        return found;
    }

    // A store with a few hundred values, closed so that everything is in the main file.
    void WriteRealStore() {
        ASSERT_TRUE(Prefs::Open(file));
        // 300 values of 60 characters are 18,000 bytes before keys and overhead. That is more than
        // the three 4096-byte pages (12,288 bytes) which the damaged-page case requires.
        for (int i = 0; i < 300; ++i)
            ASSERT_TRUE(Prefs::SetString("key" + std::to_string(i), std::string(60, 'v')));
        Prefs::Close();
    }

    TempDir dir;
    // Initialised from dir, so it must stay declared after it.
    fs::path file = dir.path() / Prefs::kFileName;
};

TEST_F(SqlitePrefsStoreTest, UnusableFileIsMovedAsideWhole_AndAFreshStoreTakesItsPlace) {
    struct Case {
        const char* name;
        std::function<void(SqlitePrefsStoreTest&)> make;
        const char* reason;
        // Whether the case also leaves -wal and -shm files, which must then move along with the
        // main file.
        bool hasLog;
    };
    const Case cases[] = {
        {"garbage bytes", [](auto& t) { WriteFile(t.file, Garbage(8192, 1)); }, "not a database", false},
        {"garbage with its log files",
         [](auto& t) {
             WriteFile(t.file, Garbage(8192, 2));
             WriteFile(t.file.string() + "-wal", Garbage(4096, 3));
             WriteFile(t.file.string() + "-shm", Garbage(4096, 4));
         },
         "not a database", true},
        {"another program's database",
         [](auto& t) { RawDb(t.file).Exec("CREATE TABLE scores (name TEXT, points INTEGER)"); },
         "unexpected schema", false},
        {"a prefs table of another shape",
         [](auto& t) { RawDb(t.file).Exec("CREATE TABLE prefs (key TEXT PRIMARY KEY, value TEXT)"); },
         "unexpected schema", false},
        {"a damaged page",
         [](auto& t) {
             t.WriteRealStore();
             std::string bytes = ReadFile(t.file);
             ASSERT_GT(bytes.size(), 3 * 4096u);
             // Only the second block of 4096 bytes is replaced. The file header in the first block
             // stays valid, so the file still looks like a database and the damage lies further
             // in.
             bytes.replace(4096, 4096, std::string(4096, '\xa5'));  // the table's root page
             WriteFile(t.file, bytes);
         },
         "", false},
        {"a folder in its place",
         [](auto& t) {
             fs::create_directory(t.file);
             WriteFile(t.file / "inside", "kept");
         },
         "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Log::Clear();
        // Clears out the store and the moved files of the previous case, so that exactly one moved
        // file can be expected below.
        fs::remove_all(dir.path());
        fs::create_directory(dir.path());
        c.make(*this);
        // A failed assertion inside make returns from that function only, so the failure has to be
        // checked for here.
        if (HasFatalFailure()) return;
        const bool folder = fs::is_directory(file);
        // Read before Open, which moves the file away. A folder has no bytes to compare; the file
        // inside it is checked instead.
        const std::string original = folder ? std::string() : ReadFile(file);
        const std::string originalLog = c.hasLog ? ReadFile(file.string() + "-wal") : std::string();

        ASSERT_TRUE(Prefs::Open(file));

        std::vector<fs::path> aside = AsideFiles();
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_TRUE(engine::Log::Contains(file.string() + " is not a usable store", engine::LogLevel::Error));
        EXPECT_TRUE(engine::Log::Contains("moved it to " + aside[0].string(), engine::LogLevel::Error));
        EXPECT_TRUE(engine::Log::Contains(c.reason, engine::LogLevel::Error));
        if (folder) {
            EXPECT_EQ(ReadFile(aside[0] / "inside"), "kept");
        } else {
            // Comparing inside EXPECT_TRUE keeps kilobytes of binary data out of a failure
            // message.
            EXPECT_TRUE(ReadFile(aside[0]) == original);
        }
        // The log takes the moved file's new name plus -wal. Left behind, it would sit beside the
        // fresh database under the very name SQLite looks for.
        EXPECT_EQ(fs::exists(aside[0].string() + "-wal"), c.hasLog);
        if (c.hasLog) {
            EXPECT_TRUE(ReadFile(aside[0].string() + "-wal") == originalLog);
            EXPECT_TRUE(fs::exists(aside[0].string() + "-shm"));
        }

        // Nothing is carried over from the bad file, not even for the damaged store that once held
        // key1.
        EXPECT_FALSE(Prefs::HasKey("key1"));
        ASSERT_TRUE(Prefs::SetInt("Coins", 40));
        engine::Log::Clear();
        // The replacement must open as a normal store: no log line and no second file moved aside.
        ASSERT_TRUE(Prefs::Open(file));
        EXPECT_EQ(Prefs::GetInt("Coins"), 40);
        EXPECT_TRUE(engine::Log::Lines().empty());
        EXPECT_EQ(AsideFiles().size(), 1u);
        Prefs::Close();
    }
}

TEST_F(SqlitePrefsStoreTest, TwoBadFilesInTheSameSecondAreBothKept) {
    WriteFile(file, Garbage(4096, 5));
    ASSERT_TRUE(Prefs::Open(file));
    // The first open put a fresh store at this path; it has to be closed before its file is
    // overwritten with new garbage.
    Prefs::Close();
    WriteFile(file, Garbage(4096, 6));
    ASSERT_TRUE(Prefs::Open(file));

    // Comparing contents as a set needs no knowledge of the names or their order. If the second
    // move had replaced the first file, only one entry would be left.
    std::set<std::string> kept;
    for (const auto& path : AsideFiles()) kept.insert(ReadFile(path));
    EXPECT_EQ(kept, (std::set<std::string>{Garbage(4096, 5), Garbage(4096, 6)}));
}

TEST_F(SqlitePrefsStoreTest, AFileLockedByAnotherProcessIsLeftAlone) {
    ASSERT_TRUE(Prefs::Open(file));
    ASSERT_TRUE(Prefs::SetInt("Coins", 5));
    Prefs::Close();
    {
        RawDb other(file);
        // In exclusive locking mode SQLite keeps its lock after the transaction ends, so the file
        // stays locked past this COMMIT until the connection closes at the end of the block.
        other.Exec("PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; COMMIT");
        EXPECT_FALSE(Prefs::Open(file));
        EXPECT_TRUE(engine::Log::Contains("cannot open " + file.string(), engine::LogLevel::Error));
        // A locked file is not a damaged one, so it must not be moved aside. Open reports failure
        // and the run continues on a memory store.
        EXPECT_TRUE(AsideFiles().empty());
        EXPECT_NE(dynamic_cast<engine::MemoryPrefsStore*>(Prefs::Store()), nullptr);
    }
    ASSERT_TRUE(Prefs::Open(file));
    EXPECT_EQ(Prefs::GetInt("Coins"), 5);
}

TEST_F(SqlitePrefsStoreTest, AWriteHeldUpByAnotherProcessWaitsAndLandsOnceTheLockIsGone) {
    ASSERT_TRUE(Prefs::Open(file));
    ASSERT_TRUE(Prefs::SetInt("Coins", 5));
    {
        RawDb other(file);
        // Takes the write lock without changing anything, so writes from the store are blocked
        // until the COMMIT below.
        other.Exec("BEGIN IMMEDIATE");
        // False means that the value is not on file yet. It is not dropped: it waits in the store,
        // and reads already see it.
        EXPECT_FALSE(Prefs::SetInt("Coins", 6));
        EXPECT_TRUE(engine::Log::Contains(file.string() + " is locked by another process; \"Coins\"",
                                          engine::LogLevel::Warning));
        EXPECT_EQ(Prefs::GetInt("Coins"), 6) << "the game reads what it wrote";
        EXPECT_FALSE(Prefs::SetString("Name", "Rex"));
        EXPECT_FALSE(Prefs::DeleteKey("Gone"));
        // Waiting are the set of Coins, the set of Name and the delete of Gone, which counts
        // although that key never existed.
        EXPECT_EQ(Prefs::Store()->PendingCount(), 3u);
        EXPECT_FALSE(Prefs::Store()->RetryPending());
        // DeleteAll does not join the queue; it fails with an error. The waiting writes must
        // outlive that failure, as the values 6 and "Rex" show further down.
        EXPECT_FALSE(Prefs::DeleteAll());
        EXPECT_TRUE(engine::Log::Contains("could not delete every key", engine::LogLevel::Error));
        EXPECT_EQ(engine::Log::Count("is locked by another process"), 1) << "said once per wait";
        other.Exec("COMMIT");
    }
    // The next write takes the waiting ones along.
    EXPECT_TRUE(Prefs::SetInt("Keys", 1));
    EXPECT_EQ(Prefs::Store()->PendingCount(), 0u);
    // Opening again makes the reads below come from the file and not from values the old store
    // held in memory.
    ASSERT_TRUE(Prefs::Open(file));
    EXPECT_EQ(Prefs::GetInt("Coins"), 6);
    EXPECT_EQ(Prefs::GetString("Name"), "Rex");

    // With no write after it, the end of a frame takes it.
    engine::Application app;
    {
        RawDb other(file);
        other.Exec("BEGIN IMMEDIATE");
        EXPECT_FALSE(Prefs::SetInt("Coins", 7));
        // A frame that ends while the lock is still held must keep the write waiting, not lose it.
        app.Step();
        EXPECT_EQ(Prefs::Store()->PendingCount(), 1u);
        other.Exec("COMMIT");
    }
    app.Step();
    EXPECT_EQ(Prefs::Store()->PendingCount(), 0u);
    ASSERT_TRUE(Prefs::Open(file));
    EXPECT_EQ(Prefs::GetInt("Coins"), 7);
}

// Runs `body` in a child process that, when this one is root (whom no permission binds), first
// becomes the unprivileged user "nobody". Gives the body's report, or nullopt when the child could
// not drop its rights.
std::optional<std::string> AsUnprivileged(const std::function<std::string()>& body) {
    int report[2];
    if (pipe(report) != 0) return std::nullopt;
    const pid_t child = fork();
    if (child == 0) {
        close(report[0]);
        // The groups have to be dropped before the user id, because after setuid the process no
        // longer has the right to change them.
        if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0))
            _exit(99);
        const std::string text = body();
        // The child leaves through _exit, so it runs none of the exit handlers or static
        // destructors it inherited from the test process.
        if (write(report[1], text.data(), text.size()) != static_cast<ssize_t>(text.size())) _exit(98);
        _exit(0);
    }
    // The parent must close its copy of the write end, or the read below would never see the end
    // of the data.
    close(report[1]);
    std::string text;
    char buffer[4096];
    // The pipe is emptied before waitpid. In the other order, a child with more text than the pipe
    // holds would block in write while the parent waited for its exit.
    for (ssize_t n; (n = read(report[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<size_t>(n));
    close(report[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    return text;
}

TEST_F(SqlitePrefsStoreTest, AStoreThatCannotBeWrittenOrReadIsLeftAsItIsAndTheRunGoesOnInMemory) {
    struct Case {
        const char* name;
        fs::perms mode;
        const char* line;   // the one error line says
        const char* coins;  // what the run reads
    };
    // A file that can be read but not written still supplies its values, so Coins reads 40. From
    // an unreadable one nothing is known, and the read gives its fallback of -1.
    const Case cases[] = {
        {"read-only", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read,
         " cannot be written (Permission denied); it is left as it is, and the save is read from it", "40"},
        {"unreadable", fs::perms::none, "cannot read ", "-1"},
    };
    WriteRealStore();
    ASSERT_TRUE(Prefs::Open(file));
    ASSERT_TRUE(Prefs::SetInt("Coins", 40));
    Prefs::Close();
    const std::string original = ReadFile(file);
    // With no log file left, the bytes just read are the whole store and can be compared later.
    ASSERT_FALSE(fs::exists(file.string() + "-wal"));
    // The folder is open to all users, so the file's own mode is what stops the child. Moving the
    // file aside would be possible, which gives the later check for moved files its meaning.
    fs::permissions(dir.path(), fs::perms::all);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::permissions(file, c.mode);
        const auto report = AsUnprivileged([&] {
            // Clears the child's inherited copy of the log, so that the report holds only what
            // this open and these calls say.
            engine::Log::Clear();
            const bool onFile = Prefs::Open(file);
            std::string out = std::string(onFile ? "file" : "memory") + "\n";
            out += std::to_string(Prefs::GetInt("Coins", -1)) + "\n";
            // The set must succeed first and the read then has to see it; && keeps that order.
            out += Prefs::SetInt("Coins", 41) && Prefs::GetInt("Coins") == 41 ? "sets\n" : "no sets\n";
            for (const auto& line : engine::Log::Lines())
                if (line.level >= engine::LogLevel::Warning) out += line.text + "\n";
            Prefs::Close();
            return out;
        });
        if (!report) GTEST_SKIP() << "no unprivileged user to run as";
        // The report has a line for the store in use, one for Coins and one for the set, then the
        // log lines of warning level or above. Exactly one of those is expected, so a fifth line
        // is a failure.
        std::istringstream lines(*report);
        std::string where, coins, sets, error, extra;
        std::getline(lines, where);
        std::getline(lines, coins);
        std::getline(lines, sets);
        std::getline(lines, error);
        EXPECT_EQ(where, "memory");
        EXPECT_EQ(coins, c.coins);
        EXPECT_EQ(sets, "sets");
        EXPECT_NE(error.find(file.string()), std::string::npos) << error;
        EXPECT_NE(error.find(c.line), std::string::npos) << error;
        EXPECT_NE(error.find("kept in memory only"), std::string::npos) << error;
        EXPECT_FALSE(std::getline(lines, extra)) << "said more than once: " << extra;

        // Read permission has to come back before the parent can compare the bytes, unless it runs
        // as root.
        fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
        EXPECT_TRUE(ReadFile(file) == original) << "the file was changed";
        EXPECT_TRUE(AsideFiles().empty());
        EXPECT_FALSE(fs::exists(file.string() + "-wal"));
    }
}

TEST_F(SqlitePrefsStoreTest, StoredValuesThatDoNotFitTheirKindReadAsAbsentAndAreNamed) {
    ASSERT_TRUE(Prefs::Open(file));
    ASSERT_TRUE(Prefs::SetInt("Coins", 5));
    ASSERT_TRUE(Prefs::SetInt("Tokens", 9));
    Prefs::Close();
    {
        RawDb other(file);
        // SQLite accepts these rows although the store would not write them. 5000000000 is past
        // the int32 maximum of 2147483647, 1e300 is past the float maximum of about 3.4e38, and
        // x'00ff' is a blob, not text.
        other.Exec(
            "UPDATE prefs SET value = 'lots' WHERE key = 'Coins';"
            "INSERT INTO prefs VALUES ('FromLaterVersion', 9, 1);"
            "INSERT INTO prefs VALUES ('TooBigForInt', 0, 5000000000);"
            "INSERT INTO prefs VALUES ('TooBigForFloat', 1, 1e300);"
            "INSERT INTO prefs VALUES ('TextAsString', 2, x'00ff');");
    }
    ASSERT_TRUE(Prefs::Open(file));
    for (const char* key : {"Coins", "FromLaterVersion", "TooBigForInt", "TooBigForFloat", "TextAsString"}) {
        SCOPED_TRACE(key);
        EXPECT_TRUE(
            engine::Log::Contains(file.string() + ": key \"" + key + "\" holds a value that does not fit",
                                  engine::LogLevel::Error));
        EXPECT_FALSE(Prefs::HasKey(key));
    }
    EXPECT_EQ(Prefs::GetInt("Coins", -1), -1);
    EXPECT_EQ(Prefs::GetFloat("TooBigForFloat", -1.0f), -1.0f);
    // One bad row spoils neither its neighbours nor the file, which is not moved aside. A later
    // set replaces the bad value.
    EXPECT_EQ(Prefs::GetInt("Tokens"), 9);
    EXPECT_TRUE(AsideFiles().empty());
    ASSERT_TRUE(Prefs::SetInt("Coins", 6));
    EXPECT_EQ(Prefs::GetInt("Coins"), 6);
}

// The text depends on i alone, so the parent can rebuild what the child wrote. The length varies
// as well: 5 gives "v5xxxxx", and 50 gives "v50" with no padding.
std::string CrashString(int i) {
    std::string value = "v";
    value += std::to_string(i);
    value.append(static_cast<std::size_t>(i % 50), 'x');
    return value;
}

// The value the crash test's child writes for its i-th key, in one of the three kinds.
void WriteCrashValue(int i, const std::string& key) {
    bool ok = true;
    if (i % 3 == 0)
        ok = Prefs::SetInt(key, i * 7 - 5000);
    else if (i % 3 == 1)
        ok = Prefs::SetFloat(key, static_cast<float>(i) * 0.25f);
    else
        ok = Prefs::SetString(key, CrashString(i));
    // "last" is a separate write that follows the key's own, so a stored "last" of i means that
    // key i was stored before it.
    if (!ok || !Prefs::SetInt("last", i)) _exit(3);
}

// Mirrors WriteCrashValue and must change with it. The fallback -1 cannot pass for a stored
// number: i * 7 - 5000 is never -1 for a whole i, and the floats are not negative. Quarters are
// exact in a float at these sizes, so == is enough.
bool HoldsCrashValue(int i, const std::string& key) {
    if (i % 3 == 0) return Prefs::GetInt(key, -1) == i * 7 - 5000;
    if (i % 3 == 1) return Prefs::GetFloat(key, -1.0f) == static_cast<float>(i) * 0.25f;
    return Prefs::GetString(key) == CrashString(i);
}

// A batch reaches the file whole at its commit: a process killed inside it keeps none of it, one
// killed after it keeps all of it; until then the process itself reads its own writes.
TEST_F(SqlitePrefsStoreTest, ABatchKilledBeforeItsCommitLeavesNothingAndOneCommittedLeavesAll) {
    for (const bool commit : {false, true}) {
        SCOPED_TRACE(commit ? "killed after the commit" : "killed inside the batch");
        // The second round must not find the store of the first; in the first round there is
        // nothing to remove.
        fs::remove(file);
        ASSERT_TRUE(KillChildAfter([&] {
            if (!Prefs::Open(file) || !Prefs::SetInt("before", 1)) _exit(2);
            Prefs::BeginBatch();
            Prefs::BeginBatch();  // nested: only the outermost commit writes
            Prefs::SetInt("level", 5);
            // This closes only the inner batch. In the round without the final commit, "level"
            // must therefore be missing from the file.
            Prefs::CommitBatch();
            Prefs::SetString("granted", "power");
            Prefs::DeleteKey("before");
            // Inside the open batch, reads already show both the new value and the delete. The
            // separate exit codes tell which step failed.
            if (Prefs::GetInt("level") != 5 || Prefs::HasKey("before")) _exit(3);
            if (commit && !Prefs::CommitBatch()) _exit(4);
        }));

        ASSERT_TRUE(Prefs::Open(file));
        // "before" was written outside the batch and is on file at once. A kill inside the batch
        // undoes its delete, so the key is there again.
        EXPECT_EQ(Prefs::HasKey("before"), !commit);
        EXPECT_EQ(Prefs::GetInt("level", -1), commit ? 5 : -1);
        EXPECT_EQ(Prefs::GetString("granted", "none"), commit ? "power" : "none");
        Prefs::Close();
    }
}

TEST_F(SqlitePrefsStoreTest, EveryWriteReportedBeforeASigkillIsKept) {
    constexpr int kKillAfter = 1500;
    int report[2];
    ASSERT_EQ(pipe(report), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(report[0]);
        if (!Prefs::Open(file)) _exit(2);
        // There is no way out of this loop but a failed step or the kill.
        for (int i = 0;; ++i) {
            std::string key = "key_" + std::to_string(i);
            WriteCrashValue(i, key);
            std::string line = key + "\n";
            // A key is reported only after its writes returned success, so each line is a promise
            // the file must keep. Lines this short are written to a pipe whole or not at all.
            if (write(report[1], line.data(), line.size()) != static_cast<ssize_t>(line.size())) _exit(4);
        }
    }
    // Without this, read would not return 0 once the child is dead.
    close(report[1]);

    // The child can run ahead of the reports only as far as the pipe holds, so it is killed mid-run.
    std::vector<std::string> reported;
    // Holds the tail of a line that one read cut off, until the next read completes it.
    std::string pending;
    bool killed = false;
    char buffer[4096];
    for (;;) {
        pollfd wait{report[0], POLLIN, 0};
        // Twenty seconds of silence ends the wait, so a hung child cannot hang the test; the count
        // check below then fails if too few keys came.
        if (poll(&wait, 1, 20000) <= 0) break;
        ssize_t n = read(report[0], buffer, sizeof buffer);
        if (n <= 0) break;
        pending.append(buffer, static_cast<std::size_t>(n));
        for (std::size_t end; (end = pending.find('\n')) != std::string::npos; pending.erase(0, end + 1))
            reported.push_back(pending.substr(0, end));
        // The loop goes on after the kill until the pipe is empty. Lines sent before the child
        // died still count, and the checks on the write in flight need the exact number.
        if (!killed && reported.size() >= kKillAfter) {
            kill(child, SIGKILL);
            killed = true;
        }
    }
    close(report[0]);
    // After an early break the child may still be running, and waitpid would wait for it without
    // end.
    if (!killed) kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // A child that stopped at a failed step ends with an exit code and not by the signal, so it is
    // caught here.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child status " << status;
    ASSERT_GE(reported.size(), static_cast<std::size_t>(kKillAfter));

    ASSERT_TRUE(Prefs::Open(file));
    // Opening after a kill must recover silently, without treating the file as damaged.
    EXPECT_TRUE(engine::Log::Lines().empty());
    const int count = static_cast<int>(reported.size());
    int missing = 0;
    for (int i = 0; i < count; ++i) {
        ASSERT_EQ(reported[i], "key_" + std::to_string(i));
        // Prints at most five lost keys but goes on counting the rest.
        if (!HoldsCrashValue(i, reported[i]) && ++missing <= 5) ADD_FAILURE() << reported[i] << " lost";
    }
    EXPECT_EQ(missing, 0);
    // The write in flight at the kill is there whole or not at all; nothing beyond it is.
    std::string inFlight = "key_" + std::to_string(count);
    if (Prefs::HasKey(inFlight)) {
        EXPECT_TRUE(HoldsCrashValue(count, inFlight));
    }
    EXPECT_FALSE(Prefs::HasKey("key_" + std::to_string(count + 1)));
    int last = Prefs::GetInt("last", -1);
    // Since "last" follows its key, it still names the last reported key if the kill came before
    // its update, and the key in flight if it came after.
    EXPECT_TRUE(last == count - 1 || last == count) << last;
}

}  // namespace
