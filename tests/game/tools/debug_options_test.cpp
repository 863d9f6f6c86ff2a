/*
 * Drives the debug cheats as a tester would, by option name on the console, and checks what
 * reaches the save, the stored preferences, the live level and the log. The fixtures build on one
 * another: the first only registers types, the next adds a data root whose profile file a test can
 * rewrite, and the ones below it register the options over an empty scene and then over a small
 * level table. Whether cheats are allowed is settled when the options are registered, so a test
 * picks the profile and the assertions flag before it loads the menu or calls AddToConsole. Most
 * tests then press or enter something, step the frames the effect needs, and read the result back
 * from a different place than the one they wrote to.
 */
#include "game/tools/debug_options.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/assets/engine_types.h"
#include "engine/core/log_enabled.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/prefs/prefs.h"
#include "engine/render/quality_settings.h"
#include "engine/tween/tweens.h"
#include "engine/ui/image.h"
#include "game/abilities/ability_shield_stealthy.h"
#include "game/abilities/passive/ability_damage.h"
#include "game/abilities/super_punch_meter.h"
#include "game/combat/character.h"
#include "game/core/game_types.h"
#include "game/core/runtime.h"
#include "game/data/db.h"
#include "game/flow/cutscene.h"
#include "game/flow/location.h"
#include "game/save/inventory.h"
#include "game/services/analytics_aggregator.h"
#include "game/services/shop_manager.h"
#include "game/tools/time_controller.h"
#include "game/ui/hud/screen_controls.h"
#include "game/ui/ui_manager.h"
#include "platform/debug/debug_console.h"
#include "platform/publisher/publisher_sdk.h"
#include "tests/game/core/game_fixture.h"
#include "tests/support/app_fixture.h"

namespace {

using Orvik::Analytics::AnalyticsAggregator;
using Orvik::Purchasing::ShopManager;

class DebugOptionsTest : public AppFixture {
protected:
    // Types are registered before a test body runs, because the bodies create components and
    // services straight away.
    DebugOptionsTest() {
        engine::RegisterEngineTypes();
        RegisterGameTypes();
    }
};

// Two situations share this test: no controls object at all, where the stop only has to reset the
// scale, and a live tween that keeps writing the scale, where it also has to end the tween.
TEST_F(DebugOptionsTest, StoppingTheTimeScaleTweenLeavesTheScaleAtOneAndTheTweenUnfinished) {
    engine::Time::SetTimeScale(0.3f);
    DebugOptions::StopTimeScaleTween();  // no hero controls, as in the loading scene
    EXPECT_EQ(engine::Time::timeScale(), 1);

    auto* controls = MakeObject("controls")->AddComponent<Orvik::UI::ScreenControls>();
    // The getter and the setter capture by copy, so the value sits behind a shared pointer: both
    // see the same float, and it stays valid for as long as the tween holds its callbacks.
    auto scale = std::make_shared<float>(0.2f);
    bool completed = false;
    controls->timeTween = engine::Tweens::To([scale] { return *scale; },
                                             [scale](float v) {
                                                 *scale = v;
                                                 engine::Time::SetTimeScale(v);
                                             },
                                             1.0f, 0.5f, controls)
                              .SetUpdate(true)
                              .OnComplete([&] { completed = true; });
    Step(3);
    // The tween runs from 0.2 to 1. Had it already arrived, the checks below would pass without
    // the stop doing anything, so the test ends here in that case.
    ASSERT_LT(engine::Time::timeScale(), 1);
    DebugOptions::StopTimeScaleTween();
    EXPECT_EQ(engine::Time::timeScale(), 1);
    EXPECT_FALSE(controls->timeTween.IsActive());
    // The extra frames give a tween that was still alive the chance to write the scale again or to
    // reach its end. The untouched flag shows that it was stopped and not completed early.
    Step(60);
    EXPECT_FALSE(completed);
    EXPECT_EQ(engine::Time::timeScale(), 1);
}

TEST_F(DebugOptionsTest, AfterTheDropTheServicesAreNewAndReadTheStoreAfresh) {
    // The builder is empty, so loading this scene adds no objects of its own that could bring the
    // services back before the checks.
    engine::SceneManager::Register("Loading", [](engine::Scene) {});
    // These are held as Refs because a Ref to a destroyed object tests false, which is what the
    // check after the frame step relies on; a raw pointer would dangle.
    engine::Ref<Inventory> save = Inventory::Instance();
    save->Coins.SetValue(50);
    engine::Ref<AnalyticsAggregator> aggregator = AnalyticsAggregator::Instance();
    engine::Ref<ShopManager> shop = ShopManager::Instance();
    platform::PublisherSdk::Instance().Initialize();

    // The preferences go first. If the 50 coins were still stored, the new inventory would read
    // them back and the last line could not expect 0.
    engine::Prefs::DeleteAll();
    DebugOptions::DestroyPersistentObjects();
    EXPECT_FALSE(platform::PublisherSdk::Instance().IsInitialized()) << "it starts from nothing next time";
    engine::SceneManager::LoadScene("Loading");
    Step();
    // The whole disjunction is negated, so one surviving service is enough to fail.
    EXPECT_FALSE(save || aggregator || shop) << "gone at the end of the frame";
    EXPECT_NE(Inventory::Instance(), nullptr);
    // Asking for the instance creates a new inventory. Its 0 shows that the 50 came along neither
    // through the old object nor through the store.
    EXPECT_EQ(Inventory::Instance()->Coins.Value(), 0);
}

// The game's data in a temporary root, where a test names the build's environment; the menu
// scene's level stops in its lobby.
class CheatOptionsTest : public GameFixture {
protected:
    // The name is written with a line break after it, so whoever reads the file has to match the
    // name without it.
    void Profile(const std::string& name) { Write("resources/CurrentEnvironmentProfile.txt", name + "\n"); }
    // The menu scene with its level waiting in the lobby for Play.
    Orvik::RuntimeFlow::Location* Lobby() {
        // The save is prepared before the scene loads, because the level and the analytics read it
        // while they start.
        Inventory::Instance()->ftueState.SetValue(Inventory::FTUEState::NONE);
        // A player past level 0 without a group would be wiped by the analytics start.
        Inventory::Instance()->ABGroupSprint20.SetValue(0);
        engine::SceneManager::LoadScene("Menu");
        Step();
        auto* location = Runtime::Instance()->CurrentLocation();
        auto* lobby = location->GetNode<Orvik::RuntimeFlow::Cutscene>();
        // This is an EXPECT because the helper returns a pointer, and an ASSERT compiles only in a
        // function returning void. After a timeout of 600 frames the caller therefore still gets
        // the location.
        EXPECT_TRUE(StepUntil([&] { return lobby->IsWaitingStart(); }, 600));
        return location;
    }
};

// Either condition is enough: the first row passes on assertions alone with a production profile,
// the next two on a debug profile alone. The last row differs from an accepted name only in case
// and is refused, so names are matched exactly.
TEST_F(CheatOptionsTest, CheatsNeedABuildWithAssertionsOrADebugProfile) {
    const struct {
        bool assertions;
        const char* profile;  // nullptr: no profile resource
        bool allowed;
    } cases[] = {
        {true, "GENERAL_PRODUCTION", true},
        {false, "GENERAL_DEBUG", true},
        {false, "CHINESE_DEBUG", true},
        {false, "GENERAL_PRODUCTION", false},
        {false, "CHINESE_PRODUCTION", false},
        {false, "NONE", false},
        {false, nullptr, false},
        {false, "general_debug", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.profile ? c.profile : "no profile") +
                     (c.assertions ? ", assertions" : ""));
        // Both inputs are set anew in each round. The row without a profile has to delete the
        // file, since the round before it left one behind.
        DebugOptions::assertionsBuild = c.assertions;
        if (c.profile)
            Profile(c.profile);
        else
            std::filesystem::remove(root / "resources/CurrentEnvironmentProfile.txt");
        EXPECT_EQ(DebugOptions::CheatsAllowed(), c.allowed);
    }
    // This is read after the loop, from the lines of all rounds together, so it proves that a bad
    // name was reported but not which row did it.
    EXPECT_TRUE(engine::Log::Contains("DebugOptions: resources/CurrentEnvironmentProfile.txt"))
        << "a name of no environment is an error, and no cheats";
}

// With assertions off the profile alone decides. The four names missing under production are
// looked up again under the debug profile, which shows that they were withheld and not merely
// misspelled.
TEST_F(CheatOptionsTest, AProductionBuildOffersNoGivesNorScreensOnDemand) {
    DebugOptions::assertionsBuild = false;
    Profile("GENERAL_PRODUCTION");
    engine::SceneManager::LoadScene("Menu");
    Step();
    for (const char* name : {"Give ability VAMPIRE", "Give superpower GAUNTLET", "UI composition META_MAIN",
                             "UI popup POPUP_NO_ENERGY"})
        EXPECT_EQ(platform::DebugConsole::Find(name), nullptr) << name;

    // The new profile takes effect with the next load of the menu, since that is when the options
    // are offered again.
    Profile("GENERAL_DEBUG");
    engine::SceneManager::LoadScene("Menu");
    Step();
    for (const char* name : {"Give ability VAMPIRE", "Give ability FOOTWORK", "Give superpower GAUNTLET",
                             "UI composition META_MAIN", "UI popup POPUP_NO_ENERGY"})
        EXPECT_NE(platform::DebugConsole::Find(name), nullptr) << name;
    // HAND_OF_GOD is listed among the abilities' names but must not be offered there, and the NONE
    // entries of both lists stand for no choice, so neither gets a button.
    EXPECT_EQ(platform::DebugConsole::Find("Give ability HAND_OF_GOD"), nullptr)
        << "a superpower is given as one";
    EXPECT_EQ(platform::DebugConsole::Find("Give ability NONE"), nullptr);
    EXPECT_EQ(platform::DebugConsole::Find("Give superpower NONE"), nullptr);
    EXPECT_EQ(platform::DebugConsole::Find("Give ability VAMPIRE")->category, "Test");
}

// The same kind of button acts in two ways. In the lobby it only unlocks and selects, and the hero
// gets the ability when play starts; once the loadout is in place, the ability is added to the
// hero directly as well as selected.
TEST_F(CheatOptionsTest, AGivenAbilityWaitsForTheLoadoutAndAfterItJoinsTheHeroAtOnce) {
    using Orvik::RuntimeFlow::AbilityShieldStealthy;
    Orvik::RuntimeFlow::Location* location = Lobby();
    Orvik::RuntimeFlow::Character* hero = location->Character();
    ASSERT_NE(hero, nullptr);

    ASSERT_TRUE(platform::DebugConsole::Press("Give ability SHIELD_STEALTHY"));
    EXPECT_TRUE(engine::Log::Contains("Test: give SHIELD_STEALTHY"));
    // The selection is in the preferences right after the press, as the number of the ability
    // inside an m_Value object, so renumbering the enum changes what this text means.
    EXPECT_EQ(engine::Prefs::GetString("SELECTED_ABILITY"), R"({"m_Value":36})");
    EXPECT_TRUE(Inventory::Instance()->AbilityUnlocked(Inventory::AbilityID::SHIELD_STEALTHY));
    EXPECT_EQ(hero->HasAbility<AbilityShieldStealthy>(), nullptr) << "the lobby's hero has no loadout yet";

    Runtime::Instance()->Play();
    // The wait is for COMBO_COUNTER, which arrives with the loadout, and not for the shield under
    // test. A loadout that ignored the selection then fails at the shield check instead of timing
    // out here.
    ASSERT_TRUE(StepUntil(
        [&] {
            for (const auto& held : hero->Abilities())
                if (held->abilityID == Inventory::AbilityID::COMBO_COUNTER) return true;
            return false;
        },
        300));
    EXPECT_NE(hero->HasAbility<AbilityShieldStealthy>(), nullptr) << "the loadout takes the selection";

    // No frame is stepped between this press and the checks, so the hero must have the ability by
    // the time Press returns.
    ASSERT_TRUE(platform::DebugConsole::Press("Give ability DAMAGE"));
    EXPECT_NE(hero->HasAbility<Orvik::RuntimeFlow::AbilityDamage>(), nullptr) << "added live";
    EXPECT_EQ(Inventory::Instance()->selectedAbility.Value(), Inventory::AbilityID::DAMAGE);
}

// The full meter is checked in three places: the completion value in memory, its stored text,
// which a later level can start from, and the meter of the hero already standing in the lobby.
TEST_F(CheatOptionsTest, AGivenSuperpowerIsSelectedWithAFullMeterNowAndInTheNextLevel) {
    Orvik::RuntimeFlow::Location* location = Lobby();
    ASSERT_TRUE(platform::DebugConsole::Press("Give superpower GAUNTLET"));
    EXPECT_TRUE(engine::Log::Contains("Test: give GAUNTLET"));
    Inventory& inventory = *Inventory::Instance();
    EXPECT_EQ(inventory.selectedSuperpower.Value(), Inventory::SuperpowerID::GAUNTLET);
    EXPECT_TRUE(inventory.SuperpowerUnlocked(Inventory::SuperpowerID::GAUNTLET));
    EXPECT_FLOAT_EQ(inventory.completion.Value().superPunchFill, 1);
    EXPECT_NE(engine::Prefs::GetString("COMPLETION").find(R"("superPunchFill":1)"), std::string::npos)
        << engine::Prefs::GetString("COMPLETION");
    auto* meter = location->Character()->superPunchMeter();
    ASSERT_NE(meter, nullptr);
    EXPECT_FLOAT_EQ(meter->fill, 1);
    // The value right after the press could still be undone by the meter's own update, so it is
    // read again after 120 frames.
    Step(120);
    EXPECT_FLOAT_EQ(meter->fill, 1) << "a full meter does not drain";
}

}  // namespace

// The cheat members on the console, over the shipped data without a scene.
class CheatMembersTest : public CheatOptionsTest {
protected:
    // An empty scene is made active before the options are registered, so members that look for a
    // level or a hero find none. Its name also serves later tests as the sign that no other scene
    // was loaded.
    CheatMembersTest() {
        engine::SceneManager::Register("Empty", [](engine::Scene) {});
        engine::SceneManager::LoadScene("Empty");
        Step();
        DebugOptions::AddToConsole();
    }
    // A missing option gives -1, which none of the tests expects, so a mistyped or unregistered
    // name fails the comparison instead of dereferencing null.
    static double Number(const char* name) {
        const platform::DebugOption* option = platform::DebugConsole::Find(name);
        return option ? platform::DebugConsole::GetNumber(*option) : -1;
    }
};

// This uses the parent fixture on purpose: CheatMembersTest registers the members in its
// constructor, before a test could choose the production profile.
TEST_F(CheatOptionsTest, AProductionProfileRegistersNoMemberAndADebugOneEachWithItsPlace) {
    DebugOptions::assertionsBuild = false;
    Profile("GENERAL_PRODUCTION");
    DebugOptions::AddToConsole();
    for (const char* name : {"Coins", "GoToPolygon", "RestartGame", "Weapon", "ReplacedHUD"})
        EXPECT_EQ(platform::DebugConsole::Find(name), nullptr) << name;
    MakeObject("time")->AddComponent<TimeController>();
    engine::Input::QueueKey(engine::KeyCode::A, true);
    Step(5);
    EXPECT_EQ(engine::Time::timeScale(), 1) << "the time keys do nothing in a shipped build";

    Profile("GENERAL_DEBUG");
    DebugOptions::AddToConsole();
    // An option is found by its name, while the label is only what is shown: Coins appears as
    // AddCoins. Four of the Talents rows carry priorities 1 to 4, and the remaining rows stay at
    // 0.
    const struct {
        const char* name;
        const char* category;
        const char* label;
        int priority;
    } members[] = {
        {"GoToPolygon", "Polygon", "Go to Polygon", 0},
        {"GoToGame", "Polygon", "Go to game", 0},
        {"ABGroup", "A/B Testing", "ABGroup", 0},
        {"NewABGroupVersion", "A/B Testing", "New Version B - 1", 0},
        {"DefaultABGroupVersion", "A/B Testing", "Default Version A - 0", 0},
        {"AnalyticsEnabled", "A/B Analytics", "AnalyticsEnabled", 0},
        {"IsAlwaysFill", "Superpowers", "Is Always Superpower", 0},
        {"Coins", "Resources", "AddCoins", 0},
        {"Tokens", "Resources", "AddTokens", 0},
        {"AllTalents", "Talents", "Level", 0},
        {"SetAllTalentsLevel", "Talents", "Set All", 1},
        {"SetHealthTalentLevel", "Talents", "Set Health", 2},
        {"Power", "Talents", "Set Power", 3},
        {"AttackSpeed", "Talents", "Set Attack Speed", 4},
        {"Shedule1", "Notifications", "Schedule One Now", 0},
        {"LocationIdx", "Completion", "Level", 0},
        {"HasAds", "Ads", "Has ads", 0},
        {"EnableShadows", "Profiling", "EnableShadows", 0},
        {"ReplacedHUD", "Profiling", "ReplacedHUD", 0},
    };
    for (const auto& m : members) {
        SCOPED_TRACE(m.name);
        const platform::DebugOption* option = platform::DebugConsole::Find(m.name);
        // A null option ends the test here, since the lines below read its fields.
        ASSERT_NE(option, nullptr);
        EXPECT_EQ(option->category, m.category);
        EXPECT_EQ(option->shownLabel(), m.label);
        EXPECT_EQ(option->priority, m.priority);
    }
    EXPECT_TRUE(platform::DebugConsole::Find("ABGroup")->readOnly());
    EXPECT_TRUE(platform::DebugConsole::Find("AnalyticsEnabled")->readOnly());
    // The range keeps hit counts from going negative and ends at the largest 32-bit signed
    // integer.
    for (const char* name : {"Weapon", "Berserk"}) {
        const platform::DebugOption* option = platform::DebugConsole::Find(name);
        EXPECT_EQ(option->range.min, 0) << name;
        EXPECT_EQ(option->range.max, 2147483647.0) << name;
    }
}

// Reading gives the saved total, but entering gives a change: 500 with 100 entered becomes 600,
// and -100 brings it back to 500. The stored text is checked too, so the sum has to be saved at
// once.
TEST_F(CheatMembersTest, ResourceNumbersAddWhatIsEnteredToTheSavedAmount) {
    Inventory::Instance()->Coins.SetValue(500);
    EXPECT_EQ(Number("Coins"), 500);
    ASSERT_TRUE(platform::DebugConsole::SetNumber("Coins", 100));
    EXPECT_EQ(engine::Prefs::GetString("COINS"), R"({"m_Value":600})");
    ASSERT_TRUE(platform::DebugConsole::SetNumber("Coins", -100));
    EXPECT_EQ(Number("Coins"), 500);
    ASSERT_TRUE(platform::DebugConsole::SetNumber("Tokens", 7));
    EXPECT_EQ(Inventory::Instance()->Tokens.Value(), 7);
}

TEST_F(CheatMembersTest, MembersThatNeedALevelWarnAndDoNothingWithoutOne) {
    for (const char* name : {"AddAbility", "SuperPunch", "KillThemAll", "Die"}) {
        // The log is cleared in each round, so the warning found must come from this press and not
        // from an earlier one.
        engine::Log::Clear();
        // Press reports true because the option exists and was run, even though the member then
        // finds no level to act on.
        EXPECT_TRUE(platform::DebugConsole::Press(name)) << name;
        EXPECT_TRUE(engine::Log::Contains(std::string("DebugOptions: ") + name + " needs a running level",
                                          engine::LogLevel::Warning))
            << name;
    }
    // The entry is accepted, yet 0 is read back, because the number comes from the hero and there
    // is none. A 0 also shows that the option is registered, since Number gives -1 otherwise.
    EXPECT_TRUE(platform::DebugConsole::SetNumber("Weapon", 5));
    EXPECT_EQ(Number("Weapon"), 0) << "no hero holds a weapon";
    EXPECT_EQ(Number("Berserk"), 0);
}

// The console takes a number beyond the table without complaint; the lookup of the product is what
// notices, giving an empty id and an error. Entering 0 afterwards finds a product again, so a bad
// number leaves nothing stuck.
TEST_F(CheatMembersTest, AnEnteredPurchaseOutsideTheTableNamesNoProduct) {
    ASSERT_TRUE(platform::DebugConsole::SetNumber("PurchaseNumber", 999));
    EXPECT_EQ(DebugOptions::Options().PurchaseProductId(), "");
    EXPECT_TRUE(
        engine::Log::Contains("PurchaseNumber 999 is outside the purchases table", engine::LogLevel::Error));
    DebugOptions::Options().SetPurchaseNumber(0);
    EXPECT_FALSE(DebugOptions::Options().PurchaseProductId().empty());
}

TEST_F(CheatMembersTest, TheGameOnlyUnlockWithoutTheLastAddsAllButTheLastAndShowsThatMany) {
    // The shipped table holds eight superpowers that are not sold.
    ASSERT_TRUE(platform::DebugConsole::Press("UnlockGameOnlyMinusSuperpowers"));
    Inventory& save = *Inventory::Instance();
    // Eight unsold superpowers less the last one, BLINK, leave seven, the same seven that are
    // listed below. Another unsold entry in the shipped table changes both this number and the
    // list.
    EXPECT_EQ(save.superpowersShown.Value(), 7);
    using SP = Orvik::Data::SuperpowerData::ItemID;
    for (SP id : {SP::DEBRIS, SP::GAUNTLET, SP::LASER_EYES, SP::DEEP_FREEZE, SP::TORNADO, SP::TSUNAMI,
                  SP::SPACE_DUNK})
        EXPECT_TRUE(save.SuperpowerUnlocked(id)) << engine::EnumToString(id);
    EXPECT_FALSE(save.SuperpowerUnlocked(SP::BLINK));
    EXPECT_FALSE(save.SuperpowerUnlocked(SP::VIP_TORNADO));
}

// The save starts in group 1. Asking for group 1 must leave the scene, the coins and the listeners
// alone, while asking for group 0 must wipe the store, load the first scene again and tell the
// console once.
TEST_F(CheatMembersTest, AGroupAlreadyStoredIsKeptAndAnotherWipesTheStoreAndRestartsWithIt) {
    engine::SceneManager::Register("Loading", [](engine::Scene) {});
    Inventory::Instance()->ABGroupSprint20.SetValue(1);
    Inventory::Instance()->Coins.SetValue(40);
    int told = 0;
    auto subscription = platform::DebugConsole::changed().Subscribe([&](const std::string& name) {
        if (name == "ABGroup") ++told;
    });
    ASSERT_TRUE(platform::DebugConsole::Press("NewABGroupVersion"));
    Step();
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "Empty") << "nothing happens";
    EXPECT_EQ(engine::Prefs::GetString("COINS"), R"({"m_Value":40})");
    EXPECT_EQ(told, 0);

    ASSERT_TRUE(platform::DebugConsole::Press("DefaultABGroupVersion"));
    Step();
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "Loading");
    // The fallback of -1 tells a missing key from a stored group 0. The key is present although
    // COINS is gone, so the group has to be written after the wipe.
    EXPECT_EQ(engine::Prefs::GetInt("useSpecificABGroup", -1), 0);
    EXPECT_EQ(engine::Prefs::GetString("abGroupSprint20"), R"({"m_Value":0})");
    EXPECT_FALSE(engine::Prefs::HasKey("COINS")) << "the store was wiped";
    EXPECT_EQ(Orvik::Data::DB::Instance()->Group, 0);
    EXPECT_EQ(told, 1);
    EXPECT_EQ(Inventory::Instance()->ABGroupSprint20.Value(), 0) << "the new save reads the group";
}

// COINS disappears while the group key is there, so the restart writes the default group itself
// after clearing the store. The expected text is built from the constant and follows it when the
// default changes.
TEST_F(CheatMembersTest, RestartingKeepsTheDefaultGroupThroughTheWipe) {
    engine::SceneManager::Register("Loading", [](engine::Scene) {});
    Inventory::Instance()->ABGroupSprint20.SetValue(0);
    Inventory::Instance()->Coins.SetValue(40);
    ASSERT_TRUE(platform::DebugConsole::Press("RestartGame"));
    Step();
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "Loading");
    EXPECT_EQ(engine::Prefs::GetString("abGroupSprint20"),
              "{\"m_Value\":" + std::to_string(Inventory::defaultAbGroupSprint20) + "}");
    EXPECT_FALSE(engine::Prefs::HasKey("COINS"));
}

TEST_F(CheatMembersTest, TheHUDImagesTakeTheReplacementAndGetTheirOwnBack) {
    auto* ui = MakeObject("ui")->AddComponent<Orvik::UI::UIManager>();
    auto* a = MakeObject("a")->AddComponent<engine::Image>();
    auto* b = MakeObject("b")->AddComponent<engine::Image>();
    a->SetSprite("hp");
    b->SetSprite("coin");
    ui->replaceImages = {a, b};
    ui->replaceSprite = "plain";

    // Switching off comes first, while no originals are remembered. Without a guard for that case
    // the images would lose their sprites or the lookup would run past an empty list.
    ASSERT_TRUE(platform::DebugConsole::SetToggle("ReplacedHUD", false));
    EXPECT_EQ(a->sprite(), "hp") << "nothing remembered, nothing changes";
    ASSERT_TRUE(platform::DebugConsole::SetToggle("ReplacedHUD", true));
    EXPECT_EQ(a->sprite(), "plain");
    EXPECT_EQ(b->sprite(), "plain");
    // The originals are kept in the order of the images, since the way back pairs them by
    // position: hp returns to the first image and coin to the second.
    EXPECT_EQ(ui->originalImages, (std::vector<std::string>{"hp", "coin"}));
    ASSERT_TRUE(platform::DebugConsole::SetToggle("ReplacedHUD", false));
    EXPECT_EQ(a->sprite(), "hp");
    EXPECT_EQ(b->sprite(), "coin");
    EXPECT_FALSE(DebugOptions::Options().ReplacedHUD());
}

TEST_F(CheatMembersTest, ProfilingSwitchesTurnTheLoggerAndShadowsOffAndOn) {
    // A level other than the Info set further down is chosen, so that switching the logs back on
    // has to restore what was there and cannot pass by falling back to Info.
    engine::Log::SetThreshold(engine::LogLevel::Warning);
    ASSERT_TRUE(platform::DebugConsole::SetToggle("EnableAllLogs", false));
    EXPECT_FALSE(engine::LogEnabled());
    ASSERT_TRUE(platform::DebugConsole::SetToggle("EnableAllLogs", true));
    EXPECT_EQ(engine::Log::Threshold(), engine::LogLevel::Warning) << "the level is kept";
    engine::Log::SetThreshold(engine::LogLevel::Info);

    ASSERT_TRUE(platform::DebugConsole::SetToggle("EnableShadows", false));
    EXPECT_EQ(engine::QualitySettings::shadows(), engine::ShadowQuality::Disable);
    ASSERT_TRUE(platform::DebugConsole::SetToggle("EnableShadows", true));
    EXPECT_EQ(engine::QualitySettings::shadows(), engine::ShadowQuality::All);
}

// Completion numbers over a table of a five-wave and a two-wave level.
class CompletionCheatTest : public CheatMembersTest {
protected:
    // The levels get one, five and two waves. The base constructor has already registered the
    // options by now, so the cheats must look the wave counts up when they are used and not when
    // they are registered.
    CompletionCheatTest() {
        const std::string wave = R"({"commands": []})";
        std::string five, two;
        // The separator is left out before the first wave only, which keeps the JSON array valid.
        for (int i = 0; i < 5; ++i) five += (i ? ", " : "") + wave;
        two = wave + ", " + wave;
        WriteData(R"([{"itemId": "LOCATION_1", "title": "Street", "so": "@graphs/location"}])",
                  R"([{"type": "Normal", "levelIndex": 0, "location": 0, "waves": [)" + wave +
                      R"(]}, {"type": "Normal", "levelIndex": 1, "location": 0, "waves": [)" + five +
                      R"(]}, {"type": "Normal", "levelIndex": 2, "location": 0, "waves": [)" + two + "]}]");
    }
};

// At level 1 an entry of 99 becomes 5, so the upper limit is the number of waves itself and not
// the last index. Moving to level 2 pulls that 5 down to 2, and -3 stops at 0.
TEST_F(CompletionCheatTest, TheWaveIsClampedToItsLevelAndAgainWhenTheLevelChanges) {
    ASSERT_EQ(Number("LocationIdx"), 1);
    ASSERT_TRUE(platform::DebugConsole::SetNumber("Wave", 99));
    EXPECT_EQ(Number("Wave"), 5);
    ASSERT_TRUE(platform::DebugConsole::SetNumber("LocationIdx", 2));
    EXPECT_EQ(Number("Wave"), 2);
    ASSERT_TRUE(platform::DebugConsole::SetNumber("Wave", -3));
    EXPECT_EQ(Number("Wave"), 0);
    ASSERT_TRUE(platform::DebugConsole::SetNumber("Wave", 1));
    // The level and the wave are entered separately and reach the save together through this
    // button.
    ASSERT_TRUE(platform::DebugConsole::Press("SetCompletion"));
    EXPECT_EQ(Inventory::Instance()->completion.Value().level, 2);
    EXPECT_EQ(Inventory::Instance()->completion.Value().wave, 1);
}
