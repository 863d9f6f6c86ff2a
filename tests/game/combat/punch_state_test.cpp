/*
 * Drives a live Character through its punch states, weapon visuals, level-end flight and lobby
 * idles, and reads the results back from its fields, the shared database, the log and the scene.
 * PunchStateTest assembles a hero by hand and adds an effect pool, while HeroPoseTest copies the
 * hero template and plays its real controllers. Tests that depend on the weapon level write it to
 * the Inventory first, because the model and the destruction effect follow the level found there
 * at the moment of the change. Fades, routines and animator states move on through Step, which
 * advances 1/60 s of game time here, so a test steps past the end of a fade before it reads the
 * final value.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/assets/assets.h"
#include "engine/assets/instantiate.h"
#include "engine/core/find.h"
#include "engine/core/time.h"
#include "engine/math/random.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "game/abilities/ability.h"
#include "game/combat/animator_event_handler.h"
#include "game/combat/character.h"
#include "game/combat/fx_item.h"
#include "game/combat/fx_pool.h"
#include "game/combat/gun.h"
#include "game/combat/weapon_anim_appear.h"
#include "game/core/runtime.h"
#include "game/data/db.h"
#include "game/data/shared_game_data.h"
#include "game/flow/location.h"
#include "game/save/inventory.h"
#include "tests/game/core/game_fixture.h"

namespace {

using namespace Orvik::RuntimeFlow;
using Orvik::FX::FXItem;
using Orvik::FX::FXPool;
using Orvik::FX::FXType;
using State = CharacterStatePunches;
using LabId = Orvik::Data::LaboratoryItemData::ItemID;

// A hero with a weapon bone holding three weapon models, each with a child and a dissolvable
// material, and an effect pool that plays a named copy for each weapon's destruction.
class PunchStateTest : public GameFixture {
protected:
    PunchStateTest() {
        // A fixed seed makes random choices repeat from run to run.
        engine::Random::InitState(5);
        engine::GameObject* pool = MakeObject("FXPool");
        // The pool stays off while its entries are added, so it wakes with the full list.
        pool->SetActive(false);
        auto* fx = pool->AddComponent<FXPool>();
        for (FXType type : {FXType::DestroyWeapon1, FXType::DestroyWeapon2, FXType::DestroyWeapon3}) {
            engine::GameObject* effect = MakeObject(engine::EnumToString(type));
            effect->SetActive(false);
            effect->AddComponent<FXItem>();
            fx->_continers.push_back({type, effect});
        }
        pool->SetActive(true);

        location = std::make_shared<Location>();
        engine::GameObject* body = MakeObject("hero");
        // The hero too is switched on only after its bone and weapons are in place.
        body->SetActive(false);
        hero = body->AddComponent<Character>();
        hero->Setup(location.get());
        bone = MakeObject("WeaponBone", body->transform());
        // The bone and the models start switched off, so a test that finds one active knows the
        // hero turned it on.
        bone->SetActive(false);
        hero->_weaponBone = bone->transform();
        for (const char* name : {"Bat", "Pipe", "Staff"}) {
            engine::GameObject* weapon = MakeObject(name, bone->transform());
            auto* renderer = weapon->AddComponent<engine::SkinnedMeshRenderer>();
            // Starting each model's property at 0 lets Dissolve read it even for a model the hero
            // never touches.
            renderer->material()->SetFloat("_DissolveValue", 0);
            MakeObject(std::string(name) + " grip", weapon->transform());
            weapon->SetActive(false);
            hero->_weapons.push_back(weapon);
        }
        body->SetActive(true);
    }

    // Level n stands for `_weapons[n - 1]`: level 2 shows the Pipe at index 1. Level 0 has no
    // model. Writing the level changes nothing on the hero until its next state change or
    // dissolve.
    static void SetWeaponLevel(int level) {
        Inventory::Instance()->laboratoryStatus.Value().GetItem(LabId::WEAPONS).level = level;
    }
    // Live copies of the effect named after `type`.
    static int Played(FXType type) {
        int n = 0;
        // The prototypes given to the pool carry the bare type name, so the "(Clone)" suffix is
        // what tells a played copy from its prototype.
        for (FXItem* item : engine::FindObjectsOfType<FXItem>())
            if (item->gameObject()->name() == engine::EnumToString(type) + "(Clone)") ++n;
        return n;
    }
    // Reads the model's own switch and ignores its parents; with the bone off, a check through the
    // hierarchy would report a chosen model as hidden.
    bool Shown(int index) const { return hero->_weapons[index]->activeSelf(); }
    float Dissolve(int index) const {
        return hero->_weapons[index]->GetComponent<engine::SkinnedMeshRenderer>()->material()->GetFloat(
            "_DissolveValue");
    }

    // Kept for the whole test because Setup is given just the bare pointer.
    std::shared_ptr<Location> location;
    Character* hero = nullptr;
    engine::GameObject* bone = nullptr;
};

TEST_F(PunchStateTest, PickupsAddHitsInTheirStateAndABerserkDestroysTheWeapon) {
    SetWeaponLevel(2);
    // Both pickups belong to the Weapon state, so their hits add up: 5 + 3 = 8.
    hero->AddWeapon(5);
    hero->AddWeapon(3);
    EXPECT_EQ(hero->PunchState(), State::Weapon);
    EXPECT_EQ(hero->DropPunchCount(), 8);
    EXPECT_EQ(Orvik::Data::DB::Instance()->damageIndex, 1);
    EXPECT_EQ(Played(FXType::DestroyWeapon2), 0);

    // A pickup for another state replaces the count, giving 4 and not 8 + 4 = 12. Leaving Weapon
    // at level 2 is also what plays the second destruction effect.
    hero->AddBerserk(4);
    EXPECT_EQ(hero->PunchState(), State::Berserk);
    EXPECT_EQ(hero->DropPunchCount(), 4);
    EXPECT_EQ(Played(FXType::DestroyWeapon2), 1);
    EXPECT_EQ(Orvik::Data::DB::Instance()->damageIndex, 2);

    // The last counted hit ends the state.
    hero->SetDropPunchCount(0);
    EXPECT_EQ(hero->PunchState(), State::None);
    EXPECT_EQ(Orvik::Data::DB::Instance()->damageIndex, 0);
}

TEST_F(PunchStateTest, AWeaponOfNoHitsFirstEndsTheStateAndThenEntersWeapon) {
    // A count of 0 ends a state, as SetDropPunchCount(0) does above. Ending in Weapon with 0 hits
    // therefore pins the order inside AddWeapon: the count is written first and the state after
    // it. The reverse order would finish in None.
    hero->AddWeapon(0);
    EXPECT_EQ(hero->PunchState(), State::Weapon);
    EXPECT_EQ(hero->DropPunchCount(), 0);
}

TEST_F(PunchStateTest, OnlyTheModelOfTheWeaponLevelShowsAndOnlyInWeapon) {
    SetWeaponLevel(2);
    hero->SetPunchState(State::Weapon);
    EXPECT_FALSE(Shown(0));
    EXPECT_TRUE(Shown(1));
    EXPECT_FALSE(Shown(2));
    // Of these two changes just the first leaves Weapon, so one destruction copy is expected after
    // the loop. A second copy would mean that going from Berserk to None plays the effect too.
    for (State other : {State::Berserk, State::None}) {
        hero->SetPunchState(other);
        for (int i = 0; i < 3; ++i) EXPECT_FALSE(Shown(i)) << engine::EnumToString(other) << " " << i;
    }
    // Levels 0 and 1 play the first destruction effect, 3 the third.
    EXPECT_EQ(Played(FXType::DestroyWeapon2), 1);
    // Everything before this ran at level 2, so the count of DestroyWeapon1 copies starts from
    // zero and the one found below comes from this pair of changes.
    SetWeaponLevel(0);
    hero->SetPunchState(State::Weapon);
    hero->SetPunchState(State::None);
    EXPECT_EQ(Played(FXType::DestroyWeapon1), 1);
}

TEST_F(PunchStateTest, LeavingTheWeaponAtALevelPastTheModelsFailsBeforeAnythingChanges) {
    hero->SetPunchState(State::Weapon);
    // The level is raised after Weapon was entered, so the throw comes from leaving it. Level 4
    // lies past the three models and the three destruction effects, and the lookup has to fail
    // before the state or the damage index is written, or the hero would be left half changed.
    SetWeaponLevel(4);
    EXPECT_THROW(hero->SetPunchState(State::None), engine::Exception);
    EXPECT_EQ(hero->PunchState(), State::Weapon);
    EXPECT_EQ(Orvik::Data::DB::Instance()->damageIndex, 1);
}

TEST_F(PunchStateTest, AStateChangeKeepsTheComboPositionAndTakesTheNewTablesFirstCombo) {
    hero->_currentAttack = 2;
    hero->_currentCommbo = 1;
    hero->SetPunchState(State::Berserk);
    // The position stays at 2 while Current() below is already the first attack of the new combo:
    // the change keeps the position but does not apply it to the new list.
    EXPECT_EQ(hero->CurrentAttack(), 2);
    EXPECT_EQ(hero->_currentCommbo, 1);
    auto* table = Orvik::Data::DB::Instance()->damage();
    // Both lists must hold something before front() is called, which is undefined on an empty
    // container.
    ASSERT_FALSE(table->combos.empty());
    ASSERT_FALSE(hero->Attacks().empty());
    // Pointers are compared, so the hero has to share the table's attack objects and not hold
    // equal copies.
    EXPECT_EQ(hero->Attacks().front().get(), table->combos.front().front().get());
    EXPECT_EQ(hero->Current(), table->combos.front().front().get());
}

TEST_F(PunchStateTest, TheHeroPoseResolvesEveryStateToNone) {
    auto* copy = engine::Instantiate(engine::Assets::Load<engine::GameObject>("templates/hero"));
    Character* posed = copy->GetComponent<Character>();
    posed->Setup(location.get());
    // The controller goes in before the flag is set, so the flag lands on the controller the hero
    // plays.
    posed->Animator()->SetRuntimeAnimatorController(posed->characterIngameAnimator.get());
    posed->Animator()->SetBool("HeroPose", true);
    // The four hits are counted although the state stays None: the pose overrides the state and
    // leaves the count alone.
    posed->AddBerserk(4);
    EXPECT_EQ(posed->PunchState(), State::None);
    EXPECT_EQ(posed->DropPunchCount(), 4);
    posed->Animator()->SetBool("HeroPose", false);
    posed->AddBerserk(1);
    EXPECT_EQ(posed->PunchState(), State::Berserk);
}

TEST_F(PunchStateTest, WeaponDissolveTwiceStartsOneFadeAndAppearRunsItBack) {
    SetWeaponLevel(3);
    hero->SetPunchState(State::Weapon);
    hero->AppearWeapon();
    EXPECT_TRUE(bone->activeSelf());
    EXPECT_FALSE(hero->WeaponIsDissolve);
    // 30 steps are 0.5 s, enough for any fade started by appearing to finish.
    Step(30);
    EXPECT_FLOAT_EQ(Dissolve(2), 0);

    hero->DissolveWeapon();
    Step(3);
    // Taken 0.05 s into the fade; the check that it is above 0 proves the second call arrives
    // while the first fade is running.
    const float partway = hero->_dissolve;
    hero->DissolveWeapon();  // already fading: no new tween from where it is
    // The bone and the grip are already off three frames into the fade, not at its end.
    EXPECT_FALSE(bone->activeSelf());
    EXPECT_FALSE(hero->_weapons[2]->transform()->GetChild(0)->gameObject()->activeSelf());
    Step(60);
    EXPECT_GT(partway, 0);
    EXPECT_FLOAT_EQ(hero->_dissolve, 1);
    EXPECT_FLOAT_EQ(Dissolve(2), 1);

    hero->AppearWeapon();
    // A full second covers the fade back; the grip that was hidden at the start of the dissolve
    // must be on again too.
    Step(60);
    EXPECT_FLOAT_EQ(Dissolve(2), 0);
    EXPECT_TRUE(hero->_weapons[2]->transform()->GetChild(0)->gameObject()->activeSelf());
}

TEST_F(PunchStateTest, WeaponDissolveAtLevelZeroMovesTheBoneAndFlagAndNoModel) {
    SetWeaponLevel(0);
    hero->AppearWeapon();
    EXPECT_TRUE(bone->activeSelf());
    hero->DissolveWeapon();
    Step(60);
    EXPECT_FALSE(bone->activeSelf());
    EXPECT_TRUE(hero->WeaponIsDissolve);
    // All three models keep the 0 from the setup. By the n - 1 rule level 0 would give index -1,
    // so it has to be caught before the list is read.
    for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(Dissolve(i), 0) << i;
}

// The hero's in-game controller: weapon states carry WeaponAnimAppear from the data.
TEST_F(PunchStateTest, WeaponStatesOfTheHeroControllerShowTheWeaponUntilANonWeaponState) {
    SetWeaponLevel(1);
    auto* copy = engine::Instantiate(engine::Assets::Load<engine::GameObject>("templates/hero"));
    Character* armed = copy->GetComponent<Character>();
    armed->Setup(location.get());
    engine::Animator* animator = armed->Animator();
    animator->SetRuntimeAnimatorController(armed->characterIngameAnimator.get());
    // These asserts check the template's data first, so a missing behaviour, bone or model stops
    // the test here and not at a bad pointer or index below.
    ASSERT_NE(animator->GetBehaviour<WeaponAnimAppear>(), nullptr);
    ASSERT_TRUE(armed->_weaponBone);
    ASSERT_EQ(armed->_weapons.size(), 3u);

    armed->SetPunchState(State::Weapon);
    // Play takes effect for the state's behaviour on the next animator update, hence the Step
    // before each check.
    animator->Play("Battlestaff Idle");
    Step();
    EXPECT_FALSE(armed->WeaponIsDissolve);
    EXPECT_TRUE(armed->_weaponBone->gameObject()->activeSelf());
    EXPECT_TRUE(armed->_weapons[0]->activeSelf());

    animator->Play("Battlestaff Damage");  // tagged "Weapon" too
    Step();
    EXPECT_FALSE(armed->WeaponIsDissolve);
    // Going from one weapon state to another kept the weapon out; leaving for a state without the
    // tag puts it away.
    animator->Play("Idle");
    Step();
    EXPECT_TRUE(armed->WeaponIsDissolve);
    EXPECT_FALSE(armed->_weaponBone->gameObject()->activeSelf());
}

TEST_F(PunchStateTest, AControllerNamingAnUnknownStateBehaviourIsRefusedWithItsFile) {
    Write("animators/test_unknown_behaviour.json", R"({"type": "AnimatorController",
        "layers": [{"states": [{"name": "Idle", "behaviours": [{"type": "NoSuchBehaviour"}]}]}]})");
    try {
        engine::Assets::Load<engine::AnimatorController>("animators/test_unknown_behaviour");
        // FAIL records the failure and returns from the test, so the handler below sees nothing
        // but the loader's own exception.
        FAIL() << "loaded";
    } catch (const engine::Exception& e) {
        EXPECT_NE(std::string(e.what()).find("test_unknown_behaviour"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("NoSuchBehaviour"), std::string::npos) << e.what();
    }
}

TEST_F(PunchStateTest, WeaponGunWaitsThenFadesOutFullyBeforeItIsRemoved) {
    engine::GameObject* prop = MakeObject("gun");
    auto* gun = prop->AddComponent<Gun>();
    engine::GameObject* mesh = MakeObject("mesh", prop->transform());
    gun->_gun = mesh->AddComponent<engine::MeshRenderer>();
    // The Ref turns false when its object is destroyed, which the bare pointers `prop` and `gun`
    // cannot show. Neither of them may be used after the last Step.
    engine::Ref<engine::GameObject> alive = prop;
    gun->Disolve(0.5f);
    // Just short of the 0.5 s wait, so the fade must not have begun.
    Step(27);  // 0.45 s
    EXPECT_FLOAT_EQ(gun->_gun->material()->GetFloat("_DissolveValue"), 0);
    Step(33);  // 1 s
    const float midway = gun->_gun->material()->GetFloat("_DissolveValue");
    EXPECT_GT(midway, 0.2f);
    EXPECT_LT(midway, 0.8f);
    // 27 + 33 + 40 = 100 steps, about 1.67 s: the wait and the whole fade are over by then.
    Step(40);
    EXPECT_FALSE(alive);
}

TEST_F(PunchStateTest, WeaponEventReceiverLogsActionsAndRisesAfterTheEndPose) {
    auto* handler = MakeObject("events")->AddComponent<AnimatorEventHandler>();
    // The size before the call shows that a line was really added, so back() cannot be an older
    // one.
    const size_t from = engine::Log::Lines().size();
    handler->Action("swing");
    ASSERT_GT(engine::Log::Lines().size(), from);
    EXPECT_EQ(engine::Log::Lines().back().text, "swing");
    Step(10);
    EXPECT_FLOAT_EQ(handler->transform()->position().y, 0);
    handler->EndPose();
    // Ten units in a second are about 0.17 a frame if spread evenly, so the tolerance of 0.2
    // allows for one frame more or less.
    Step(60);
    EXPECT_NEAR(handler->transform()->position().y, 10, 0.2f);
}

// Level-end and lobby sequences.
class HeroPoseTest : public GameFixture {
protected:
    HeroPoseTest() {
        engine::Random::InitState(3);
        // The dance marks the end of the level on Runtime::Instance(), so a Runtime has to exist
        // before the sequence runs.
        MakeObject("Runtime")->AddComponent<::Runtime>();
        location = std::make_shared<Location>();
        auto* copy = engine::Instantiate(engine::Assets::Load<engine::GameObject>("templates/hero"));
        hero = copy->GetComponent<Character>();
        hero->Setup(location.get());
        hero->Animator()->SetRuntimeAnimatorController(hero->characterIngameAnimator.get());
    }
    // Steps until the routine ends; the seconds of game time it took, or -1 past `limit`.
    float RunToEnd(engine::RoutineHandle handle, float limit = 20) {
        float elapsed = 0;
        while (handle.IsRunning()) {
            if (elapsed > limit) return -1;
            Step();
            elapsed += engine::Time::deltaTime();
        }
        return elapsed;
    }

    std::shared_ptr<Location> location;
    Character* hero = nullptr;
};

TEST_F(HeroPoseTest, TheDanceThenThePoseFlyTheHeroTwelveUpAndOffToTheRight) {
    hero->transform()->SetPosition({3, 0, 1});
    // Gives the pose a state to clear, so the later None is a real change.
    hero->SetPunchState(CharacterStatePunches::Berserk);
    ASSERT_FALSE(hero->danceAnimationData.empty());

    const float dance = RunToEnd(hero->StartRoutine(hero->PlayDanceAtTheLevelEnd()));
    EXPECT_NEAR(dance, 4, 0.1f);  // 1 s camera move, 3 s dance
    EXPECT_TRUE(::Runtime::Instance()->isEndLevel);
    EXPECT_GT(hero->Animator()->GetFloat("DanceSpeed"), 0);
    // The bubble shrank away and went.
    Step(30);
    EXPECT_FALSE(hero->emotion);

    // The checks that follow come before any Step, so the routine must clear the state, set the
    // flag and block input in its first stretch, as soon as it is started.
    engine::RoutineHandle pose = hero->StartRoutine(hero->ToHeroPose(true, true));
    EXPECT_EQ(hero->PunchState(), CharacterStatePunches::None);
    EXPECT_TRUE(hero->Animator()->GetBool("HeroPose"));
    EXPECT_TRUE(hero->UserInputIgnore());
    const float y0 = hero->Position().y;
    const float took = RunToEnd(pose);
    EXPECT_NEAR(took, 0.12f + 1, 0.1f);  // the wait for the result screen covers the flight
    EXPECT_NEAR(hero->Position().y - y0, 12, 1e-3f);
    // Without a camera the right anchor is the identity: the hero's x maps to itself, plus 2.
    EXPECT_NEAR(hero->Position().x, 2, 1e-3f);
    // The pose keeps every state at None.
    hero->AddBerserk(3);
    EXPECT_EQ(hero->PunchState(), CharacterStatePunches::None);
}

TEST_F(HeroPoseTest, TheFlightStartsAndEndsAtRest) {
    hero->transform()->SetPosition({0, 0, 1});
    hero->StartRoutine(hero->ToHeroPose(true, true));
    std::vector<float> rises;
    float y = hero->Position().y;
    // 90 steps are 1.5 s, longer than the 0.12 s wait and the 1 s flight together.
    for (int i = 0; i < 90; ++i) {
        Step();
        // Frames without movement are left out, so front() and back() are the first and last
        // moving frames and not the rest around the flight.
        if (const float rise = hero->Position().y - y; rise > 1e-5f) rises.push_back(rise);
        y = hero->Position().y;
    }
    ASSERT_GT(rises.size(), 50u);
    // An even flight of 12 in 60 frames would rise 0.2 in each, making both ends as fast as the
    // middle. Ends below a quarter of the peak show that the speed eases in and out.
    const float fastest = *std::max_element(rises.begin(), rises.end());
    EXPECT_LT(rises.front(), fastest / 4);
    EXPECT_LT(rises.back(), fastest / 4);
}

TEST_F(HeroPoseTest, FlyAwayWaitsForBusyAbilitiesAndNeverForADeadHero) {
    auto busy = std::make_unique<Ability>();
    busy->Busy = true;
    // The hero takes ownership with the move below; this pointer stays valid for as long as the
    // hero keeps the ability.
    Ability* held = busy.get();
    hero->Abilities().push_back(std::move(busy));
    engine::RoutineHandle wait = hero->StartRoutine(hero->WaitUntilCanFlyAway());
    Step(120);
    EXPECT_TRUE(wait.IsRunning());
    held->Busy = false;
    Step();
    EXPECT_FALSE(wait.IsRunning());

    engine::RoutineHandle noDelay = hero->StartRoutine(hero->WaitUntilCanFlyAwayNoDelay());
    Step();
    EXPECT_FALSE(noDelay.IsRunning());

    hero->Health().SetCurrentValue(1);
    hero->AddDamageNoChance(1000, nullptr, AttackType::NORMAL, false);
    ASSERT_TRUE(hero->IsDead());
    // The ability is idle by now, so death alone holds this routine back, here for 300 steps or 5
    // s.
    engine::RoutineHandle dead = hero->StartRoutine(hero->WaitUntilCanFlyAwayNoDelay());
    Step(300);
    EXPECT_TRUE(dead.IsRunning());
}

TEST_F(HeroPoseTest, TheLobbyIdlePlaysTheBaseIdleOnceOrTwiceBetweenRareOnes) {
    auto* shared = Orvik::Data::DB::Instance()->sharedGameData();
    // The limit is exclusive: 3 allows 1 or 2 repeats.
    shared->maxIdle0RepeatTimes = 3;
    hero->Animator()->SetRuntimeAnimatorController(hero->characterMainMenuAnimator.get());
    hero->StartIdleAnimation();
    ASSERT_TRUE(hero->IdleAnimationRunning());
    // The loop divides by this duration.
    ASSERT_GT(hero->idle0Duration, 0);
    ASSERT_EQ(hero->rareIdleAnimLengths.size(), shared->rareIdleAnimNames.size());

    // Every rare idle starts 1 or 2 base idles after the end of the previous one.
    float since = 0;
    int rare = 0;
    // Bounds the search to 3600 frames, a minute of game time, so a routine that stops choosing
    // rare idles fails the count and does not hang.
    for (int frame = 0; frame < 60 * 60 && rare < 8; ++frame) {
        Step();
        since += engine::Time::deltaTime();
        if (hero->Animator()->GetInteger("RareIdleIndex") != 0) {
            const int index = hero->Animator()->GetInteger("RareIdleIndex");
            const float repeats = since / hero->idle0Duration;
            EXPECT_TRUE(std::abs(repeats - 1) < 0.05f || std::abs(repeats - 2) < 0.05f) << repeats;
            // Starts the clock below zero by the length of the rare clip, so it reads 0 when that
            // clip ends: after a 2 s clip it starts at -2. The index counts from 1, since 0 means
            // no rare idle, hence the - 1.
            since = -hero->rareIdleAnimLengths[index - 1];
            // Cleared by the test so that the same start is not counted again on the next frame.
            hero->Animator()->SetInteger("RareIdleIndex", 0);
            ++rare;
        }
    }
    EXPECT_EQ(rare, 8);
    hero->StopIdleAnimation();
    EXPECT_FALSE(hero->IdleAnimationRunning());
}

TEST_F(HeroPoseTest, WithoutRareIdlesTheBaseIdleKeepsLoopingAndAMissingClipIsNamed) {
    auto* shared = Orvik::Data::DB::Instance()->sharedGameData();
    shared->rareIdleAnimNames = {"NoSuchIdle"};
    hero->Animator()->SetRuntimeAnimatorController(hero->characterMainMenuAnimator.get());
    const size_t from = engine::Log::Lines().size();
    hero->StartIdleAnimation();
    Step(600);
    EXPECT_TRUE(hero->IdleAnimationRunning());
    EXPECT_EQ(hero->Animator()->GetInteger("RareIdleIndex"), 0);
    bool named = false;
    // Searches all lines logged since the start, as the warning need not be the last one.
    for (size_t i = from; i < engine::Log::Lines().size(); ++i)
        named = named || engine::Log::Lines()[i].text.find("NoSuchIdle") != std::string::npos;
    EXPECT_TRUE(named);
}

TEST_F(HeroPoseTest, HideEmotionWithoutABubbleDoesNothing) {
    hero->HideEmotion();
    // Gives half a second to anything HideEmotion might have started wrongly.
    Step(30);
    ASSERT_TRUE(hero->emotionPfb);
    hero->ShowEmotion();
    ASSERT_TRUE(hero->emotion);
    // As a child of the hero the bubble moves with him.
    EXPECT_EQ(hero->emotion->transform()->parent(), hero->transform());
    Step(30);
    EXPECT_NEAR(hero->emotion->transform()->localScale().x, 1, 1e-4f);
}

}  // namespace
