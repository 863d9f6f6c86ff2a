/*
 * Checks how nested write scopes on a key-value store reach disk. Most tests write through Prefs
 * and look at the same SQLite file through a second connection, which sees only what was
 * committed, while Prefs itself also reads back what still waits. One test kills a child process
 * to show what survives, and the last reads the call log of the in-memory store instead of a file.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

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
using engine::PrefsBatch;
using prefs_test::RawDb;
using prefs_test::TempDir;

class PrefsBatchTest : public testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetEcho(false);
        engine::Log::Clear();
        engine::Statics::ResetAll();
    }
    // Runs before the fixture's members are destroyed, so the reset happens while the temporary
    // directory object still exists.
    void TearDown() override { engine::Statics::ResetAll(); }

    TempDir dir;
    // Must stay declared after dir, since its initializer calls dir.path().
    fs::path file = dir.path() / Prefs::kFileName;
};

// A reward and the mark that it was given: a child killed inside the scope keeps neither, one
// killed after its Commit keeps both.
TEST_F(PrefsBatchTest, AKillInsideTheScopeKeepsNoneOfItAndAKillAfterItsCommitKeepsAll) {
    for (const bool commit : {false, true}) {
        SCOPED_TRACE(commit ? "killed after the commit" : "killed inside the scope");
        fs::remove(file);
        ASSERT_TRUE(KillChildAfter([&] {
            // The 100 is set before the scope opens, so it is the value a kill inside the scope
            // must fall back to. Each failing step exits with its own code, and _exit runs no
            // destructors on the way out.
            if (!Prefs::Open(file) || !Prefs::SetInt("COINS", 100)) _exit(2);
            // Never ended by its destructor: the kill comes while it is open.
            auto* batch = new PrefsBatch;
            Prefs::SetInt("COINS", 600);
            Prefs::SetString("questRewards", R"({"m_Value":["the_1st_meeting_reward"]})");
            if (Prefs::GetInt("COINS") != 600) _exit(3);
            if (commit && !batch->Commit()) _exit(4);
        }));

        ASSERT_TRUE(Prefs::Open(file));
        EXPECT_EQ(Prefs::GetInt("COINS"), commit ? 600 : 100);
        EXPECT_EQ(Prefs::HasKey("questRewards"), commit);
        Prefs::Close();
    }
}

TEST_F(PrefsBatchTest, OnlyTheOutermostScopeWritesAndASaveInsideWritesNothingOfIt) {
    ASSERT_TRUE(Prefs::Open(file));
    RawDb other(file);
    {
        PrefsBatch outer;
        Prefs::SetInt("a", 1);
        {
            PrefsBatch inner;
            Prefs::SetInt("b", 2);
            EXPECT_TRUE(inner.Commit()) << "handed to the outer scope";
            EXPECT_TRUE(inner.Commit()) << "a second call says the same";
        }
        {
            // Ending without Commit is not a rollback: "c" joins the outer scope and is expected
            // in the file once that one ends.
            PrefsBatch ended;  // ends with its block, no Commit
            Prefs::DeleteKey("gone");
            Prefs::SetInt("c", 3);
        }
        EXPECT_TRUE(Prefs::Save());
        EXPECT_FALSE(other.Has("a"));
        EXPECT_FALSE(other.Has("b"));
        EXPECT_FALSE(other.Has("c"));
        EXPECT_EQ(Prefs::GetInt("b"), 2) << "the game reads what it wrote";
    }
    // Nothing called Commit on outer, so its destructor did the write.
    EXPECT_TRUE(other.Has("a"));
    EXPECT_TRUE(other.Has("b"));
    EXPECT_TRUE(other.Has("c"));

    // A set after the scope goes straight to the file again.
    ASSERT_TRUE(Prefs::SetInt("d", 4));
    EXPECT_TRUE(other.Has("d"));
}

TEST_F(PrefsBatchTest, ACommitALockHoldsUpSaysSoWaitsWholeAndLandsAtTheEndOfAFrame) {
    engine::Application app;
    ASSERT_TRUE(Prefs::Open(file));
    ASSERT_TRUE(Prefs::SetInt("COINS", 1));
    RawDb other(file);
    // Takes SQLite's write lock at once, so the batch cannot be written until this connection
    // commits.
    other.Exec("BEGIN IMMEDIATE");
    PrefsBatch batch;
    Prefs::SetInt("COINS", 2);
    Prefs::SetInt("COINS_IN_FLIGHT", 0);
    EXPECT_FALSE(batch.Commit());
    EXPECT_FALSE(batch.Commit()) << "a second call says the same";
    EXPECT_TRUE(
        engine::Log::Contains("a batch of 2 writes waits and is tried again", engine::LogLevel::Warning));
    EXPECT_EQ(Prefs::GetInt("COINS"), 2);
    app.Step();
    EXPECT_EQ(Prefs::Store()->PendingCount(), 2u) << "still locked";
    other.Exec("COMMIT");
    // The lock is gone, so this step's retry writes both keys and the pending count drops from 2
    // to 0.
    app.Step();
    EXPECT_EQ(Prefs::Store()->PendingCount(), 0u);
    EXPECT_TRUE(other.Has("COINS_IN_FLIGHT"));
    // Reopening makes the next read come from the file, not from values held in memory.
    Prefs::Close();
    ASSERT_TRUE(Prefs::Open(file));
    EXPECT_EQ(Prefs::GetInt("COINS"), 2);
}

TEST_F(PrefsBatchTest, TheMemoryStoreReadsBackAtOnceAndCommitsEveryScope) {
    engine::MemoryPrefsStore& store = Prefs::UseInMemory();
    {
        PrefsBatch outer;
        Prefs::SetInt("a", 1);
        PrefsBatch inner;
        EXPECT_EQ(Prefs::GetInt("a"), 1);
        EXPECT_TRUE(inner.Commit());
        EXPECT_TRUE(outer.Commit());
    }
    using Op = engine::PrefsCall::Op;
    // Two begins, one set and two commits make 5: reads are not logged, and the destructors add
    // nothing after a Commit. It is an ASSERT because the indexing below needs all five entries.
    ASSERT_EQ(store.Calls().size(), 5u);
    EXPECT_EQ(store.Calls()[0].op, Op::BeginBatch);
    EXPECT_EQ(store.Calls()[1].op, Op::Set);
    EXPECT_EQ(store.Calls()[2].op, Op::BeginBatch);
    EXPECT_EQ(store.Calls()[3].op, Op::CommitBatch);
    EXPECT_EQ(store.Calls()[4].op, Op::CommitBatch);
    EXPECT_EQ(Prefs::GetInt("a"), 1);
}

}  // namespace
