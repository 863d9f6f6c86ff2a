/*
 * Checks how the saved-value wrappers turn values into stored text and back. PlayerPrefsData puts
 * its value under m_Value in a JSON object, while PlayerPrefsProperty keeps a flag as the plain
 * word True or False. SetValue stores the text and then raises OnChange; Value() on a
 * PlayerPrefsData gives access to the held object, and a change made there reaches the store only
 * through Save. A text that cannot be read costs one logged error and yields the default. The
 * tests run on an in-memory store whose call list shows when a write took place.
 */
#include "game/save/player_prefs_data.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/enum_names.h"
#include "engine/prefs/prefs.h"
#include "game/save/player_prefs_property.h"
#include "tests/support/app_fixture.h"

namespace {

using engine::Prefs;

// The gap between the two values leaves numbers such as 3, 8 and 41 without a member. The tests
// cast them to Picked to show that an enum is stored and read by its number, although its members
// have registered names.
enum class Picked : int { STANDARD = 0, NONE = 777 };
ENGINE_ENUM_NAMES(Picked, STANDARD, NONE)

struct Switches {
    bool isSoundMuted = false;
    bool isMusicMuted = false;
    // The same function serves writing and reading. The order of the calls is the order of the
    // members in the stored text, so swapping two of them breaks the tests that compare whole
    // strings.
    void Reflect(engine::Fields& f) {
        f("isSoundMuted", isSoundMuted);
        f("isMusicMuted", isMusicMuted);
    }
};

// `previewing` is run-only: it is left out of Reflect, so it is neither written nor read.
struct Status {
    Picked skinId = Picked::STANDARD;
    bool unlocked = false;
    bool previewing = false;
    int adsWatched = 0;
    void Reflect(engine::Fields& f) {
        f("skinId", skinId);
        f("unlocked", unlocked);
        f("adsWatched", adsWatched);
    }
};

class SavedValueTest : public AppFixture {
protected:
    SavedValueTest() : store(Prefs::UseInMemory()) {}

    // The fallback text tells a key that was never written from one whose text was cleared, as
    // Dispose does.
    std::string Stored(const std::string& key) { return Prefs::GetString(key, "<absent>"); }
    // Reads are not among the recorded calls, but a text planted through Prefs::SetString is, so a
    // test that plants some calls ClearCalls before it counts.
    size_t Writes() const { return store.Calls().size(); }

    engine::MemoryPrefsStore& store;
};

TEST_F(SavedValueTest, EachKindIsStoredAsItsCompactJsonForm) {
    PlayerPrefsData<int> coins("COINS", 0);
    coins.SetValue(20);
    EXPECT_EQ(Stored("COINS"), R"({"m_Value":20})");

    // Past 2038 in Unix seconds: needs the 64-bit form.
    PlayerPrefsData<int64_t> stamp("startTimestamp", 0);
    stamp.SetValue(4102444800);
    EXPECT_EQ(Stored("startTimestamp"), R"({"m_Value":4102444800})");

    PlayerPrefsData<float> boost("CurrentBoost", 0.0f);
    // The text is the shortest one that gives the same float back. Widened to a double first, the
    // value would print as 0.30000001192092896.
    boost.SetValue(0.3f);
    EXPECT_EQ(Stored("CurrentBoost"), R"({"m_Value":0.3})");
    // A whole number loses its decimal point, so a float field must also accept a text that looks
    // like an integer.
    boost.SetValue(2.0f);
    EXPECT_EQ(Stored("CurrentBoost"), R"({"m_Value":2})");

    PlayerPrefsData<bool> noAds("NoAds", false);
    noAds.SetValue(true);
    EXPECT_EQ(Stored("NoAds"), R"({"m_Value":true})");

    PlayerPrefsData<Picked> selected("SELECTED_ABILITY", Picked::STANDARD);
    selected.SetValue(Picked::NONE);
    EXPECT_EQ(Stored("SELECTED_ABILITY"), R"({"m_Value":777})");
    selected.SetValue(static_cast<Picked>(41));
    EXPECT_EQ(Stored("SELECTED_ABILITY"), R"({"m_Value":41})");

    PlayerPrefsData<std::vector<std::string>> quests("questRewards", {});
    quests.SetValue({"q1", "say \"hi\""});
    EXPECT_EQ(Stored("questRewards"), R"({"m_Value":["q1","say \"hi\""]})");

    PlayerPrefsData<std::vector<Picked>> owned("ABILITIES", {});
    owned.SetValue({Picked::STANDARD, static_cast<Picked>(8)});
    EXPECT_EQ(Stored("ABILITIES"), R"({"m_Value":[0,8]})");

    PlayerPrefsData<Switches> audio("audioStatus", Switches{});
    audio.Value().isMusicMuted = true;
    audio.Save();
    EXPECT_EQ(Stored("audioStatus"), R"({"m_Value":{"isSoundMuted":false,"isMusicMuted":true}})");

    PlayerPrefsData<std::vector<Status>> skins("SKINS_STATUS", {});
    // The first record has previewing set to true, and the expected text shows no trace of it.
    skins.SetValue(
        {Status{Picked::STANDARD, true, true, 0}, Status{static_cast<Picked>(3), false, false, 2}});
    EXPECT_EQ(
        Stored("SKINS_STATUS"),
        R"({"m_Value":[{"skinId":0,"unlocked":true,"adsWatched":0},{"skinId":3,"unlocked":false,"adsWatched":2}]})");

    // An absent list is written as null, which keeps it apart from a list that is present but
    // empty.
    PlayerPrefsData<std::optional<std::vector<int>>> deltas("SuperpowersDeltas", std::nullopt);
    deltas.Save();
    EXPECT_EQ(Stored("SuperpowersDeltas"), R"({"m_Value":null})");
    deltas.SetValue(std::vector<int>{3, 4});
    EXPECT_EQ(Stored("SuperpowersDeltas"), R"({"m_Value":[3,4]})");
}

TEST_F(SavedValueTest, StoredTextsReadBackUnderANewWrapper) {
    Prefs::SetString("COINS", R"({"m_Value":-35})");
    Prefs::SetString("startTimestamp", R"({"m_Value":4102444800})");
    Prefs::SetString("CurrentBoost", R"({"m_Value":0.1})");
    Prefs::SetString("SELECTED_ABILITY", R"({"m_Value":41})");
    Prefs::SetString("audioStatus", R"({"m_Value":{"isMusicMuted":true,"volume":3}})");
    Prefs::SetString("SKINS_STATUS", R"({"m_Value":[{"skinId":3,"unlocked":true,"previewing":true}]})");
    Prefs::SetString("SuperpowersDeltas", R"({"m_Value":null})");
    Prefs::SetString("USED_ABILITES", R"({"m_Value":[]})");
    store.ClearCalls();

    EXPECT_EQ(PlayerPrefsData<int>("COINS", 0).Value(), -35);
    EXPECT_EQ(PlayerPrefsData<int64_t>("startTimestamp", 0).Value(), 4102444800);
    // The comparison is exact on purpose: the short decimal text has to give back the very same
    // float, not a close one.
    EXPECT_EQ(PlayerPrefsData<float>("CurrentBoost", 0).Value(), 0.1f);
    // A number that names no member stays that number.
    EXPECT_EQ(PlayerPrefsData<Picked>("SELECTED_ABILITY", Picked::NONE).Value(), static_cast<Picked>(41));

    // Unknown members are ignored; fields the text lacks keep their initial values.
    Switches audio = PlayerPrefsData<Switches>("audioStatus", Switches{true, false}).Value();
    // The wrapper's default had this flag set to true, yet the result is false. A record that is
    // read starts from the type's own initial values, not from the default handed to the
    // constructor.
    EXPECT_FALSE(audio.isSoundMuted);
    EXPECT_TRUE(audio.isMusicMuted);

    // The run-only field is not read even when a text holds it.
    std::vector<Status> skins = PlayerPrefsData<std::vector<Status>>("SKINS_STATUS", {}).Value();
    ASSERT_EQ(skins.size(), 1u);
    EXPECT_EQ(skins[0].skinId, static_cast<Picked>(3));
    EXPECT_TRUE(skins[0].unlocked);
    EXPECT_FALSE(skins[0].previewing);
    EXPECT_EQ(skins[0].adsWatched, 0);

    // The default is a list with one element, so an empty result shows that a stored null counts
    // as a value and does not fall back to the default.
    EXPECT_FALSE(PlayerPrefsData<std::optional<std::vector<int>>>("SuperpowersDeltas", std::vector<int>{1})
                     .Value()
                     .has_value());
    // Here the default is no list at all, and the stored [] still gives a list that exists and has
    // no elements.
    auto used = PlayerPrefsData<std::optional<std::vector<int>>>("USED_ABILITES", std::nullopt).Value();
    ASSERT_TRUE(used.has_value());
    EXPECT_TRUE(used->empty());

    EXPECT_EQ(Writes(), 0u) << "reading never writes";
    EXPECT_TRUE(engine::Log::Lines().empty());
}

TEST_F(SavedValueTest, ANeverWrittenKeyGivesTheDefaultAndTheHeldListIsChangedInPlace) {
    PlayerPrefsData<std::vector<int>> opened("OPENED_ENEMIES", {0});
    EXPECT_EQ(Writes(), 0u);
    EXPECT_FALSE(Prefs::HasKey("OPENED_ENEMIES"));

    // Value() returns a reference to the held list, so push_back changes the wrapper itself while
    // the store knows nothing of it yet.
    opened.Value().push_back(4);
    EXPECT_EQ(opened.Value(), (std::vector<int>{0, 4}));
    EXPECT_FALSE(Prefs::HasKey("OPENED_ENEMIES")) << "a change in place waits for Save";
    opened.Save();
    EXPECT_EQ(Stored("OPENED_ENEMIES"), R"({"m_Value":[0,4]})");
}

TEST_F(SavedValueTest, EveryWriteStoresAndThenRaisesOnChangeEvenWhenTheValueIsUnchanged) {
    PlayerPrefsData<int> coins("COINS", 5);
    std::vector<std::string> seen;
    // The handler looks the text up while the event is running, so each entry in seen shows that
    // the store had been written before the subscribers were called.
    auto sub = coins.OnChange.Subscribe(
        [&](const int& v) { seen.push_back(Stored("COINS") + "=" + std::to_string(v)); });

    coins.SetValue(5);
    coins.SetValue(5);
    EXPECT_EQ(Writes(), 2u);
    EXPECT_EQ(seen, (std::vector<std::string>{R"({"m_Value":5}=5)", R"({"m_Value":5}=5)"}));
}

TEST_F(SavedValueTest, AssigningAWrapperKeepsTheTargetsSubscribers) {
    PlayerPrefsData<int> coins;
    int calls = 0;
    auto sub = coins.OnChange.Subscribe([&](const int&) { ++calls; });
    // The assignment brings in the key and the value but leaves the target's OnChange alone. If it
    // were replaced too, the earlier subscription would fall silent and calls would stay at 0.
    coins = PlayerPrefsData<int>("COINS", 3);
    coins.SetValue(4);
    EXPECT_EQ(calls, 1);
}

TEST_F(SavedValueTest, AnUnboundWrapperWritesNothing) {
    PlayerPrefsData<int> unbound;
    // There is no key to write under, so the store gets no call and the log gets one line.
    unbound.SetValue(3);
    EXPECT_EQ(Writes(), 0u);
    EXPECT_EQ(engine::Log::Count("bound to no key"), 1);
}

// Texts the game never writes: each yields the default, logs one line naming the key and stays
// stored until the value is next set.
TEST_F(SavedValueTest, AnUnreadableStoredTextGivesTheDefaultAndIsLeftInTheStore) {
    // The texts fail at different points: broken syntax, a repeated member, a top level that is no
    // object, a missing m_Value, a string or a fraction where an int belongs, a number above
    // 2147483647, and null for a type that has no empty state.
    const std::vector<std::string> texts = {
        "not json",
        R"({"m_Value":)",
        R"({"m_Value":12,"m_Value":13})",  // duplicate member
        R"([12])",
        R"({"value":12})",
        R"({"m_Value":"12"})",
        R"({"m_Value":12.5})",
        R"({"m_Value":3000000000})",  // beyond a 32-bit int
        R"({"m_Value":null})",
        // Deep enough to overflow the stack of a recursive reader, and large: the line stays short.
        R"({"m_Value":)" + std::string(100000, '[') + std::string(100000, ']') + "}",
        R"({"m_Value":")" + std::string(5'000'000, 'x') + R"("})",
    };
    for (const std::string& text : texts) {
        // The trace is cut to 40 characters because the last text holds five million.
        SCOPED_TRACE(text.substr(0, 40));
        engine::Log::Clear();
        Prefs::SetString("COINS", text);
        store.ClearCalls();

        PlayerPrefsData<int> coins("COINS", 7);
        EXPECT_EQ(coins.Value(), 7);
        ASSERT_EQ(engine::Log::Lines().size(), 1u);
        EXPECT_EQ(engine::Log::Lines()[0].level, engine::LogLevel::Error);
        EXPECT_NE(engine::Log::Lines()[0].text.find("\"COINS\""), std::string::npos);
        EXPECT_LT(engine::Log::Lines()[0].text.size(), 300u) << engine::Log::Lines()[0].text.substr(0, 300);
        EXPECT_EQ(Writes(), 0u);
        // Comparing inside EXPECT_TRUE keeps a failure message short; EXPECT_EQ would print both
        // texts in full.
        EXPECT_TRUE(Stored("COINS") == text);
        // The save is read again after a scene load: the same text is not reported again.
        PlayerPrefsData<int> again("COINS", 7);
        EXPECT_EQ(engine::Log::Lines().size(), 1u);

        // Only this write replaces the unreadable text; the default 7 was handed out but never
        // stored.
        coins.SetValue(8);
        EXPECT_EQ(Stored("COINS"), R"({"m_Value":8})");
    }
}

TEST_F(SavedValueTest, ARecordThatFailsHalfWayLeavesTheWholeDefault) {
    // The first record is good and the second fails on its skinId. If the part already read were
    // kept, the list would start with skinId 1 instead of the fallback's STANDARD.
    Prefs::SetString("SKINS_STATUS", R"({"m_Value":[{"skinId":1,"unlocked":true},{"skinId":"x"}]})");
    std::vector<Status> fallback{Status{Picked::STANDARD, true, true, 0}};
    PlayerPrefsData<std::vector<Status>> skins("SKINS_STATUS", fallback);
    ASSERT_EQ(skins.Value().size(), 1u);
    EXPECT_EQ(skins.Value()[0].skinId, Picked::STANDARD);
    // The logged path leads to the failing field, with the list index counted from 0.
    EXPECT_TRUE(engine::Log::Contains("m_Value[1].skinId", engine::LogLevel::Error));
}

// Shows the resolver contract: true means that resolved now holds the text to read, false leaves
// resolved untouched. It accepts one exact text and turns down the rest.
class Rewrite : public IDataResolver {
public:
    bool Resolve(const std::string& stored, std::string& resolved) override {
        if (stored != "legacy:9") return false;
        resolved = R"({"m_Value":9})";
        return true;
    }
};

TEST_F(SavedValueTest, AResolverMayRewriteTheStoredTextAndAnEmptyTextGivesZero) {
    Prefs::SetString("COINS", "legacy:9");
    auto coins = PlayerPrefsData<int>::WithResolver("COINS", std::make_shared<Rewrite>());
    EXPECT_EQ(coins.Value(), 9);
    EXPECT_TRUE(engine::Log::Contains(R"(Resolved from: legacy:9 to: {"m_Value":9})"));

    // WithResolver takes no default, so a key with nothing stored yields the type's empty value,
    // here a list without elements.
    auto empty = PlayerPrefsData<std::vector<int>>::WithResolver("EMPTY", std::make_shared<Rewrite>());
    EXPECT_TRUE(empty.Value().empty());
}

TEST_F(SavedValueTest, DisposeClearsTheTextSoTheNextWrapperYieldsItsDefault) {
    PlayerPrefsData<int> coins("COINS", 0);
    int calls = 0;
    auto sub = coins.OnChange.Subscribe([&](const int&) { ++calls; });
    coins.SetValue(40);
    // The key stays in the store with its text cleared, and the held value goes back to 0. A later
    // wrapper treats the cleared text as never written and gives its own default, 12.
    coins.Dispose();
    EXPECT_EQ(coins.Value(), 0);
    EXPECT_EQ(Stored("COINS"), "");
    EXPECT_EQ(calls, 1) << "Dispose raises no event";
    EXPECT_EQ(PlayerPrefsData<int>("COINS", 12).Value(), 12);
}

TEST_F(SavedValueTest, AFlagIsReadLazilyAndStoredAsItsPlainText) {
    PlayerPrefsProperty<bool> flag("IS_INVULNERABLE");
    EXPECT_FALSE(flag.Value());
    EXPECT_FALSE(Prefs::HasKey("IS_INVULNERABLE"));

    bool seen = false;
    auto sub = flag.OnChange.Subscribe([&](const bool& v) { seen = v; });
    flag.SetValue(true);
    EXPECT_EQ(Stored("IS_INVULNERABLE"), "True");
    EXPECT_TRUE(seen);
    EXPECT_TRUE(flag.Value());

    flag.Dispose();
    // Disposing a flag stores False, where a PlayerPrefsData clears its text.
    EXPECT_EQ(Stored("IS_INVULNERABLE"), "False");
}

TEST_F(SavedValueTest, AFlagLoadsOnceWhateverTheStoreDoesLater) {
    struct Case {
        std::string stored;
        bool expected;
        bool logged;
    };
    // Letter case does not matter, but only the two words count: "1" and "yes" read as false and
    // log an error that names the key.
    const Case cases[] = {{"True", true, false},
                          {"tRUE", true, false},
                          {"FALSE", false, false},
                          {"yes", false, true},
                          {"1", false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        engine::Log::Clear();
        Prefs::SetString("FTUE_ABILITY_POPUP", c.stored);
        PlayerPrefsProperty<bool> flag("FTUE_ABILITY_POPUP");
        EXPECT_EQ(flag.Value(), c.expected);
        EXPECT_EQ(engine::Log::Contains("\"FTUE_ABILITY_POPUP\"", engine::LogLevel::Error), c.logged);
        EXPECT_EQ(Stored("FTUE_ABILITY_POPUP"), c.stored) << "reading never writes";
        // The store now says the opposite of what was loaded, so a second read of it would flip
        // the result below.
        Prefs::SetString("FTUE_ABILITY_POPUP", c.expected ? "False" : "True");
        EXPECT_EQ(flag.Value(), c.expected) << "the store is read only once";
    }
}

TEST_F(SavedValueTest, AFlagWrittenBeforeItsFirstReadYieldsTheWrittenValue) {
    Prefs::SetString("FTUE_ABILITY_POPUP", "False");
    PlayerPrefsProperty<bool> flag("FTUE_ABILITY_POPUP");
    // The lazy load has not run yet at this point. The first Value() has to give the written true,
    // not the False that was in the store when the flag was made.
    flag.SetValue(true);
    EXPECT_TRUE(flag.Value());
}

}  // namespace
