/*
 * Drives the hero through taps, combos, hits, death and revival, and through the loading of
 * talents, abilities and skin. Scripted attacks and abilities record what the hero asks of them;
 * UseCombos has to install the attacks before the hero is tapped or stepped with them. Tests about
 * body, animation or skin take a copy of the game's hero template instead of the fixture's bare
 * hero. Messages are checked by noting the length of the log first and searching just the lines
 * after it. Inventory, tables and the invulnerability flag are reached through shared instances or
 * the class, not through the hero.
 */
#include "game/combat/character.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/assets/instantiate.h"
#include "engine/math/random.h"
#include "engine/prefs/prefs.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "game/abilities/ability_combo_counter.h"
#include "game/abilities/ability_shield_absorbing.h"
#include "game/abilities/i_ability_action.h"
#include "game/abilities/i_ability_defence.h"
#include "game/abilities/i_ability_updatable.h"
#include "game/abilities/super_punch_meter.h"
#include "game/abilities/talent.h"
#include "game/combat/affector.h"
#include "game/combat/punch_attack.h"
#include "game/core/runtime.h"
#include "game/data/db.h"
#include "game/data/table_abilities.h"
#include "game/data/table_boosters.h"
#include "game/enemies/enemy.h"
#include "game/flow/eye.h"
#include "game/flow/location.h"
#include "game/save/inventory.h"
#include "game/ui/hp_overlay.h"
#include "game/ui/ui_manager.h"
#include "tests/game/core/game_fixture.h"

namespace {

using namespace Orvik::RuntimeFlow;
using Id = Orvik::Data::DamageData::ItemID;
using engine::Vector2Int;

const Vector2Int kRight{1, 0};
const Vector2Int kLeft{-1, 0};

// An attack that runs for `frames` frames after Do and records what the hero asked of it.
class ScriptedAttack : public Attack {
public:
    float CommboTimer() const override { return 0.5f; }
    bool IsPossible(Vector2Int, Character&, Location&) override { return true; }
    void Prepare() override { _state = AttackState::Unidentified; }
    void Do(Vector2Int direction, Character&, Location&) override {
        taps.push_back(direction);
        _state = AttackState::Attack;
        left = frames;
    }
    // Counts down once per call and is done when nothing is left. With 3 frames the first two
    // calls answer AttackProcess and the third AttackDone. The state goes back to Unidentified
    // before the answer, so the attack is free again when the hero moves on.
    AttackResult Process(Vector2Int, Character&, Location&) override {
        if (--left > 0) return AttackResult::AttackProcess;
        _state = AttackState::Unidentified;
        return AttackResult::AttackDone;
    }
    void DisableSwings() override { ++swingsOff; }
    // Counts each call, even when the attack never started, so a test can see that the hero
    // cancels once per frame.
    void Discard(Character&) override {
        ++discards;
        _state = AttackState::Unidentified;
    }
    // Sets the state alone, not the frame count. A test that wants the attack to stay busy over
    // frames has to set left as well.
    void Enter(AttackState state) { _state = state; }

    int frames = 3;
    int left = 0;
    int discards = 0;
    int swingsOff = 0;
    std::vector<Vector2Int> taps;
};

class RecordingAbility : public Ability {
public:
    void Hide(Character&) override { ++hides; }
    int hides = 0;
};

// Answers taps and frames into counters the test keeps, so a copy that removed itself can still
// be counted after it is gone.
class HookAbility : public Ability, public IAbilityAction, public IAbilityUpdatable {
public:
    // The counters belong to the test, and the hooks write through these pointers unchecked, so
    // they have to stay valid as long as the hero is stepped.
    HookAbility(int* updates, std::vector<Vector2Int>* taps, bool removeSelf)
        : updates(updates), taps(taps), removeSelf(removeSelf) {}
    void ActionAbility(Vector2Int direction, Character&) override { taps->push_back(direction); }
    void UpdateAbility(Character& character) override {
        // Counts before the removal, since this object may be gone by the time RemoveAbility
        // returns; nothing of it is touched after that call.
        ++*updates;
        if (removeSelf) character.RemoveAbility(this);
    }
    int* updates;
    std::vector<Vector2Int>* taps;
    bool removeSelf;
};

// Rewrites the incoming damage to a fixed value.
class FixedDefence : public Ability, public IAbilityDefence {
public:
    explicit FixedDefence(float value) : value(value) {}
    // Replaces the damage whatever came in, so a test states directly what is left of a hit,
    // including zero and negative values.
    void ModifyDamage(Parametr& damage, IAttacker*) override { damage.Change(value); }
    float value;
};

// A thrower's projectile or an enemy's fist: an attacker component somewhere in the street.
class Thrower : public engine::Behaviour, public IAttacker {
public:
    // Answers the attacker interface with the component's own transform. The class name in front
    // is needed: a plain transform() would call this override again without end.
    engine::Transform* transform() const override { return engine::Behaviour::transform(); }
};

class CharacterTest : public GameFixture {
protected:
    CharacterTest() {
        // Combo draws and the damage spread are random; a fixed seed makes each run repeat the
        // same numbers.
        engine::Random::InitState(11);
        location = std::make_shared<Location>();
        hero = MakeObject("hero")->AddComponent<Character>();
        // The hero gets a plain pointer, and the fixture's shared pointer keeps the location alive
        // for the length of the test.
        hero->Setup(location.get());
    }
    // The flag belongs to the class and not to one hero, so it is disposed of here to keep a value
    // set in one test from reaching the next.
    ~CharacterTest() override { Character::IsInvulnerable().Dispose(); }

    // The fixture owns the attack. The returned pointer stays valid when more attacks are added,
    // because the vector moves its unique pointers and not the attacks they hold.
    ScriptedAttack* NewAttack(const std::string& name) {
        attacks.push_back(std::make_unique<ScriptedAttack>());
        attacks.back()->SetName(name);
        return attacks.back().get();
    }
    // Combos of single attacks, named in order, with the hero at the first one.
    void UseCombos(const std::vector<std::vector<ScriptedAttack*>>& combos) {
        hero->_combos.clear();
        for (const auto& combo : combos) {
            hero->_combos.emplace_back();
            for (auto* attack : combo) hero->_combos.back().push_back(attack);
        }
        // The running attack list is a copy of the first combo, and both indices and the current
        // attack are set to match it. This needs at least one combo with at least one attack,
        // since front() of an empty list is undefined.
        hero->_attacks = hero->_combos.front();
        hero->_currentCommbo = 0;
        hero->_currentAttack = 0;
        hero->current = hero->_attacks.front();
    }

    // The hero of the game's template, playing in game.
    Character* TemplateHero() {
        auto* copy = engine::Instantiate(engine::Assets::Load<engine::GameObject>("templates/hero"));
        auto* made = copy->GetComponent<Character>();
        made->Setup(location.get());
        // A fresh copy plays the main menu's controller. The in-game one is needed here, as it has
        // the damage clips the hit tests look for.
        made->Animator()->SetRuntimeAnimatorController(made->characterIngameAnimator.get());
        return made;
    }
    // An overlay with a health bar and a hit counter for heroes enabled from now on.
    void MakeOverlay() {
        // Writes two bare templates, each an object with one component, so the tests need nothing
        // of the real interface. The fixture's own hero was made before this and is not covered,
        // so tests that use the overlay make another hero afterwards.
        Write("templates/test_bar.json",
              R"({"type": "GameObject", "name": "Bar", "components": [{"type": "HealthBar"}]})");
        Write("templates/test_counter.json",
              R"({"type": "GameObject", "name": "Counter", "components": [{"type": "UpBarCounter"}]})");
        auto* overlay = MakeObject("overlay")->AddComponent<Orvik::UI::HPOverlay>();
        overlay->_containers = {{Orvik::UI::WorldUIKey::PlayerBar,
                                 engine::Assets::Load<engine::GameObject>("templates/test_bar")},
                                {Orvik::UI::WorldUIKey::PlayerCounter,
                                 engine::Assets::Load<engine::GameObject>("templates/test_counter")}};
        Orvik::UI::UIManager::Instance()->hpOverlay = overlay;
    }
    // Counts lines from index `from` on, so messages from earlier in the run are left out. A line
    // that holds the text twice still counts once.
    static size_t LinesWith(const std::string& text, size_t from) {
        size_t n = 0;
        for (size_t i = from; i < engine::Log::Lines().size(); ++i)
            if (engine::Log::Lines()[i].text.find(text) != std::string::npos) ++n;
        return n;
    }

    std::shared_ptr<Location> location;
    Character* hero = nullptr;
    std::vector<std::unique_ptr<ScriptedAttack>> attacks;
};

TEST_F(CharacterTest, ATapInAnotherDirectionEmptiesTheQueueFirst) {
    ScriptedAttack* jab = NewAttack("jab");
    UseCombos({{jab}});
    jab->Enter(AttackState::Attack);  // busy: taps wait in the queue
    // Enter leaves the count at 0, and with that the first Process would end the attack: 0 goes to
    // -1, which is not above 0.
    jab->left = 100;
    hero->DoAction(kRight);
    hero->DoAction(kRight);
    EXPECT_EQ(hero->QueuedTaps(), 2u);
    // The two waiting taps to the right are thrown away and the tap to the left is the one that
    // remains, so a change of direction does not wait for old taps.
    hero->DoAction(kLeft);
    ASSERT_EQ(hero->QueuedTaps(), 1u);
    EXPECT_EQ(hero->Actions().front(), kLeft);
}

TEST_F(CharacterTest, TapsWhileDeadOrIgnoredChangeNeitherQueueNorRate) {
    hero->SetUserInputIgnore(true);
    hero->DoAction(kRight);
    hero->SetUserInputIgnore(false);
    hero->_health.SetCurrentValue(0.5f);
    // This call adds a random spread that can also shrink a hit, so the death is asserted before
    // the tap that depends on it.
    hero->AddDamage(1, nullptr, AttackType::NORMAL, false, false);
    ASSERT_TRUE(hero->IsDead());
    hero->DoAction(kRight);
    EXPECT_EQ(hero->QueuedTaps(), 0u);
    // Neither the ignored tap nor the one after death was counted, so the tap rate stays untouched
    // as well as the queue.
    EXPECT_EQ(hero->_countTaps, 0);
}

TEST_F(CharacterTest, ATapPlaysTheAttackAndAFinishedAttackMovesTheComboOn) {
    ScriptedAttack* first = NewAttack("first");
    ScriptedAttack* second = NewAttack("second");
    first->frames = 2;
    UseCombos({{first, second}});
    hero->DoAction(kRight);
    // The tap is played and the attack processed in the same step: left goes from 2 to 1 here and
    // from 1 to 0 in the next step, where the attack is done.
    Step();
    EXPECT_EQ(first->taps, std::vector<Vector2Int>{kRight});
    EXPECT_EQ(hero->Direction(), kRight);
    Step();  // done on its second frame
    EXPECT_EQ(hero->CurrentAttack(), 1);
    EXPECT_EQ(hero->Current(), second);
    // The time allowed for the next tap comes from the attack's CommboTimer, 0.5 s in a scripted
    // attack.
    EXPECT_FLOAT_EQ(hero->_timerCombo, 0.5f);
}

TEST_F(CharacterTest, StaleTapsAreDroppedOnceTheInputCacheRunsOut) {
    ScriptedAttack* jab = NewAttack("jab");
    UseCombos({{jab}});
    jab->Enter(AttackState::Attack);
    jab->left = 12;  // ends 0.2 s after the tap, past the 0.1 s cache
    hero->DoAction(kRight);
    // At 60 frames a second, 20 steps run 8 frames past the attack's end. A tap that had been kept
    // would have been played by then, and taps would not be empty.
    Step(20);
    EXPECT_EQ(hero->QueuedTaps(), 0u);
    EXPECT_TRUE(jab->taps.empty());
}

TEST_F(CharacterTest, IgnoredInputCancelsTheRunningAttackEveryFrame) {
    ScriptedAttack* jab = NewAttack("jab");
    UseCombos({{jab}});
    hero->DoAction(kRight);
    hero->SetUserInputIgnore(true);
    Step(2);
    EXPECT_EQ(hero->QueuedTaps(), 0u);
    // Two steps give two discards, although the attack was never started: the cancel is repeated
    // in each frame and not just when the input is switched off. The tap made before that is lost
    // with the queue.
    EXPECT_EQ(jab->discards, 2);
    EXPECT_TRUE(jab->taps.empty());
}

TEST_F(CharacterTest, ThePlayedComboMovesToTheEndAndIsNotDrawnAgain) {
    ScriptedAttack* x = NewAttack("x");
    ScriptedAttack* y = NewAttack("y");
    ScriptedAttack* z = NewAttack("z");
    // The next combo is drawn at random, so eight seeds are tried; the combo just played has to be
    // at the end, and not chosen, with each of them.
    for (int seed = 0; seed < 8; ++seed) {
        engine::Random::InitState(seed);
        UseCombos({{x}, {y}, {z}});
        hero->SelectNextCombo();
        ASSERT_EQ(hero->Combos().size(), 3u);
        EXPECT_EQ(hero->Combos().back().front().get(), x);
        EXPECT_NE(hero->Current(), x) << "seed " << seed;
        EXPECT_EQ(hero->CurrentAttack(), 0);
    }
    // With a single combo there is no other to draw, so the same one is played again instead of
    // nothing.
    UseCombos({{x}});
    hero->SelectNextCombo();
    EXPECT_EQ(hero->Current(), x);
}

TEST_F(CharacterTest, TheHighestPriorityAboveZeroSetsTheSpeedAndTheFirstAddedWinsATie) {
    hero->ResetAnimatorSpeed();
    EXPECT_FLOAT_EQ(hero->AnimatorSpeed(), 1);
    hero->SetAnimatorSpeed("slow", 0.5f, 1);  // ties "standard", added later
    EXPECT_FLOAT_EQ(hero->AnimatorSpeed(), 1);
    hero->SetAnimatorSpeed("Heroic", 2, 10);
    EXPECT_FLOAT_EQ(hero->AnimatorSpeed(), 2);
    // With "Heroic" and then "standard" gone, "slow" is the one key left, and its 0.5 takes effect
    // at last.
    hero->RemoveAnimatorSpeedKey("Heroic");
    hero->RemoveAnimatorSpeedKey("standard");
    EXPECT_FLOAT_EQ(hero->AnimatorSpeed(), 0.5f);
    // Priority 0 does not count. Once "slow" is gone too, this key is still set, but the speed
    // falls back to 1 and not to 3.
    hero->SetAnimatorSpeed("never", 3, 0);
    hero->RemoveAnimatorSpeedKey("slow");
    EXPECT_FLOAT_EQ(hero->AnimatorSpeed(), 1);
}

TEST_F(CharacterTest, TheAttackIdWrapsRoundTheAvailableIds) {
    hero->_availableAttacks = {Id::PUNCH_0, Id::PUNCH_1};
    // Four empty attacks make index 3 a valid step of the combo. With two ids available it wraps
    // to 3 % 2 = 1, which is PUNCH_1.
    hero->_attacks.assign(4, engine::Ref<Attack>());
    hero->_currentAttack = 3;
    EXPECT_EQ(hero->CurrentAttackId(), Id::PUNCH_1);
}

TEST_F(CharacterTest, GodModeIgnoresAHitEntirelyAndInvulnerabilityKeepsHealth) {
    hero->_health.SetToMaximum();
    float full = hero->_health.CurrentValue();
    hero->SetIsGod(true);
    hero->AddDamage(30, nullptr, AttackType::NORMAL, false, false);
    EXPECT_FLOAT_EQ(hero->_health.CurrentValue(), full);
    // In god mode the hit has no side effects either: the camera rig has no shake waiting.
    EXPECT_TRUE(Eye::Instance()->shakes.empty());

    // God mode goes off first, so the second hit is stopped by the invulnerability flag alone.
    hero->SetIsGod(false);
    Character::IsInvulnerable().SetValue(true);
    hero->AddDamage(30, nullptr, AttackType::NORMAL, false, false);
    EXPECT_FLOAT_EQ(hero->_health.CurrentValue(), full);
}

TEST_F(CharacterTest, TheSpreadKeepsAHitWithinTrimmerBoundsAndNeverHeals) {
    // A maximum of 1000, refilled before each hit, keeps health far from zero, so what is missing
    // afterwards is exactly the damage of that one hit.
    hero->_health.Change(1000);
    for (int i = 0; i < 200; ++i) {
        hero->_health.SetToMaximum();
        hero->AddDamage(3, nullptr, AttackType::NORMAL, false, false);
        float taken = 1000 - hero->_health.CurrentValue();
        ASSERT_GE(taken, 0);
        ASSERT_LE(taken, 8);  // damageTrimmer 5: -4..5 on top of 3, never below 0
    }
    hero->_health.SetCurrentValue(500);
    // This way in has no random spread. Taken as it is, -40 would raise 500 to 540; a negative hit
    // has to count as nothing.
    hero->AddDamageNoChance(-40, nullptr, AttackType::NORMAL, false);
    EXPECT_FLOAT_EQ(hero->_health.CurrentValue(), 500);
}

TEST_F(CharacterTest, AnAttackIndexPastTheCombosStillTakesTheHitInFull) {
    ScriptedAttack* jab = NewAttack("jab");
    UseCombos({{jab}});
    // The list holds one attack, so index 3 points past its end. The hit must not read there, nor
    // be dropped because of it: 50 - 20 leaves 30.
    hero->_currentAttack = 3;  // as a punch-state change can leave it
    hero->_health.SetCurrentValue(50);
    hero->AddDamageNoChance(20, nullptr, AttackType::NORMAL, false);
    EXPECT_FLOAT_EQ(hero->_health.CurrentValue(), 30);
}

TEST_F(CharacterTest, TwoLethalHitsKillTheHeroOnce) {
    auto ability = std::make_unique<RecordingAbility>();
    // Kept as a plain pointer because the hero takes over the ability on the next line; it can be
    // read as long as the hero holds it.
    RecordingAbility* recording = ability.get();
    hero->Abilities().push_back(std::move(ability));
    hero->_health.SetCurrentValue(10);
    hero->AddDamageNoChance(50, nullptr, AttackType::NORMAL, false);
    hero->AddDamageNoChance(50, nullptr, AttackType::NORMAL, false);
    EXPECT_TRUE(hero->IsDead());
    // Abilities are hidden when the hero dies. The second hit meets a hero who is already dead and
    // must not run the death again.
    EXPECT_EQ(recording->hides, 1);
}

TEST_F(CharacterTest, PreReviveGivesFullHealthAndGodModeForTheReviveTime) {
    hero->reviveGodModeTime = 1;
    hero->_health.SetCurrentValue(0.5f);
    hero->AddDamageNoChance(5, nullptr, AttackType::NORMAL, false);
    ASSERT_TRUE(hero->IsDead());
    // Reviving has two stages. This one refills health and switches god mode on for
    // reviveGodModeTime, while the hero still counts as dead; Revive below ends that and gives the
    // input back.
    hero->PreRevive();
    EXPECT_FLOAT_EQ(hero->_health.CurrentValue(), hero->_health.Value());
    EXPECT_TRUE(hero->IsGod());
    EXPECT_TRUE(hero->IsDead());  // taps stay dropped until Revive
    // At 60 frames a second, 50 steps are about 0.83 s, inside the 1 s of god mode. The next 20
    // bring it to about 1.17 s, past its end.
    Step(50);
    EXPECT_TRUE(hero->IsGod());
    Step(20);
    EXPECT_FALSE(hero->IsGod());
    // Switched on by hand, so the check below shows that Revive clears it and not that it was
    // never set.
    hero->SetUserInputIgnore(true);
    hero->Revive();
    EXPECT_FALSE(hero->IsDead());
    EXPECT_FALSE(hero->UserInputIgnore());
}

TEST_F(CharacterTest, LoadSaveTwiceHoldsEachTalentOnceAndSkipsOneWithoutAsset) {
    Talent health;
    health.talentId = Orvik::Data::TalentData::ItemID::HEALTH;
    auto* talents = Orvik::Data::DB::Instance()->talents();
    talents->GetItem(Orvik::Data::TalentData::ItemID::HEALTH).so = &health;
    // The save owns this talent too, but its row has no asset. LoadSave has to skip it with a
    // message and still load the other one.
    talents->GetItem(Orvik::Data::TalentData::ItemID::DAMAGE).so = nullptr;
    auto& saved = Inventory::Instance()->talents;
    saved.Value() = {{Orvik::Data::TalentData::ItemID::HEALTH, 2},
                     {Orvik::Data::TalentData::ItemID::DAMAGE, 1}};
    saved.Save();

    size_t errors = engine::Log::Lines().size();
    hero->LoadSave();
    hero->LoadSave();
    // The second load replaces the talents of the first instead of adding to them, so HEALTH is
    // held once.
    ASSERT_EQ(hero->Abilities().size(), 1u);
    EXPECT_NE(hero->Abilities().front().get(), &health);  // a copy, the table keeps its template
    EXPECT_EQ(hero->Abilities().front()->abilityID, Orvik::Data::AbilityData::ItemID::NONE);
    int named = 0;
    for (size_t i = errors; i < engine::Log::Lines().size(); ++i)
        if (engine::Log::Lines()[i].text.find("talent DAMAGE") != std::string::npos) ++named;
    // Two loads, each with one line that names the talent without an asset.
    EXPECT_EQ(named, 2);
}

TEST_F(CharacterTest, TheHeroTemplateWiresItsBodyAndControllers) {
    auto* copy = engine::Instantiate(engine::Assets::Load<engine::GameObject>("templates/hero"));
    auto* templated = copy->GetComponent<Character>();
    ASSERT_NE(templated, nullptr);
    ASSERT_NE(templated->Animator(), nullptr);
    // The copy starts with the main menu's controller; whoever puts the hero into a fight has to
    // switch it, as TemplateHero does.
    EXPECT_EQ(templated->Animator()->runtimeAnimatorController(), templated->characterMainMenuAnimator.get());
    for (const char* bone : {"Body/Pelvis", "Body/Pelvis/Spine2/Body/Head",
                             "Body/Pelvis/Spine2/Body/LeftArm/LeftForeArm/LeftHand",
                             "Body/Pelvis/Spine2/Body/RightArm/RightForeArm/RightHand", "Body/hands_dummy"})
        EXPECT_NE(copy->transform()->Find(bone), nullptr) << bone;
    EXPECT_FLOAT_EQ(templated->_health.CurrentValue(), 120);
    EXPECT_EQ(templated->superPunchMeter(), copy->GetComponent<SuperPunchMeter>());
    ASSERT_NE(templated->superPunchMeter(), nullptr);
    ASSERT_NE(templated->abilityComboCounter.get(), nullptr);
    ::Ragdoll* body = templated->Ragdoll();
    ASSERT_NE(body, nullptr);
    for (BoneType bone : {BoneType::Head, BoneType::Body, BoneType::Pelvis, BoneType::LeftHand,
                          BoneType::RightHand, BoneType::LeftLeg, BoneType::RightLeg, BoneType::Spine2})
        ASSERT_NE(body->GetBone(bone), nullptr) << engine::EnumToString(bone);
    // The hands ride with the forearms on the upper arms, the shins on the thighs and the chest
    // on the spine: their bones name the bodies that carry them, which weigh what their bones did.
    EXPECT_EQ(body->_rigidbodys.size(), 7u);
    EXPECT_FLOAT_EQ(body->TotalMass(), 70);
    const struct {
        BoneType bone;
        const char* carrier;
        float mass;
    } carriedBones[] = {{BoneType::LeftHand, "LeftArm", 15},
                        {BoneType::RightHand, "RightArm", 15},
                        {BoneType::LeftLeg, "LeftUpLeg", 10},
                        {BoneType::RightLeg, "RightUpLeg", 10},
                        {BoneType::Body, "Spine2", 10}};
    for (const auto& c : carriedBones) {
        ::Ragdoll::Bone* carried = body->GetBone(c.bone);
        ASSERT_NE(carried->Rigidbody(), nullptr) << engine::EnumToString(c.bone);
        // The bone's own object has no rigidbody. What Rigidbody() returns sits on the named
        // carrier further up, and the bone has to be below it in the hierarchy to move with it.
        EXPECT_EQ(carried->Transform()->GetComponent<engine::Rigidbody>(), nullptr);
        EXPECT_EQ(carried->Rigidbody()->gameObject()->name(), c.carrier);
        EXPECT_TRUE(carried->Transform()->IsChildOf(carried->Rigidbody()->transform()));
        EXPECT_FLOAT_EQ(carried->Mass(), c.mass);
    }
    // The skin's primitive sits on a child of the body bone, so its size stays off the bones below.
    EXPECT_EQ(body->GetBone(BoneType::Body)->Transform(), templated->Skin()->transform()->parent());
    body->GetBone(BoneType::RightHand)->SetEmission(true);
    EXPECT_TRUE(body->GetBone(BoneType::RightHand)->Emission());
    const engine::AnimatorController* ingame = templated->characterIngameAnimator.get();
    ASSERT_NE(ingame, nullptr);
    // These are the names the hit reactions are played by; a clip missing here would leave a hit
    // without its animation.
    for (const char* clip : {"Idle", "DamageFront", "DamageBack", "Battlestaff Damage"})
        EXPECT_NE(ingame->FindClip(clip), nullptr) << clip;
}

TEST_F(CharacterTest, DeathDestroysTheBarAndPreReviveMakesANewOne) {
    // Has to come before the hero below is made, because a hero gets its bar and counter when it
    // is enabled.
    MakeOverlay();
    auto* revived = MakeObject("revived")->AddComponent<Character>();
    engine::Ref<Orvik::UI::HealthBar> first = revived->HealthBarElement();
    ASSERT_TRUE(first);
    ASSERT_NE(revived->BigCounter(), nullptr);

    revived->_health.SetCurrentValue(0.5f);
    revived->AddDamageNoChance(5, nullptr, AttackType::NORMAL, false);
    revived->PreRevive();  // in the same frame, before the old bar is gone
    Orvik::UI::HealthBar* second = revived->HealthBarElement();
    // Both bars exist at this moment, the old one waiting to be destroyed, so HealthBarElement has
    // to answer with the new one already.
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first.get());
    Step();
    // The old bar goes with the step. The new one has to outlive it and be tied to the same hero's
    // transform and health.
    EXPECT_FALSE(first);
    EXPECT_EQ(second->Target(), revived->transform());
    EXPECT_EQ(second->BoundHealth(), &revived->Health());
}

}  // namespace

namespace {

using AbilityID = Orvik::Data::AbilityData::ItemID;

TEST_F(CharacterTest, TapsAndFramesReachTheAbilitiesAndOneRemovingItselfMakesNoOtherMissItsCall) {
    ScriptedAttack* jab = NewAttack("jab");
    UseCombos({{jab}});
    int leaverUpdates = 0, stayerUpdates = 0;
    std::vector<Vector2Int> leaverTaps, stayerTaps;
    // The ability that removes itself stands first. Its removal moves the second one into its
    // place, so a plain walk by index would step over it in that frame; the counts below show that
    // it still gets both calls.
    hero->Abilities().push_back(std::make_unique<HookAbility>(&leaverUpdates, &leaverTaps, true));
    hero->Abilities().push_back(std::make_unique<HookAbility>(&stayerUpdates, &stayerTaps, false));

    hero->DoAction(kLeft);
    Step();
    EXPECT_EQ(leaverTaps, std::vector<Vector2Int>{kLeft});  // after the attack took the tap
    EXPECT_EQ(stayerTaps, std::vector<Vector2Int>{kLeft});
    EXPECT_EQ(leaverUpdates, 1);
    EXPECT_EQ(stayerUpdates, 1);
    ASSERT_EQ(hero->Abilities().size(), 1u);

    Step();
    EXPECT_EQ(stayerUpdates, 2);
    EXPECT_EQ(stayerTaps.size(), 1u);  // no tap, no call
    hero->SetUserInputIgnore(true);
    Step();
    // With input ignored the abilities get no updates, so anything they time stands still as well.
    EXPECT_EQ(stayerUpdates, 2);  // paused with the input
}

TEST_F(CharacterTest, DefencesSetWhatAHitTakesAndOnlyATakenHitResetsTheCombo) {
    struct Case {
        const char* name;
        float defended;  // what the defence leaves of a hit of 20
        bool invulnerable;
        float taken;
        bool comboReset;
    };
    const Case cases[] = {
        {"halved", 10, false, 10, true},
        {"absorbed", 0, false, 0, false},
        {"below zero", -15, false, 0, false},
        {"invulnerable", 10, true, 0, false},
    };
    AbilityComboCounter counter;
    // The hit count is read from this local counter, which is set as the hero's counter directly
    // and is not in its list of abilities.
    hero->abilityComboCounter = &counter;
    hero->_health.Change(100);
    // Traced for "halved": the 20 become 10, health goes from 100 to 90 and the count from 7 to 0.
    // For "below zero" the -15 counts as 0, so health stays at 100 and the count at 7. The list is
    // emptied per row, as a second defence would otherwise rewrite the value too.
    for (const Case& c : cases) {
        hero->Abilities().clear();
        hero->Abilities().push_back(std::make_unique<FixedDefence>(c.defended));
        Character::IsInvulnerable().SetValue(c.invulnerable);
        hero->_health.SetToMaximum();
        // Any start other than 0 would do; it makes a reset visible.
        counter.currentHitsCount = 7;
        hero->AddDamageNoChance(20, nullptr, AttackType::NORMAL, false);
        EXPECT_FLOAT_EQ(100 - hero->_health.CurrentValue(), c.taken) << c.name;
        EXPECT_EQ(counter.currentHitsCount == 0, c.comboReset) << c.name;
    }
    hero->Abilities().clear();
}

TEST_F(CharacterTest, TheHitReactionFollowsTheSideOfTheAttackingEnemyAndTheWeapon) {
    Character* fighter = TemplateHero();
    // A turn of 90 degrees about the vertical axis faces the hero along +x, so an attacker at x =
    // -2 is behind and one at x = 2 in front.
    fighter->transform()->SetEulerAngles({0, 90, 0});  // facing right
    auto* enemyObject = MakeObject("Thug");
    enemyObject->AddComponent<Enemy>();
    // The fist shares its object with an Enemy component and the bottle does not. That is what
    // makes the side count for the one and not for the other.
    auto* fist = enemyObject->AddComponent<Thrower>();
    auto* bottle = MakeObject("Bottle")->AddComponent<Thrower>();
    struct Case {
        const char* name;
        IAttacker* attacker;
        float x;
        CharacterStatePunches state;
        const char* reaction;
    };
    const Case cases[] = {
        {"enemy behind", fist, -2, CharacterStatePunches::None, "DamageBack"},
        {"enemy in front", fist, 2, CharacterStatePunches::None, "DamageFront"},
        {"projectile behind", bottle, -2, CharacterStatePunches::None, "DamageFront"},
        {"no attacker", nullptr, -2, CharacterStatePunches::None, "DamageFront"},
        {"weapon in hand", fist, -2, CharacterStatePunches::Weapon, "Battlestaff Damage"},
    };
    engine::Animator* animator = fighter->Animator();
    for (const Case& c : cases) {
        // Goes back to Idle for each row, so the reaction left over from the row before can't pass
        // for the new one.
        animator->Play("Idle");
        fighter->_health.SetToMaximum();
        fighter->SetPunchState(c.state);
        fist->transform()->SetPosition({c.x, 0, 0});
        bottle->transform()->SetPosition({c.x, 0, 0});
        fighter->AddDamageNoChance(1, c.attacker, AttackType::NORMAL, false);
        // The reaction is blended in, so right after the hit it is the next state of the animator
        // and not yet the current one.
        EXPECT_TRUE(animator->GetNextAnimatorStateInfo(0).IsName(c.reaction)) << c.name;
    }

    ScriptedAttack* jab = NewAttack("jab");
    fighter->_attacks = {jab};
    fighter->_currentAttack = 0;
    jab->Enter(AttackState::Attack);
    // Playing Idle leaves no transition from the last row, so one seen after the hit could come
    // from that hit alone.
    animator->Play("Idle");
    fighter->AddDamageNoChance(1, fist, AttackType::NORMAL, false);
    EXPECT_FALSE(animator->IsInTransition(0));  // no reaction while punching
}

TEST_F(CharacterTest, TheCurrentPunchAttackIsTheRunningPunchAndNoneDuringAThrowOrWithoutAnAttack) {
    Character* made = TemplateHero();
    ASSERT_NE(made->Current(), nullptr);
    EXPECT_EQ(made->CurrentPunchAttack(), made->Current()) << "a combo step is a punch";
    ASSERT_NE(made->tossAttack.get(), nullptr);
    made->current = made->tossAttack;
    EXPECT_EQ(made->CurrentPunchAttack(), nullptr) << "a throw";
    made->current = nullptr;
    EXPECT_EQ(made->CurrentPunchAttack(), nullptr) << "no attack";
    // A ScriptedAttack is an Attack but no PunchAttack. Callers have to expect null here even
    // though the hero does have a current attack.
    UseCombos({{NewAttack("jab")}});
    EXPECT_EQ(hero->CurrentPunchAttack(), nullptr) << "an attack of another kind";
}

TEST_F(CharacterTest, AStatusEffectIsStackedOnTheOneOfItsClassAndRefusedDuringAJump) {
    auto* templates = MakeObject("Templates");
    // The switched-off parent keeps the template itself from running; what the hero gets is a
    // copy, as the checks below show.
    templates->SetActive(false);
    auto* effect = MakeObject("Effect", templates->transform())->AddComponent<Affector>();
    Affector* first = hero->AddAffector<Affector>(effect);
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first, effect);
    EXPECT_EQ(first->transform()->parent(), hero->transform());
    // A second effect of the same class returns the first one and adds no entry, so the caller may
    // already have had the pointer it gets.
    EXPECT_EQ(hero->AddAffector<Affector>(effect), first);
    EXPECT_EQ(hero->Affectors().size(), 1u);
    hero->RemoveAffector(first);
    EXPECT_TRUE(hero->Affectors().empty());

    ScriptedAttack* jump = NewAttack("jump");
    UseCombos({{jump}});
    // FlyUp puts the current attack in the middle of a jump. The effect is then refused and null
    // comes back, which whoever adds one has to be ready for.
    jump->Enter(AttackState::FlyUp);
    EXPECT_EQ(hero->AddAffector<Affector>(effect), nullptr);
    EXPECT_TRUE(hero->Affectors().empty());
}

TEST_F(CharacterTest, LoadSaveAddsTheOwnedSelectedAbilityOnceAndHandsOverTheLiveComboCounter) {
    AbilityShieldAbsorbing shield;
    shield.progression = {10, 20, 30};
    AbilityComboCounter counter;
    auto* abilities = Orvik::Data::DB::Instance()->abilities();
    // The VAMPIRE row is given a shield asset. The id found on the loaded copy further down
    // therefore comes from the table's row and not from the class.
    abilities->GetItem(AbilityID::VAMPIRE).so = &shield;
    abilities->GetItem(AbilityID::DOT_FIRE).so = nullptr;
    Inventory* inventory = Inventory::Instance();
    // No talents are saved, so the abilities counted below are the selected one and the combo
    // counter.
    inventory->talents.Value().clear();
    inventory->talents.Save();
    inventory->abilities.Value() = {AbilityID::VAMPIRE, AbilityID::DOT_FIRE};
    inventory->abilities.Save();
    inventory->selectedAbility.SetValue(AbilityID::VAMPIRE);
    hero->abilityComboCounter = &counter;

    hero->LoadSave();
    hero->LoadSave();
    ASSERT_EQ(hero->Abilities().size(), 2u);
    auto* selected = dynamic_cast<AbilityShieldAbsorbing*>(hero->Abilities()[0].get());
    ASSERT_NE(selected, nullptr);
    EXPECT_EQ(selected->abilityID, AbilityID::VAMPIRE);
    // Adding an ability that is already held levels it up. Level 1 after two loads shows that the
    // second load starts afresh.
    EXPECT_EQ(selected->Level(), 1);  // not levelled up by the second loadout
    // After loading, the hero's counter is the copy in its ability list and no longer the asset it
    // was set to. Hits counted on the asset would not be seen by the live ability.
    EXPECT_EQ(hero->abilityComboCounter.get(), hero->Abilities()[1].get());
    EXPECT_NE(hero->abilityComboCounter.get(), &counter);

    size_t from = engine::Log::Lines().size();
    // Selects an ability that is owned but has no asset. The load goes through, the hero still has
    // two abilities, and one line names the ability concerned.
    inventory->selectedAbility.SetValue(AbilityID::DOT_FIRE);
    hero->LoadSave();
    EXPECT_EQ(hero->Abilities().size(), 2u);
    EXPECT_EQ(LinesWith("ability DOT_FIRE", from), 1u);
}

TEST_F(CharacterTest, TheBoosterAbilityIsDrawnWithoutTheBlockingOnesAndOnlyFromLevelOne) {
    AbilityShieldAbsorbing levelled;
    levelled.progression = {1, 2, 3};
    auto* db = Orvik::Data::DB::Instance();
    db->abilities()->GetItem(AbilityID::VAMPIRE).so = &levelled;
    db->abilities()->GetItem(AbilityID::DOT_FIRE).so = &levelled;
    db->boosters()->boosterAbilities = {AbilityID::VAMPIRE, AbilityID::DOT_FIRE};
    // Of the two abilities that can be drawn, DOT_FIRE is on the blocking list. VAMPIRE is the one
    // candidate left, so the six seeds below must agree.
    db->boosters()->blockingAbilities = {AbilityID::DOT_FIRE, AbilityID::DOT_ACID};
    auto& status = Inventory::Instance()->boosterStatus;

    hero->AddBoosterAbility(AbilityID::DOT_ACID);  // level 0: nothing
    // At level 0 nothing is drawn, and nothing is noted as the last booster ability either.
    EXPECT_TRUE(hero->Abilities().empty());
    EXPECT_EQ(status.Value().lastBoosterAbility, AbilityID::NONE);

    status.Value().GetItem(Orvik::Data::BoosterData::ItemID::ABILITY)->level = 1;
    for (int seed = 0; seed < 6; ++seed) {
        engine::Random::InitState(seed);
        hero->Abilities().clear();
        hero->AddBoosterAbility(AbilityID::DOT_ACID);
        ASSERT_EQ(hero->Abilities().size(), 1u);
        EXPECT_EQ(hero->Abilities()[0]->abilityID, AbilityID::VAMPIRE) << "seed " << seed;
    }
    // The drawn ability is kept in the saved booster status, not just given to the hero.
    EXPECT_EQ(status.Value().lastBoosterAbility, AbilityID::VAMPIRE);
    hero->Abilities().clear();
}

TEST_F(CharacterTest, TheHeroWearsTheSavedSkinAndInTheTestRangeTheOneItsSettingNames) {
    Character* dressed = TemplateHero();
    engine::SkinnedMeshRenderer* skin = dressed->Skin();
    ASSERT_NE(skin, nullptr);
    EXPECT_EQ(skin->sharedMesh(), engine::Mesh::Primitive(engine::PrimitiveType::Cube));
    auto* standard = engine::Assets::Load<engine::Material>("materials/Hero/standard");
    EXPECT_EQ(skin->sharedMaterial(), standard);

    // isPolygon marks the test range. There the skin comes from the POLYGON_SKIN setting, where
    // "PUNK" picks the punk material, and no longer from the save.
    MakeObject("Runtime")->AddComponent<::Runtime>()->isPolygon = true;
    engine::Prefs::SetString("POLYGON_SKIN", "PUNK");
    dressed->UpdateSkin();
    EXPECT_EQ(skin->sharedMaterial(), engine::Assets::Load<engine::Material>("materials/Hero/punk"));

    size_t from = engine::Log::Lines().size();
    // No skin has this name. The hero falls back to the standard material, and one line quotes the
    // setting, so that a typing error can be found.
    engine::Prefs::SetString("POLYGON_SKIN", "PUNKS");
    dressed->UpdateSkin();
    EXPECT_EQ(skin->sharedMaterial(), standard);
    EXPECT_EQ(LinesWith("POLYGON_SKIN \"PUNKS\"", from), 1u);
}

TEST_F(CharacterTest, AddingAnAbilitySwitchesTheComboSwingsOffUnlessItOnlyLevelledOneUp) {
    ScriptedAttack* jab = NewAttack("jab");
    UseCombos({{jab}});
    AbilityShieldAbsorbing levelled;
    levelled.progression = {1, 2, 3};
    AbilityComboCounter single;
    hero->AddAbility(&levelled, AbilityID::VAMPIRE);
    EXPECT_EQ(jab->swingsOff, 1);
    // The copy goes up a level and the list stays as it was, so the swings are not switched off
    // again and the count remains 1.
    hero->AddAbility(&levelled, AbilityID::VAMPIRE);  // levels the copy up
    EXPECT_EQ(jab->swingsOff, 1);
    hero->AddAbility(&single, AbilityID::COMBO_COUNTER);
    hero->AddAbility(&single, AbilityID::COMBO_COUNTER);  // held: nothing added
    // The counter has no levels to raise. Its first add brings the count to 2, and the second
    // brings it to 3 although the list still holds two abilities. So not being added does not by
    // itself spare the swings; levelling up does.
    EXPECT_EQ(jab->swingsOff, 3);
    EXPECT_EQ(hero->Abilities().size(), 2u);
    hero->Abilities().clear();
}

TEST_F(CharacterTest, TheBarsFollowTheLiftedPelvisUntilAPlatformJumpStopsThem) {
    MakeOverlay();
    Character* lifted = TemplateHero();
    Orvik::UI::HealthBar* bar = lifted->HealthBarElement();
    ASSERT_NE(bar, nullptr);
    // The offset at rest is read and not assumed, so the test checks just the change.
    const float rest = bar->Offset().y;
    // The routine is started by hand, and each step then moves the bar by as much as the pelvis
    // has risen.
    lifted->StartRoutine(lifted->HPBarFollow());
    engine::Transform* pelvis = lifted->Ragdoll()->GetBone(BoneType::Pelvis)->Transform();
    pelvis->SetPosition(pelvis->position() + engine::Vector3{0, 2, 0});
    Step();
    EXPECT_FLOAT_EQ(bar->Offset().y, rest + 2);
    lifted->hpBarForceFollowStop = true;
    pelvis->SetPosition(pelvis->position() + engine::Vector3{0, 3, 0});
    Step();
    // The pelvis is now 5 above its start, but the bar keeps the last offset it followed, rest +
    // 2. Stopping freezes the bar; it does not send it back to rest.
    EXPECT_FLOAT_EQ(bar->Offset().y, rest + 2);
}

}  // namespace
