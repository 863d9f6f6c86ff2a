/*
 * Checks the test range first as a single selector row wired by hand, then as the whole Polygon
 * scene with its control screen. A row saves its name at each step but hands it to its callback
 * only on setup and on Apply, and the screen turns that call into a spawned enemy or another
 * change in the level. Rows and switches take their starting values from the preferences, so a
 * test that needs saved values writes them before it calls Open. The last test enters the weapon
 * cheats through the debug console, because they need a hero in a running level.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/enum_names.h"
#include "engine/core/find.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "game/combat/character.h"
#include "game/core/loading_screen.h"
#include "game/core/runtime.h"
#include "game/data/enemies_data.h"
#include "game/enemies/enemy.h"
#include "game/flow/location.h"
#include "game/save/inventory.h"
#include "game/tools/debug_options.h"
#include "game/tools/polygon_control_item.h"
#include "game/tools/screen_polygon_control.h"
#include "platform/debug/debug_console.h"
#include "tests/game/core/game_fixture.h"

namespace {

using Orvik::Data::EnemiesData;
using Orvik::Polygon::PolygonControlItem;
using Orvik::Polygon::ScreenPolygonControl;

class PolygonControlItemTest : public GameFixture {
protected:
    // The text and the three buttons are wired before Setup is called, since Setup shows a name
    // and the tests click the buttons. The title stays unset because these tests find the row by
    // pointer.
    PolygonControlItem* Row() {
        auto* row = MakeObject("row")->AddComponent<PolygonControlItem>();
        row->state = MakeObject("state")->AddComponent<engine::Text>();
        row->left = MakeObject("left")->AddComponent<engine::Button>();
        row->right = MakeObject("right")->AddComponent<engine::Button>();
        row->apply = MakeObject("apply")->AddComponent<engine::Button>();
        return row;
    }
};

TEST_F(PolygonControlItemTest, StepsWrapAtBothEndsAndSaveAtOnceWhileOnlyApplyHandsTheNameOn) {
    std::vector<std::string> applied;
    PolygonControlItem* row = Row();
    // This form of Setup takes an enum value and lists the names of its enum itself; the other
    // test passes the default and the list as strings.
    row->Setup(EnemiesData::ItemID::Fighter, "POLYGON_ENAMY",
               [&](const std::string& name) { applied.push_back(name); });
    ASSERT_EQ(applied, std::vector<std::string>{"Fighter"}) << "Setup hands on the starting name once";
    // With only two names a step left and a step right would land on the same one, and wrapping at
    // the ends could not be told from an ordinary step.
    ASSERT_GT(row->names.size(), 2u);
    EXPECT_EQ(row->names.front(), "Fighter") << "by ascending value";

    row->left->onClick.Invoke();
    const std::string last = row->names.back();
    EXPECT_EQ(row->state->text(), last) << "a step left from the first shows the last";
    EXPECT_EQ(engine::Prefs::GetString("POLYGON_ENAMY"), last);
    row->right->onClick.Invoke();
    EXPECT_EQ(row->CurrentName(), "Fighter") << "and a step right from the last the first";
    EXPECT_EQ(engine::Prefs::GetString("POLYGON_ENAMY"), "Fighter");
    EXPECT_EQ(applied.size(), 1u) << "stepping applies nothing";

    // Apply hands on Fighter although it was the last name applied, so pressing it again repeats
    // the action. The enemy row depends on this to spawn the same enemy anew.
    row->apply->onClick.Invoke();
    EXPECT_EQ(applied, (std::vector<std::string>{"Fighter", "Fighter"}));
}

// The default is the third name in the list, so a row that fell back to the first entry would show
// VAMPIRE and fail. A saved name that is still listed wins over the default.
TEST_F(PolygonControlItemTest, ASavedNameNoLongerListedStartsTheRowAtItsDefault) {
    const struct {
        const char* saved;  // nullptr: none
        const char* shown;
    } cases[] = {{nullptr, "NONE"}, {"SHIELD_STEALTHY", "SHIELD_STEALTHY"}, {"OLD_ABILITY", "NONE"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.saved ? c.saved : "nothing saved");
        if (c.saved)
            engine::Prefs::SetString("POLYGON_ABILITY", c.saved);
        else
            engine::Prefs::DeleteKey("POLYGON_ABILITY");
        // It starts empty in each round, so a Setup that never calls back fails instead of passing
        // on the name from the round before.
        std::string applied;
        Row()->Setup("NONE", {"VAMPIRE", "SHIELD_STEALTHY", "NONE"}, "POLYGON_ABILITY",
                     [&](const std::string& name) { applied = name; });
        EXPECT_EQ(applied, c.shown);
    }
}

// The test range as a tester reaches it, the hero landed and the control screen set up.
class PolygonTest : public GameFixture {
protected:
    // The flag is static, so it can be set before any scene or loading screen exists.
    PolygonTest() { Orvik::Loading::LoadingScreen::FadingEnd = true; }

    // Saved preferences have to be in place before this call. The ASSERT leaves only this helper
    // when the range fails to open within 900 frames; the test that called it carries on.
    void Open() {
        engine::SceneManager::LoadScene("Polygon");
        // Five rows beside the three switches.
        ASSERT_TRUE(StepUntil(
            [] {
                // The order of the conditions matters: the screen is tested before its container
                // is read, and a hero can only be found through a runtime, so Runtime::Instance()
                // is not null by the time its input flag is read.
                return Screen() && Screen()->container->gameObject()->transform()->childCount() == 8 &&
                       Hero() && Runtime::Instance()->inputEnabled;
            },
            900))
            << "the range did not open";
    }
    static ScreenPolygonControl* Screen() { return ScreenPolygonControl::Instance(); }
    // Gives null until the runtime exists, which lets Open poll it from the first frame on.
    static Orvik::RuntimeFlow::Location* Level() {
        Runtime* runtime = Runtime::Instance();
        return runtime ? runtime->CurrentLocation() : nullptr;
    }
    static Orvik::RuntimeFlow::Character* Hero() {
        auto* level = Level();
        return level ? level->Character() : nullptr;
    }
    // The row whose title is that.
    static PolygonControlItem* RowOf(const std::string& title) {
        // Rows are found by the title they show, and one without a title is skipped. An unknown
        // title gives null.
        for (auto* row : engine::FindObjectsOfType<PolygonControlItem>())
            if (row->title && row->title->text() == title) return row;
        return nullptr;
    }
};

TEST_F(PolygonTest, TheFirstStartGivesNoAbilityWithEverySwitchOffInTheFirstLocation) {
    Open();
    EXPECT_TRUE(Runtime::IsPolygon());
    EXPECT_TRUE(engine::Log::Contains("Ability NONE"));
    // NONE is applied at the start like any other name, as the log line shows, but it must not add
    // an entry to the hero's abilities.
    EXPECT_TRUE(Hero()->Abilities().empty());
    EXPECT_EQ(RowOf("ABILITY")->state->text(), "NONE");
    EXPECT_EQ(RowOf("SKIN")->state->text(), "STANDARD");
    EXPECT_EQ(RowOf("LOCATION")->state->text(), "LOCATION_1");
    for (auto* toggle :
         {Screen()->ImmortalSelf.get(), Screen()->ImmortalEnemies.get(), Screen()->IsHardToggle.get()})
        EXPECT_FALSE(toggle->isOn());
    // The static flag is checked apart from its toggle because spawning reads the flag, not the
    // control.
    EXPECT_FALSE(ScreenPolygonControl::IsHard);
    EXPECT_EQ(Runtime::Instance()->currentLocationID, Orvik::Data::LocationData::ItemID::LOCATION_1);
    EXPECT_FALSE(engine::Log::Contains("", engine::LogLevel::Error)) << "a clean start";
}

TEST_F(PolygonTest, ApplyingTheEnemyRowReplacesEveryEnemyByTheChosenOneAtTheOffset) {
    Open();
    PolygonControlItem* row = RowOf("ENEMY");
    // One step right moves off the starting enemy, so the spawn below has to follow the new choice
    // and not the default.
    row->right->onClick.Invoke();
    const std::string chosen = row->CurrentName();
    EXPECT_EQ(engine::Prefs::GetString("POLYGON_ENAMY"), chosen) << "saved at the step";
    row->apply->onClick.Invoke();
    ASSERT_EQ(Level()->Enemies().size(), 1u);
    // A Ref reads as empty once the enemy is destroyed, so it can still be tested after the second
    // Apply.
    engine::Ref<Orvik::RuntimeFlow::Enemy> first = Level()->Enemies()[0];
    const float heroX = Hero()->transform()->position().x;
    EXPECT_NEAR(first->transform()->position().x, heroX + Screen()->EnamySpawnOffset, 0.01f);
    EXPECT_EQ(Screen()->selectedEnemy, engine::EnumFromName<EnemiesData::ItemID>(chosen));
    EXPECT_TRUE(engine::Log::Contains("Spawn " + chosen));
    EXPECT_TRUE(engine::Log::Contains("Hard: False"));

    Step(60);  // past any immunity of a fresh spawn
    row->apply->onClick.Invoke();
    Step();
    // Either outcome counts as killed: the object may be gone already, or still be there with no
    // health left.
    EXPECT_TRUE(!first || first->Health().CurrentValue() <= 0) << "the one before is killed";
    // A dead enemy may stay in the list for a while, so the living are counted by health and not
    // by the size of the list.
    int alive = 0;
    for (const auto& enemy : Level()->Enemies())
        if (enemy && enemy->Health().CurrentValue() > 0) ++alive;
    EXPECT_EQ(alive, 1);
}

// The saved values are written first because the screen reads them while it starts. LOCATION_5 is
// not available here, so the range opens in LOCATION_1 and logs an error.
TEST_F(PolygonTest, SavedSwitchesStartOnWithoutTheirHandlersAndAMissingLocationLaunchesTheFirst) {
    engine::Prefs::SetInt("POLYGON_HARD", 1);
    engine::Prefs::SetInt("POLYGON_I_E", 1);
    engine::Prefs::SetString("POLYGON_LOCATION", "LOCATION_5");
    Open();
    EXPECT_TRUE(Screen()->IsHardToggle->isOn());
    EXPECT_TRUE(ScreenPolygonControl::IsHard);
    EXPECT_FALSE(Screen()->ImmortalSelf->isOn());
    EXPECT_EQ(Runtime::Instance()->currentLocationID, Orvik::Data::LocationData::ItemID::LOCATION_1);
    EXPECT_TRUE(
        engine::Log::Contains("POLYGON_LOCATION \"LOCATION_5\" names no location", engine::LogLevel::Error));

    // From here on the switches are flipped live, which runs their handlers: the game-wide flag
    // changes and the choice is saved as 1.
    Screen()->ImmortalSelf->SetIsOn(true);
    EXPECT_TRUE(Orvik::RuntimeFlow::Character::IsInvulnerable().Value()) << "the flag the whole game reads";
    EXPECT_EQ(engine::Prefs::GetInt("POLYGON_I_S"), 1);
    RowOf("ENEMY")->apply->onClick.Invoke();
    ASSERT_EQ(Level()->Enemies().size(), 1u);
    EXPECT_TRUE(Level()->Enemies()[0]->IsGod) << "the saved switch holds for spawns";
    EXPECT_TRUE(engine::Log::Contains("Hard: True"));
    // Switching off has to reach the enemy that is already standing there, not just later spawns,
    // and save a 0.
    Screen()->ImmortalEnemies->SetIsOn(false);
    EXPECT_FALSE(Level()->Enemies()[0]->IsGod);
    EXPECT_EQ(engine::Prefs::GetInt("POLYGON_I_E"), 0);
}

TEST_F(PolygonTest, TheWeaponCheatGivesOneHitFirstThenTheEnteredCountAndZeroEndsIt) {
    using State = Orvik::RuntimeFlow::CharacterStatePunches;
    Open();
    DebugOptions::AddToConsole();
    int toldBerserk = 0;
    auto subscription = platform::DebugConsole::changed().Subscribe([&](const std::string& name) {
        if (name == "Berserk") ++toldBerserk;
    });
    Orvik::RuntimeFlow::Character* hero = Hero();
    ASSERT_EQ(hero->PunchState(), State::None);
    // Each row continues from the state the one before it left. The first 5 only enters the weapon
    // state, with one hit; the second 5 finds that state active and sets the count; 0 leaves it.
    const struct {
        int entered;
        State state;
        int hits;
    } steps[] = {{5, State::Weapon, 1}, {5, State::Weapon, 5}, {0, State::None, 0}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.entered);
        ASSERT_TRUE(platform::DebugConsole::SetNumber("Weapon", step.entered));
        EXPECT_EQ(hero->PunchState(), step.state);
        EXPECT_EQ(platform::DebugConsole::GetNumber(*platform::DebugConsole::Find("Weapon")), step.hits);
    }
    // Three numbers were entered for Weapon, but the Berserk notice came once, so it is tied to
    // the change of state and not to each entry.
    EXPECT_EQ(toldBerserk, 1) << "entering the state tells the console once";

    ASSERT_TRUE(platform::DebugConsole::SetNumber("Berserk", 3));
    EXPECT_EQ(hero->PunchState(), State::Berserk);
    // As with the weapon, the first entry switches the state and only the second sets the count,
    // which is read here from the hero itself.
    ASSERT_TRUE(platform::DebugConsole::SetNumber("Berserk", 3));
    EXPECT_EQ(hero->DropPunchCount(), 3);
}

}  // namespace
