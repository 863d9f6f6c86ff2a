/*
 * Exercises the static Prefs interface over an in-memory store and over a file store. The
 * parameterised tests run one body for both and call Reopen where a file-backed run should read
 * its values back from disk, while the later tests cover closing, recorded calls, folder creation
 * and the choice of data folder. The open store and the log are process-wide state, so both
 * fixtures reset them before a test and reset the statics again after it. That reset leaves an
 * empty memory store in place, which the tests without a file rely on.
 */
#include "engine/prefs/prefs.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>

#include "engine/core/log.h"
#include "engine/core/statics.h"
#include "tests/engine/prefs/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using engine::Prefs;
using prefs_test::TempDir;

enum class Backend { Memory, File };

// Every behaviour of the store holds for both back ends; the file one also across a reopen.
class PrefsBackendTest : public testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        engine::Log::SetEcho(false);
        // Some tests expect an empty log at their end, so lines from an earlier test must not
        // remain.
        engine::Log::Clear();
        engine::Statics::ResetAll();
        // Memory needs no step of its own, because the reset above already installs a memory
        // store. A failed open here is fatal, and GoogleTest then skips the test body.
        if (GetParam() == Backend::File) {
            ASSERT_TRUE(Prefs::Open(File()));
        }
    }
    void TearDown() override { engine::Statics::ResetAll(); }

    fs::path File() const { return dir.path() / Prefs::kFileName; }
    // Opens the same path again over the current store, so later reads come from what reached the
    // file. The memory run does nothing here and keeps its values, which lets one test body serve
    // both. The assertion returns from this helper only, not from the calling test.
    void Reopen() {
        if (GetParam() == Backend::File) {
            ASSERT_TRUE(Prefs::Open(File()));
        }
    }

    // Members are destroyed after TearDown has run, so the store is reset while this object still
    // exists.
    TempDir dir;
};

INSTANTIATE_TEST_SUITE_P(Backends, PrefsBackendTest, testing::Values(Backend::Memory, Backend::File),
                         [](const auto& info) { return info.param == Backend::Memory ? "Memory" : "File"; });

TEST_P(PrefsBackendTest, EachKeyHoldsOneKindAndTheLastSetChoosesIt) {
    EXPECT_FALSE(Prefs::HasKey("Coins"));
    EXPECT_EQ(Prefs::GetInt("Coins", 1), 1);
    EXPECT_EQ(Prefs::GetString("Coins"), "");

    ASSERT_TRUE(Prefs::SetInt("Coins", 7));
    Reopen();
    EXPECT_TRUE(Prefs::HasKey("Coins"));
    EXPECT_EQ(Prefs::GetInt("Coins", 1), 7);
    // A read of another kind gives the caller's fallback and converts nothing: the stored 7
    // becomes neither "7" nor 7.0f.
    EXPECT_EQ(Prefs::GetString("Coins", "none"), "none");
    EXPECT_EQ(Prefs::GetFloat("Coins", 2.5f), 2.5f);

    ASSERT_TRUE(Prefs::SetString("Coins", "12"));
    Reopen();
    EXPECT_EQ(Prefs::GetString("Coins"), "12");
    // The text "12" is not parsed into a number either.
    EXPECT_EQ(Prefs::GetInt("Coins", -1), -1);

    ASSERT_TRUE(Prefs::SetFloat("Coins", 0.5f));
    Reopen();
    EXPECT_EQ(Prefs::GetFloat("Coins"), 0.5f);
    EXPECT_EQ(Prefs::GetInt("Coins", -1), -1);
    EXPECT_EQ(Prefs::GetString("Coins", "none"), "none");
}

TEST_P(PrefsBackendTest, DeleteKeyRemovesOneKeyAndDeleteAllRemovesEvery) {
    ASSERT_TRUE(Prefs::SetInt("a", 1));
    ASSERT_TRUE(Prefs::SetFloat("b", 2.0f));
    ASSERT_TRUE(Prefs::SetString("c", "3"));

    EXPECT_TRUE(Prefs::DeleteKey("b"));
    // Deleting a key that was never set counts as success.
    EXPECT_TRUE(Prefs::DeleteKey("never-set"));
    Reopen();
    EXPECT_TRUE(Prefs::HasKey("a"));
    EXPECT_FALSE(Prefs::HasKey("b"));
    EXPECT_EQ(Prefs::GetFloat("b", -1.0f), -1.0f);
    EXPECT_EQ(Prefs::GetString("c"), "3");

    EXPECT_TRUE(Prefs::DeleteAll());
    EXPECT_FALSE(Prefs::HasKey("a"));
    EXPECT_FALSE(Prefs::HasKey("c"));
    // A write after DeleteAll must survive the reopen while the deleted keys stay gone.
    ASSERT_TRUE(Prefs::SetInt("AB_GROUP", 2));
    EXPECT_TRUE(Prefs::Save());
    Reopen();
    EXPECT_FALSE(Prefs::HasKey("a"));
    EXPECT_EQ(Prefs::GetInt("AB_GROUP"), 2);
}

// The alternative held in the variant decides which setter and getter the test uses for the key.
struct Sample {
    std::string key;
    engine::PrefValue value;
};

// Plain == will not do here: it is false for two NaNs and true for -0 and +0. NaNs match whatever
// their bits, and other values must match bit for bit.
bool SameFloat(float a, float b) {
    if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
    return std::memcmp(&a, &b, sizeof a) == 0;  // tells -0 from +0
}

TEST_P(PrefsBackendTest, ValuesAndKeysComeBackExactly) {
    using namespace std::string_literals;
    // The s suffix keeps a literal's full length: "before\0after"s has 12 characters, while a
    // plain C string would end after 6. A digit placed right after \0 would be read as part of the
    // octal escape.
    const std::vector<Sample> samples = {
        {"int.min", std::numeric_limits<std::int32_t>::min()},
        {"int.max", std::numeric_limits<std::int32_t>::max()},
        {"int.minus-one", -1},
        {"float.negative-zero", -0.0f},
        {"float.tenth", 0.1f},
        {"float.max", FLT_MAX},
        {"float.lowest", -FLT_MAX},
        {"float.smallest-normal", FLT_MIN},
        {"float.denormal", std::numeric_limits<float>::denorm_min()},
        {"float.infinity", std::numeric_limits<float>::infinity()},
        {"float.minus-infinity", -std::numeric_limits<float>::infinity()},
        {"float.nan", std::numeric_limits<float>::quiet_NaN()},
        {"string.empty", ""s},
        {"string.unicode", "Удар — 拳 🥊 ñ é\u0301"s},
        {"string.nul-inside", "before\0after"s},
        {"string.json", R"({"m_Value":[0,8]})"s},
        {"string.large", std::string(100000, 'x') + "end"},
        {"", "empty key"s},
        {"ключ 鍵 🔑", 42},
        {"nul\0key"s, "nul in key"s},
        {"'; DROP TABLE prefs; --", "quoted key"s},
        {"%_ like wildcards", 5},
    };
    for (const auto& s : samples) {
        // Calls the setter for the kind held. The lambda takes a const reference, so decay_t
        // strips that before the type is compared.
        bool stored = std::visit(
            [&](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, std::int32_t>)
                    return Prefs::SetInt(s.key, v);
                else if constexpr (std::is_same_v<T, float>)
                    return Prefs::SetFloat(s.key, v);
                else
                    return Prefs::SetString(s.key, v);
            },
            s.value);
        ASSERT_TRUE(stored) << s.key;
    }
    // All samples are stored before the first is read, so two keys that collided would show up as
    // a wrong value.
    Reopen();
    for (const auto& s : samples) {
        SCOPED_TRACE(s.key);
        EXPECT_TRUE(Prefs::HasKey(s.key));
        // The fallbacks 99, 99.0f and "?" occur in no sample, so a lost value cannot pass as a
        // stored one.
        if (auto* i = std::get_if<std::int32_t>(&s.value)) {
            EXPECT_EQ(Prefs::GetInt(s.key, 99), *i);
        } else if (auto* f = std::get_if<float>(&s.value)) {
            EXPECT_TRUE(SameFloat(Prefs::GetFloat(s.key, 99.0f), *f)) << Prefs::GetFloat(s.key, 99.0f);
        } else {
            EXPECT_EQ(Prefs::GetString(s.key, "?"), std::get<std::string>(s.value));
        }
    }
    // Keys that differ only after a NUL or only by wildcards stay apart.
    EXPECT_FALSE(Prefs::HasKey("nul"));
    EXPECT_FALSE(Prefs::HasKey("%"));
    // Extreme values and odd keys must not draw a warning either.
    EXPECT_TRUE(engine::Log::Lines().empty());
}

class PrefsTest : public testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetEcho(false);
        engine::Log::Clear();
        engine::Statics::ResetAll();
    }
    void TearDown() override { engine::Statics::ResetAll(); }
    TempDir dir;
};

TEST_F(PrefsTest, ResetClosesTheFileAndStartsFromAnEmptyMemoryStore) {
    fs::path file = dir.path() / Prefs::kFileName;
    ASSERT_TRUE(Prefs::Open(file));
    ASSERT_TRUE(Prefs::SetString("POLYGON_SKIN", "red"));
    // While the connection is open, SQLite keeps recent writes in the -wal file beside the
    // database.
    ASSERT_TRUE(fs::exists(fs::path(file.string() + "-wal")));

    engine::Statics::ResetAll();
    EXPECT_NE(dynamic_cast<engine::MemoryPrefsStore*>(Prefs::Store()), nullptr);
    EXPECT_FALSE(Prefs::HasKey("POLYGON_SKIN"));
    // Closing the last connection folds the log into the file.
    EXPECT_FALSE(fs::exists(fs::path(file.string() + "-wal")));

    ASSERT_TRUE(Prefs::Open(file));
    EXPECT_EQ(Prefs::GetString("POLYGON_SKIN"), "red");
}

TEST_F(PrefsTest, WithNoStoreOpenSetsFailAndSaySo) {
    // Unlike a reset, Close installs no replacement, so Store() is null afterwards.
    Prefs::Close();
    EXPECT_EQ(Prefs::Store(), nullptr);
    EXPECT_FALSE(Prefs::SetInt("Coins", 5));
    EXPECT_TRUE(
        engine::Log::Contains("Prefs: SetInt(\"Coins\") with no store open", engine::LogLevel::Error));
    EXPECT_FALSE(Prefs::DeleteKey("Coins"));
    EXPECT_FALSE(Prefs::DeleteAll());
    EXPECT_FALSE(Prefs::Save());
    EXPECT_FALSE(Prefs::HasKey("Coins"));
    // Reads without a store do not fail; they give the fallback, as for an absent key.
    EXPECT_EQ(Prefs::GetInt("Coins", 3), 3);
}

TEST_F(PrefsTest, MemoryStoreRecordsEveryWriteButNoRead) {
    engine::MemoryPrefsStore& store = Prefs::UseInMemory();
    Prefs::SetInt("IS_FIRST_MEETING_3", 0);
    Prefs::SetFloat("volume", 0.5f);
    Prefs::GetInt("IS_FIRST_MEETING_3", 1);
    Prefs::HasKey("volume");
    Prefs::DeleteKey("volume");
    Prefs::DeleteAll();
    Prefs::Save();

    using Op = engine::PrefsCall::Op;
    const auto& calls = store.Calls();
    // Of the seven calls above, GetInt and HasKey leave no record, so five remain, in call order.
    ASSERT_EQ(calls.size(), 5u);
    EXPECT_EQ(calls[0].op, Op::Set);
    EXPECT_EQ(calls[0].key, "IS_FIRST_MEETING_3");
    // Variants are equal only if they hold the same alternative, so a float 0 would not match this
    // int 0.
    EXPECT_EQ(calls[0].value, engine::PrefValue(std::int32_t{0}));
    EXPECT_EQ(calls[1].value, engine::PrefValue(0.5f));
    EXPECT_EQ(calls[2].op, Op::Delete);
    EXPECT_EQ(calls[2].key, "volume");
    EXPECT_EQ(calls[3].op, Op::DeleteAll);
    EXPECT_EQ(calls[4].op, Op::Save);
}

TEST_F(PrefsTest, OpenDataDirCreatesTheFolderOrFallsBackToMemoryWithAnError) {
    fs::path nested = dir.path() / "a" / "b";
    // Both folder levels are missing at this point and have to be created.
    ASSERT_TRUE(Prefs::OpenDataDir(nested));
    ASSERT_TRUE(Prefs::SetInt("TORNADO_FIRST_LAUNCH", 1));
    EXPECT_TRUE(fs::is_regular_file(nested / Prefs::kFileName));

    // A plain file where the folder should be: nothing can be created under it.
    prefs_test::WriteFile(dir.path() / "blocker", "x");
    EXPECT_FALSE(Prefs::OpenDataDir(dir.path() / "blocker" / "data"));
    EXPECT_TRUE(engine::Log::Contains("blocker", engine::LogLevel::Error));
    EXPECT_TRUE(engine::Log::Contains("lost at exit", engine::LogLevel::Error));
    // A false result still leaves a working store: sets succeed and read back, but only in memory,
    // which is why the error warns of the loss.
    EXPECT_NE(dynamic_cast<engine::MemoryPrefsStore*>(Prefs::Store()), nullptr);
    EXPECT_TRUE(Prefs::SetInt("TORNADO_FIRST_LAUNCH", 2));
    EXPECT_EQ(Prefs::GetInt("TORNADO_FIRST_LAUNCH"), 2);
}

// Sets or unsets an environment variable for one scope.
class EnvOverride {
public:
    EnvOverride(const char* name, const char* value) : name(name) {
        // The old value is copied into a string before the change, since setenv or unsetenv may
        // invalidate the pointer getenv gave.
        if (const char* old = std::getenv(name)) previous = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~EnvOverride() {
        if (previous)
            setenv(name, previous->c_str(), 1);
        else
            unsetenv(name);
    }

private:
    // Only the pointer is kept, so the text must outlive this object; the string literals passed
    // here do.
    const char* name;
    // Holds nothing when the variable was not set, so that the destructor unsets it instead of
    // leaving it set but empty.
    std::optional<std::string> previous;
};

TEST_F(PrefsTest, DefaultDataDirFollowsXdgDataHomeThenHome) {
    struct Case {
        const char* xdg;
        const char* home;
        const char* expected;
    };
    // An absolute XDG_DATA_HOME wins over HOME. In the other rows, such as the relative path, it
    // is passed over and .local/share under HOME is used.
    const Case cases[] = {
        {"/x/data", "/home/u", "/x/data/sidestrike"},
        {nullptr, "/home/u", "/home/u/.local/share/sidestrike"},
        {"", "/home/u", "/home/u/.local/share/sidestrike"},
        {"relative/data", "/home/u", "/home/u/.local/share/sidestrike"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.xdg ? c.xdg : "(unset)");
        // Both overrides end with the loop body, so each case starts from the real environment. A
        // null value unsets the variable.
        EnvOverride xdg("XDG_DATA_HOME", c.xdg);
        EnvOverride home("HOME", c.home);
        EXPECT_EQ(Prefs::DefaultDataDir("sidestrike"), fs::path(c.expected));
    }
}

}  // namespace
