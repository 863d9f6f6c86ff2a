/*
 * Tests the laboratory in two layers. The rules tests call the static functions of Laboratory, or
 * load broken scene data, against a table and save that they edit in place. The room tests load
 * the menu, then drive Show, ShowUI and Hide while stepping frames, and watch the camera, the
 * enemies, the hero model and the built sections. Saved levels link the layers: they decide what
 * can be unlocked, which sections are built and where the hero idles. The first-visit key in the
 * prefs also matters, because it lengthens the wait before the UI.
 */
#include "game/meta/herobase/laboratory.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/assets/scene_files.h"
#include "engine/core/core.h"
#include "engine/core/object.h"
#include "engine/prefs/prefs.h"
#include "game/combat/character.h"
#include "game/combat/character_hero_base.h"
#include "game/combat/weapon_stick_hider.h"
#include "game/core/runtime.h"
#include "game/data/db.h"
#include "game/enemies/enemy.h"
#include "game/flow/eye.h"
#include "game/flow/location.h"
#include "tests/game/meta/herobase/hero_base_fixture.h"

namespace ui_test {
namespace {

using Orvik::Data::LaboratoryGroup;

// Needs no menu scene: the tests work on the inventory and the table directly. Both pointers are
// borrowed from singletons, so an edit through them is what Laboratory's static functions see.
class LaboratoryRulesTest : public UIFixture {
protected:
    LaboratoryRulesTest() {
        inventory = Inventory::Instance();
        table = Orvik::Data::DB::Instance()->laboratory();
    }
    // Writes the level straight into the live status, with no unlock check, no token spent and no
    // call to save.
    void SetLevel(ItemID item, int level) { inventory->laboratoryStatus.Value().GetItem(item).level = level; }

    Inventory* inventory = nullptr;
    Orvik::Data::TableLaboratory* table = nullptr;
};

TEST_F(LaboratoryRulesTest, AnItemUnlocksWhenEveryTermOfEveryGroupHoldingItHolds) {
    // WEAPONS sits in two groups, so it needs HEARTS 2 and TOSSABLES 0 from one and BERSERK 1 from
    // the other. BERSERK needs only the first two terms.
    table->itemGroups = {
        LaboratoryGroup{{ItemID::HEARTS}, {}},
        LaboratoryGroup{{ItemID::WEAPONS, ItemID::BERSERK}, {{ItemID::HEARTS, 2}, {ItemID::TOSSABLES, 0}}},
        LaboratoryGroup{{ItemID::WEAPONS}, {{ItemID::BERSERK, 1}}},
    };
    EXPECT_TRUE(Laboratory::UnlockAvailable(ItemID::TOSSABLES));  // in no group
    EXPECT_TRUE(Laboratory::UnlockAvailable(ItemID::HEARTS));     // a group without terms
    EXPECT_FALSE(Laboratory::UnlockAvailable(ItemID::BERSERK));
    SetLevel(ItemID::HEARTS, 2);
    EXPECT_TRUE(Laboratory::UnlockAvailable(ItemID::BERSERK));   // TOSSABLES 0 holds at level 0
    EXPECT_FALSE(Laboratory::UnlockAvailable(ItemID::WEAPONS));  // its second group still fails
    SetLevel(ItemID::BERSERK, 1);
    EXPECT_TRUE(Laboratory::UnlockAvailable(ItemID::WEAPONS));
    // Availability follows the current levels and is not remembered: with HEARTS back at 1, the
    // first group fails although BERSERK still has its level.
    SetLevel(ItemID::HEARTS, 1);
    EXPECT_FALSE(Laboratory::UnlockAvailable(ItemID::WEAPONS));
}

TEST_F(LaboratoryRulesTest, ATokenLevelsTheItemUpOnlyWhenItCompletesThePrice) {
    // progression is indexed by the current level, so entry 0 holds the price of going from level
    // 0 to 1. With 1 token already invested, the first call makes it 2 of 3 and the second
    // completes the price, resets the count to 0 and leaves 1 of the 3 tokens in the balance.
    table->GetItem(ItemID::BERSERK).progression[0].tokensToUnlock = 3;
    auto& status = inventory->laboratoryStatus.Value();
    status.GetItem(ItemID::BERSERK)._tokensInvested = 1;
    inventory->Tokens.SetValue(3);

    EXPECT_FALSE(Laboratory::InvestToken(ItemID::BERSERK));
    EXPECT_EQ(status.GetItem(ItemID::BERSERK)._tokensInvested, 2);
    EXPECT_TRUE(Laboratory::InvestToken(ItemID::BERSERK));
    EXPECT_EQ(status.GetItem(ItemID::BERSERK).level, 1);
    EXPECT_EQ(status.GetItem(ItemID::BERSERK)._tokensInvested, 0);
    EXPECT_EQ(inventory->Tokens.Value(), 1);
    // The event is logged once per level gained, not once per token: two tokens went in, one line
    // came out.
    EXPECT_EQ(Count("LogToAmp Base_room_upgrade"), 1);
    // Saved, with the balance: a fresh read of the store gives the same.
    EXPECT_NE(engine::Prefs::GetString(inventory->laboratoryStatus.Key()).find("\"level\":1"),
              std::string::npos);
    EXPECT_EQ(engine::Prefs::GetString(inventory->Tokens.Key()), "{\"m_Value\":1}");

    // A price of 1: every token is a level.
    table->GetItem(ItemID::BERSERK).progression[1].tokensToUnlock = 1;
    EXPECT_TRUE(Laboratory::InvestToken(ItemID::BERSERK));
    EXPECT_EQ(status.GetItem(ItemID::BERSERK).level, 2);

    // No tokens, or the UI gate closed: nothing moves.
    EXPECT_FALSE(Laboratory::InvestToken(ItemID::BERSERK));
    inventory->Tokens.SetValue(5);
    // With 5 tokens in the balance, the closed gate is the only thing that changed since the last
    // successful call besides the level.
    UIManager::Instance()->inputAllowed = false;
    EXPECT_FALSE(Laboratory::InvestToken(ItemID::BERSERK));
    EXPECT_EQ(inventory->Tokens.Value(), 5);
    EXPECT_EQ(status.GetItem(ItemID::BERSERK).level, 2);
    EXPECT_EQ(Count("LogToAmp Base_room_upgrade"), 2);
}

TEST_F(LaboratoryRulesTest, TheFirstTimeIsTheFirstCallOnly) {
    // Asking has a side effect: the first call stores 1 under the key, so a second call already
    // answers false.
    EXPECT_TRUE(Laboratory::IsFirstTime());
    EXPECT_FALSE(Laboratory::IsFirstTime());
    EXPECT_EQ(engine::Prefs::GetInt(Laboratory::kFirstTimeKey), 1);
}

TEST_F(LaboratoryRulesTest, TheMenuSceneRefusesRoomDataUnfitForTheTableAndTheHeroModelRefusesItWhenItLoads) {
    const std::string weapons = R"("WEAPONS": {"_idleAnimClipName": "HeroBase_Weapons"})";
    const std::string others = R"("HEARTS": {"_idleAnimClipName": "HeroBase_Hearts"},
        "BERSERK": {"_idleAnimClipName": "HeroBase_Berserk"}, "TOSSABLES": {"_idleAnimClipName": "HeroBase_Tossables"})";
    struct Case {
        std::string settings;
        std::function<void()> breakTable;
        const char* message;
        bool atFirstUse = false;  // the hero model's faults show when it loads
    };
    auto& items = table->Items();
    // A full copy of the good records. It is put back before each case and after the loop, because
    // the cases damage the shared table itself.
    const auto shipped = items;
    // The first case is the control and must load. The table has to keep its records in ItemID
    // order, so swapping records 1 and 2 puts TOSSABLES where BERSERK belongs. Five progression
    // entries include level 0, hence "4 levels above 0" in the message.
    const Case cases[] = {
        {others + ", " + weapons, [] {}, ""},
        {others + ", " + weapons, [&] { std::swap(items[1], items[2]); }, "the record at 1 is TOSSABLES"},
        {others + ", " + weapons, [&] { items[3].progression.resize(5); }, "WEAPONS has 4 levels above 0"},
        {others + R"(, "WEAPONS": {"_idleAnimClipName": "Nope"})", [] {},
         "WEAPONS: the hero model's controller has no clip \"Nope\"", true},
        {others, [] {}, "_itemsSettings: WEAPONS has no entry"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        items = shipped;
        c.breakTable();
        // c has to stay a reference: its address minus the array's start is the case index, which
        // gives the files BadLab0 to BadLab4.
        const std::string name = "scenes/BadLab" + std::to_string(&c - cases);
        Write(name + ".json", R"({"type": "Scene", "objects": [{"name": "Laboratory", "components": [
            {"type": "Laboratory", "_characterPfb": "@templates/herobase/character_lab", "_itemsSettings": {)" +
                                  c.settings + "}}]}]}");
        try {
            engine::SceneFiles::Check(name);
            if (c.atFirstUse) {
                engine::detail::BuildScope dormant;
                const std::vector<engine::GameObject*> roots = engine::SceneFiles::Build(name);
                // A copy of the reference outlives the component that read it.
                const auto model = roots.at(0)->GetComponent<Laboratory>()->_characterPfb;
                for (engine::GameObject* go : roots) engine::DestroyImmediate(go);
                // Resolving the reference loads the hero model, and only then can the unknown clip
                // name be found. The objects are gone by now, yet the error must still name the
                // scene file and the component.
                model.get();
            }
            // Reached only when nothing was thrown, which is right just for the case with an empty
            // message. The catch block checks the reverse.
            EXPECT_EQ(std::string(c.message), "") << "loaded";
        } catch (const engine::Exception& e) {
            const std::string what = e.what();
            EXPECT_NE(std::string(c.message), "") << what;
            EXPECT_NE(what.find(name + ".json: objects[0].components[0]"), std::string::npos) << what;
            EXPECT_NE(what.find(c.message), std::string::npos) << what;
        }
    }
    items = shipped;
}

// Starts each test with the menu loaded and the laboratory closed. Tests that call Enter set the
// first-visit key beforehand, since its short wait does not cover the long delay of a first visit.
class LaboratoryRoomTest : public HeroBaseFixture {
protected:
    LaboratoryRoomTest() { LoadMenu(); }
    engine::Camera* Camera() { return Eye::Instance()->Camera(); }
    CharacterHeroBase* Hero() { return laboratory->_labCharacter.get(); }
    // Names the idle state that layer 0 of the hero's animator is in, by trying the state name of
    // each item's settings. "?" means it is in none of them.
    std::string HeroState() {
        engine::Animator* animator = Hero()->Animator();
        for (const auto& settings : laboratory->_itemsSettings)
            if (animator->GetCurrentAnimatorStateInfo(0).IsName(settings.second._idleAnimStateName))
                return settings.second._idleAnimStateName;
        return "?";
    }
    // Opens the room as the bar's button does once the base is open, the UI up.
    void Enter() {
        laboratory->Show();
        laboratory->ShowUI();
        // Covers the tenth of a second that ShowUI waits on later visits.
        StepSeconds(0.2);
    }
};

TEST_F(LaboratoryRoomTest, ShowTakesTheLevelAndTheCameraAndHideGivesThemBackWithTheEnemiesListed) {
    ::Runtime* runtime = ::Runtime::Instance();
    auto* location = runtime->CurrentLocation();
    auto* hero = location->Character();
    ASSERT_NE(hero, nullptr);
    engine::GameObject* thug = MakeObject("Thug", runtime->transform());
    auto* enemy = thug->AddComponent<Orvik::RuntimeFlow::Enemy>();
    enemy->_location = location;
    location->Enemies().emplace_back(enemy);
    engine::Prefs::SetInt(Laboratory::kFirstTimeKey, 1);
    // A built item gives the room a section to create, so that its removal can be checked after
    // Hide.
    SetLevel(ItemID::HEARTS, 2);

    Enter();
    EXPECT_TRUE(laboratory->_shown);
    EXPECT_FALSE(hero->gameObject()->activeSelf());
    EXPECT_FALSE(thug->activeSelf());
    for (const auto& ref : location->Enemies()) EXPECT_NE(ref.get(), enemy);  // a switched-off enemy leaves
    EXPECT_TRUE(laboratory->_laboratoryRoom->gameObject()->activeSelf());
    EXPECT_FALSE(Eye::Instance()->enabled());
    EXPECT_EQ(Camera()->fieldOfView(), 75);
    EXPECT_EQ(Camera()->transform()->position(), laboratory->_cameraPoint->position());
    ASSERT_NE(laboratory->_sections[ItemID::HEARTS].get(), nullptr);
    EXPECT_EQ(manager->CurrentComposition(), Composition::META_LABORATORY);

    laboratory->Hide();
    Step();
    EXPECT_FALSE(laboratory->_shown);
    EXPECT_TRUE(hero->gameObject()->activeSelf());
    EXPECT_TRUE(thug->activeSelf());
    // Counted rather than searched for: an enemy put back twice would give 2 and fail.
    int listed = 0;
    for (const auto& ref : location->Enemies()) listed += ref.get() == enemy;
    EXPECT_EQ(listed, 1);
    EXPECT_FALSE(laboratory->_laboratoryRoom->gameObject()->activeSelf());
    EXPECT_FALSE(Hero()->gameObject()->activeSelf());
    EXPECT_EQ(laboratory->_sections[ItemID::HEARTS].get(), nullptr);  // destroyed, rebuilt on the next visit
    EXPECT_TRUE(Eye::Instance()->enabled());
    EXPECT_EQ(Camera()->fieldOfView(), 60);
}

TEST_F(LaboratoryRoomTest, TheFirstUIWaitsForTheShellAndTheDelayEveryLaterOneATenth) {
    laboratory->Show();
    laboratory->ShowUI();
    EXPECT_EQ(manager->CurrentComposition(), Composition::NONE);
    // 1.2 s, the shell's 0.8 s dissolve, then 1 s.
    StepSeconds(2.9);
    // The three waits add up to 3 s, so at 2.9 s the shell has dissolved, as val 0 shows, but the
    // UI is still due. The next step takes the clock to 3.1 s.
    EXPECT_NE(manager->CurrentComposition(), Composition::META_LABORATORY);
    EXPECT_EQ(laboratory->_laboratoryRoom->val, 0);
    StepSeconds(0.2);
    EXPECT_EQ(manager->CurrentComposition(), Composition::META_LABORATORY);

    laboratory->Hide();
    // Leaves the laboratory's composition, so the last check cannot pass on what the first visit
    // left behind.
    manager->GoToComposition(Composition::META_MAIN);
    StepSeconds(1);
    laboratory->Show();
    laboratory->ShowUI();
    EXPECT_EQ(laboratory->_laboratoryRoom->val, 0);  // at once
    StepSeconds(0.1);
    EXPECT_EQ(manager->CurrentComposition(), Composition::META_LABORATORY);
}

TEST_F(LaboratoryRoomTest, TheHeroModelIdlesAtEachBuiltItemInTurnAndStaysHiddenWithNone) {
    engine::Prefs::SetInt(Laboratory::kFirstTimeKey, 1);
    Enter();
    // The model exists even with nothing built; it is only switched off.
    ASSERT_NE(Hero(), nullptr);
    EXPECT_FALSE(Hero()->gameObject()->activeSelf());  // nothing built
    laboratory->Hide();

    // One item: its idle over and over, never dissolving out; the other props stay off.
    SetLevel(ItemID::TOSSABLES, 1);
    Enter();
    ASSERT_TRUE(Hero()->gameObject()->activeSelf());
    EXPECT_EQ(laboratory->animIndex, static_cast<int>(ItemID::TOSSABLES));
    int starts = 0;
    for (int frame = 0; frame < 60 * 6; ++frame) {
        Step();
        EXPECT_FALSE(laboratory->dissolving);
        if (laboratory->_timer > 0 && laboratory->_timer < 0.05f) {
            ++starts;
            EXPECT_EQ(HeroState(), "HeroBase_Tossables");
        }
    }
    EXPECT_GE(starts, 3);
    EXPECT_FALSE(Hero()->TabletAnimator->gameObject()->activeSelf());
    // The hero is moved by parenting it to the item's own point in the room.
    EXPECT_EQ(Hero()->transform()->parent(),
              laboratory->_itemsSettings[ItemID::TOSSABLES]._characterPoint.get());
    laboratory->Hide();

    // Two: dissolving out in the last 0.3 s of each, then the next built one, round to the lowest.
    SetLevel(ItemID::HEARTS, 1);
    SetLevel(ItemID::WEAPONS, 2);
    Enter();
    // Seeded with the item shown on entry and extended only when the index changes, so the list
    // holds the sequence of stops and not one entry per frame.
    std::vector<int> order{laboratory->animIndex};
    bool dissolved = false;
    for (int frame = 0; frame < 60 * 8; ++frame) {
        Step();
        dissolved = dissolved || laboratory->dissolving;
        if (laboratory->animIndex != order.back()) order.push_back(laboratory->animIndex);
    }
    EXPECT_TRUE(dissolved);
    // Stops the test here if there were too few changes, because the next line reads four
    // elements.
    ASSERT_GE(order.size(), 4u);
    // The earlier visit ended on TOSSABLES, 2, so this one opens on the next built item, WEAPONS,
    // 3. It then wraps to HEARTS, 0, and skips BERSERK, 1, which is not built.
    EXPECT_EQ(std::vector<int>(order.begin(), order.begin() + 4), (std::vector<int>{3, 0, 2, 3}));
}

TEST_F(LaboratoryRoomTest, TheWeaponsModelShowsItsLevelsStickAndHidesItsOwnWhileTheHeroHoldsIt) {
    engine::Prefs::SetInt(Laboratory::kFirstTimeKey, 1);
    SetLevel(ItemID::WEAPONS, 2);
    // A second built item makes the hero leave the rack in turn, so both values of holding can
    // occur.
    SetLevel(ItemID::HEARTS, 1);
    Enter();
    LaboratoryItem* rack = laboratory->_sections[ItemID::WEAPONS].get();
    ASSERT_NE(rack, nullptr);
    engine::Transform* sticks = Hero()->StickAnimator->transform()->GetChild(0);
    // Level 2 uses child 1, as the sticks are counted from 0. This renderer belongs to the hero's
    // model, yet the rack must list it among its own.
    auto* second = sticks->GetChild(1)->GetComponent<engine::Renderer>();
    bool listed = false;
    for (const auto& r : rack->renderers) listed = listed || r.get() == second;
    EXPECT_TRUE(listed);
    auto* hider = rack->GetComponent<WeaponStickHider>();
    ASSERT_NE(hider, nullptr);
    for (int frame = 0; frame < 60 * 6; ++frame) {
        Step();
        // The props are only compared while an idle is running; frames between idles are skipped.
        if (!laboratory->_animating) continue;
        const bool holding = laboratory->animIndex == static_cast<int>(ItemID::WEAPONS);
        // The two checks are opposites: the rack's stick shows exactly when the hero's is off, so
        // the stick is never seen twice or missing.
        ASSERT_EQ(hider->wantToHideWeapon->activeSelf(), !holding) << frame;
        EXPECT_EQ(Hero()->StickAnimator->gameObject()->activeSelf(), holding) << frame;
    }
}

}  // namespace
}  // namespace ui_test
