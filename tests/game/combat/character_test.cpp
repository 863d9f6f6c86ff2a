#include "game/combat/character.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/assets/instantiate.h"
#include "engine/math/random.h"
#include "game/abilities/talent.h"
#include "game/data/db.h"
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
    AttackResult Process(Vector2Int, Character&, Location&) override {
        if (--left > 0) return AttackResult::AttackProcess;
        _state = AttackState::Unidentified;
        return AttackResult::AttackDone;
    }
    void Discard(Character&) override {
        ++discards;
        _state = AttackState::Unidentified;
    }
    void Enter(AttackState state) { _state = state; }

    int frames = 3;
    int left = 0;
    int discards = 0;
    std::vector<Vector2Int> taps;
};

class RecordingAbility : public Ability {
public:
    void Hide(Character&) override { ++hides; }
    int hides = 0;
};

class CharacterTest : public GameFixture {
protected:
    CharacterTest() {
        engine::Random::InitState(11);
        location = std::make_shared<Location>();
        hero = MakeObject("hero")->AddComponent<Character>();
        hero->Setup(location.get());
    }
    ~CharacterTest() override { Character::IsInvulnerable().Dispose(); }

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
        hero->_attacks = hero->_combos.front();
        hero->_currentCommbo = 0;
        hero->_currentAttack = 0;
        hero->current = hero->_attacks.front();
    }

    std::shared_ptr<Location> location;
    Character* hero = nullptr;
    std::vector<std::unique_ptr<ScriptedAttack>> attacks;
};

TEST_F(CharacterTest, ATapInAnotherDirectionEmptiesTheQueueFirst) {
    ScriptedAttack* jab = NewAttack("jab");
    UseCombos({{jab}});
    jab->Enter(AttackState::Attack);  // busy: taps wait in the queue
    jab->left = 100;
    hero->DoAction(kRight);
    hero->DoAction(kRight);
    EXPECT_EQ(hero->QueuedTaps(), 2u);
    hero->DoAction(kLeft);
    ASSERT_EQ(hero->QueuedTaps(), 1u);
    EXPECT_EQ(hero->Actions().front(), kLeft);
}

TEST_F(CharacterTest, TapsWhileDeadOrIgnoredChangeNeitherQueueNorRate) {
    hero->SetUserInputIgnore(true);
    hero->DoAction(kRight);
    hero->SetUserInputIgnore(false);
    hero->_health.SetCurrentValue(0.5f);
    hero->AddDamage(1, nullptr, AttackType::NORMAL, false, false);
    ASSERT_TRUE(hero->IsDead());
    hero->DoAction(kRight);
    EXPECT_EQ(hero->QueuedTaps(), 0u);
    EXPECT_EQ(hero->_countTaps, 0);
}

TEST_F(CharacterTest, ATapPlaysTheAttackAndAFinishedAttackMovesTheComboOn) {
    ScriptedAttack* first = NewAttack("first");
    ScriptedAttack* second = NewAttack("second");
    first->frames = 2;
    UseCombos({{first, second}});
    hero->DoAction(kRight);
    Step();
    EXPECT_EQ(first->taps, std::vector<Vector2Int>{kRight});
    EXPECT_EQ(hero->Direction(), kRight);
    Step();  // done on its second frame
    EXPECT_EQ(hero->CurrentAttack(), 1);
    EXPECT_EQ(hero->Current(), second);
    EXPECT_FLOAT_EQ(hero->_timerCombo, 0.5f);
}

TEST_F(CharacterTest, StaleTapsAreDroppedOnceTheInputCacheRunsOut) {
    ScriptedAttack* jab = NewAttack("jab");
    UseCombos({{jab}});
    jab->Enter(AttackState::Attack);
    jab->left = 12;  // ends 0.2 s after the tap, past the 0.1 s cache
    hero->DoAction(kRight);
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
    EXPECT_EQ(jab->discards, 2);
    EXPECT_TRUE(jab->taps.empty());
}

TEST_F(CharacterTest, ThePlayedComboMovesToTheEndAndIsNotDrawnAgain) {
    ScriptedAttack* x = NewAttack("x");
    ScriptedAttack* y = NewAttack("y");
    ScriptedAttack* z = NewAttack("z");
    for (int seed = 0; seed < 8; ++seed) {
        engine::Random::InitState(seed);
        UseCombos({{x}, {y}, {z}});
        hero->SelectNextCombo();
        ASSERT_EQ(hero->Combos().size(), 3u);
        EXPECT_EQ(hero->Combos().back().front().get(), x);
        EXPECT_NE(hero->Current(), x) << "seed " << seed;
        EXPECT_EQ(hero->CurrentAttack(), 0);
    }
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
    hero->RemoveAnimatorSpeedKey("Heroic");
    hero->RemoveAnimatorSpeedKey("standard");
    EXPECT_FLOAT_EQ(hero->AnimatorSpeed(), 0.5f);
    hero->SetAnimatorSpeed("never", 3, 0);
    hero->RemoveAnimatorSpeedKey("slow");
    EXPECT_FLOAT_EQ(hero->AnimatorSpeed(), 1);
}

TEST_F(CharacterTest, TheAttackIdWrapsRoundTheAvailableIds) {
    hero->_availableAttacks = {Id::PUNCH_0, Id::PUNCH_1};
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
    EXPECT_TRUE(Eye::Instance()->shakes.empty());

    hero->SetIsGod(false);
    Character::IsInvulnerable().SetValue(true);
    hero->AddDamage(30, nullptr, AttackType::NORMAL, false, false);
    EXPECT_FLOAT_EQ(hero->_health.CurrentValue(), full);
}

TEST_F(CharacterTest, TheSpreadKeepsAHitWithinTrimmerBoundsAndNeverHeals) {
    hero->_health.Change(1000);
    for (int i = 0; i < 200; ++i) {
        hero->_health.SetToMaximum();
        hero->AddDamage(3, nullptr, AttackType::NORMAL, false, false);
        float taken = 1000 - hero->_health.CurrentValue();
        ASSERT_GE(taken, 0);
        ASSERT_LE(taken, 8);  // damageTrimmer 5: -4..5 on top of 3, never below 0
    }
    hero->_health.SetCurrentValue(500);
    hero->AddDamageNoChance(-40, nullptr, AttackType::NORMAL, false);
    EXPECT_FLOAT_EQ(hero->_health.CurrentValue(), 500);
}

TEST_F(CharacterTest, AnAttackIndexPastTheCombosStillTakesTheHitInFull) {
    ScriptedAttack* jab = NewAttack("jab");
    UseCombos({{jab}});
    hero->_currentAttack = 3;  // as a punch-state change can leave it
    hero->_health.SetCurrentValue(50);
    hero->AddDamageNoChance(20, nullptr, AttackType::NORMAL, false);
    EXPECT_FLOAT_EQ(hero->_health.CurrentValue(), 30);
}

TEST_F(CharacterTest, TwoLethalHitsKillTheHeroOnce) {
    auto ability = std::make_unique<RecordingAbility>();
    RecordingAbility* recording = ability.get();
    hero->Abilities().push_back(std::move(ability));
    hero->_health.SetCurrentValue(10);
    hero->AddDamageNoChance(50, nullptr, AttackType::NORMAL, false);
    hero->AddDamageNoChance(50, nullptr, AttackType::NORMAL, false);
    EXPECT_TRUE(hero->IsDead());
    EXPECT_EQ(recording->hides, 1);
}

TEST_F(CharacterTest, PreReviveGivesFullHealthAndGodModeForTheReviveTime) {
    hero->reviveGodModeTime = 1;
    hero->_health.SetCurrentValue(0.5f);
    hero->AddDamageNoChance(5, nullptr, AttackType::NORMAL, false);
    ASSERT_TRUE(hero->IsDead());
    hero->PreRevive();
    EXPECT_FLOAT_EQ(hero->_health.CurrentValue(), hero->_health.Value());
    EXPECT_TRUE(hero->IsGod());
    EXPECT_TRUE(hero->IsDead());  // taps stay dropped until Revive
    Step(50);
    EXPECT_TRUE(hero->IsGod());
    Step(20);
    EXPECT_FALSE(hero->IsGod());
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
    talents->GetItem(Orvik::Data::TalentData::ItemID::DAMAGE).so = nullptr;
    auto& saved = Inventory::Instance()->talents;
    saved.Value() = {{Orvik::Data::TalentData::ItemID::HEALTH, 2},
                     {Orvik::Data::TalentData::ItemID::DAMAGE, 1}};
    saved.Save();

    size_t errors = engine::Log::Lines().size();
    hero->LoadSave();
    hero->LoadSave();
    ASSERT_EQ(hero->Abilities().size(), 1u);
    EXPECT_NE(hero->Abilities().front().get(), &health);  // a copy, the table keeps its template
    EXPECT_EQ(hero->Abilities().front()->abilityID, Orvik::Data::AbilityData::ItemID::NONE);
    int named = 0;
    for (size_t i = errors; i < engine::Log::Lines().size(); ++i)
        if (engine::Log::Lines()[i].text.find("talent DAMAGE") != std::string::npos) ++named;
    EXPECT_EQ(named, 2);
}

TEST_F(CharacterTest, TheHeroTemplateWiresItsBodyAndControllers) {
    auto* copy = engine::Instantiate(engine::Assets::Load<engine::GameObject>("templates/hero"));
    auto* templated = copy->GetComponent<Character>();
    ASSERT_NE(templated, nullptr);
    ASSERT_NE(templated->Animator(), nullptr);
    EXPECT_EQ(templated->Animator()->runtimeAnimatorController(), templated->characterMainMenuAnimator.get());
    for (const char* bone : {"Body/Pelvis", "Body/Pelvis/Spine2/Body/Head",
                             "Body/Pelvis/Spine2/Body/LeftArm/LeftForeArm/LeftHand",
                             "Body/Pelvis/Spine2/Body/RightArm/RightForeArm/RightHand", "Body/hands_dummy"})
        EXPECT_NE(copy->transform()->Find(bone), nullptr) << bone;
    EXPECT_FLOAT_EQ(templated->_health.CurrentValue(), 120);
    const engine::AnimatorController* ingame = templated->characterIngameAnimator.get();
    ASSERT_NE(ingame, nullptr);
    for (const char* clip : {"Idle", "DamageFront", "DamageBack", "Battlestaff Damage"})
        EXPECT_NE(ingame->FindClip(clip), nullptr) << clip;
}

TEST_F(CharacterTest, DeathDestroysTheBarAndPreReviveMakesANewOne) {
    Write("templates/test_bar.json",
          R"({"type": "GameObject", "name": "Bar", "components": [{"type": "HealthBar"}]})");
    Write("templates/test_counter.json",
          R"({"type": "GameObject", "name": "Counter", "components": [{"type": "UpBarCounter"}]})");
    auto* overlay = MakeObject("overlay")->AddComponent<Orvik::UI::HPOverlay>();
    overlay->templates = {
        {Orvik::UI::WorldUIKey::PlayerBar, engine::Assets::Load<engine::GameObject>("templates/test_bar")},
        {Orvik::UI::WorldUIKey::PlayerCounter,
         engine::Assets::Load<engine::GameObject>("templates/test_counter")}};
    Orvik::UI::UIManager::Instance()->hpOverlay = overlay;
    auto* revived = MakeObject("revived")->AddComponent<Character>();
    engine::Ref<Orvik::UI::HealthBar> first = revived->HealthBarElement();
    ASSERT_TRUE(first);
    ASSERT_NE(revived->BigCounter(), nullptr);

    revived->_health.SetCurrentValue(0.5f);
    revived->AddDamageNoChance(5, nullptr, AttackType::NORMAL, false);
    revived->PreRevive();  // in the same frame, before the old bar is gone
    Orvik::UI::HealthBar* second = revived->HealthBarElement();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first.get());
    Step();
    EXPECT_FALSE(first);
    EXPECT_EQ(second->Target(), revived->transform());
    EXPECT_FLOAT_EQ(second->fill, 1);
}

}  // namespace
