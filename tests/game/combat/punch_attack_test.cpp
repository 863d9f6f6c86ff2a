/*
 * Follows the hero's punch from the tap to its outcome: the move chosen, the targets, the damage,
 * the camera, the effects and the attack data on disk. Most tests put enemies into the side layers
 * of a hand-made span, call Do to settle state and targets, then call Process once a frame through
 * Run or RunOut until the punch is idle. FixRoll pins the damage so that health can be compared
 * with exact numbers. Hero, world, database and inventory keep their state between the cases of a
 * loop, so each case must reset what the one before it changed.
 */
#include "game/combat/punch_attack.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/math/random.h"
#include "engine/prefs/prefs.h"
#include "engine/render/trail_renderer.h"
#include "game/abilities/ability_combo_counter.h"
#include "game/abilities/i_ability_influence_attack.h"
#include "game/abilities/talent_armor_penetration.h"
#include "game/combat/character.h"
#include "game/combat/fx_item.h"
#include "game/combat/fx_pool.h"
#include "game/core/runtime.h"
#include "game/data/db.h"
#include "game/enemies/enemy.h"
#include "game/enemies/warning_circle_tracker.h"
#include "game/flow/eye.h"
#include "game/flow/location.h"
#include "game/flow/world.h"
#include "game/save/inventory.h"
#include "game/ui/composition.h"
#include "game/ui/ui_manager.h"
#include "tests/game/core/game_fixture.h"

namespace {

using namespace Orvik::RuntimeFlow;
using engine::Vector2Int;
using Orvik::Data::AbilityData;
using Orvik::Data::DamageData;
using Orvik::FX::AttackFXContainer;
using Orvik::FX::FXAttack;
using Orvik::FX::FXItem;
using Orvik::FX::FXPool;
using Orvik::FX::FXType;

const Vector2Int kRight{1, 0};
const Vector2Int kLeft{-1, 0};

// A game state that starts no level, so a test sets its counters by hand.
class StillRuntime : public ::Runtime {
public:
    void StartSession() override {}
};

// Records what each Influnce call saw: the damage and the enemy's health at that moment.
class RecordingInfluence : public Ability, public IAbilityInfluenceAttack {
public:
    void Influnce(Character&, Enemy& enemy, float damage) override {
        seen.push_back({damage, enemy.Health().CurrentValue()});
    }
    struct Seen {
        float damage;
        float health;
    };
    // Kept in call order, so the index tells which target was handled first.
    std::vector<Seen> seen;
};

// The hero at x = 0 facing right (radius 1, fight distance 1.5, damage distance 0.2) on one
// street span, and a punch with a reach of 6. Enemies have radius 0.5: one at centre x = 3 is at
// exactly fight distance.
class PunchAttackTest : public GameFixture {
protected:
    PunchAttackTest() {
        engine::Random::InitState(7);
        location = std::make_shared<Location>();
        engine::GameObject* street = MakeObject("street");
        street->SetActive(false);
        street->AddComponent<World>();
        world = location->CreateWorld(street);
        world->_verticalDomains = {Span(World::kLowestBound)};
        hero = MakeObject("hero")->AddComponent<Character>();
        hero->Setup(location.get());
        hero->_directionLook = kRight;
        punch.SetName("jab");
        punch.attackID = DamageData::ItemID::PUNCH_0;
        // Reach is counted between bodies, not centres: with radii 1 and 0.5, a reach of 6 ends at
        // centre x = 7.5.
        punch._dashDistance = 6;
        punch._dashSpeed = 15;
        punch._duration = 0.25f;
        punch._damageOffset = 0.5f;
        punch._dashDuration = 0.25f;
        punch._moveDuration = 0.3f;
        // Straight curves make the share of the way equal to the share of the time, which keeps
        // the expected distances easy to work out by hand.
        punch._moveCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
        punch._backoffCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
        punch._dashAnimationCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
        punch.SetCharacter(hero);
    }
    // Invulnerability is reached through a static function, so it does not belong to this one
    // hero. It is disposed of here to keep one test's state out of the next.
    ~PunchAttackTest() override { Character::IsInvulnerable().Dispose(); }

    // Only the left edge is given. A test ends the first span by adding a second one with a larger
    // leftBound.
    static std::shared_ptr<World::VerticalDomain> Span(float leftBound) {
        auto span = std::make_shared<World::VerticalDomain>();
        span->leftBound = leftBound;
        return span;
    }

    // A live enemy at centre x in the hero's side layer `index` on its side, facing the hero.
    Enemy* AddEnemy(float x, int index = 0, float health = 1000) {
        auto* enemy = MakeObject("thug")->AddComponent<Enemy>();
        enemy->transform()->SetPosition({x, 0, 0});
        enemy->_health.Change(health);
        enemy->_health.SetToMaximum();
        enemy->isAllowAttack = true;
        enemy->_radius = 0.5f;  // the distances below are worked out for this body
        // The side comes from the sign of x alone, which is right only while the hero stands at 0.
        // An x of exactly 0 counts as right.
        const int side = x < 0 ? -1 : 1;
        enemy->_direction = {static_cast<float>(-side), 0, 0};
        auto& layers = world->_verticalDomains.front()->_layers;
        std::shared_ptr<Character::Layer> layer;
        // An enemy with the same side and index joins the layer already there; a new index or the
        // other side opens a new one. Tests use different indexes to spread enemies over several
        // layers.
        for (const auto& candidate : layers)
            if (candidate->direction == side && candidate->index == index) layer = candidate;
        if (!layer) {
            layer = std::make_shared<Character::Layer>();
            layer->direction = side;
            layer->index = index;
            layers.push_back(layer);
        }
        layer->enemies.emplace_back(enemy);
        location->Enemies().emplace_back(enemy);
        return enemy;
    }

    // Every hit rolls exactly `damage`, never critical.
    void FixRoll(float damage) {
        // Only the PUNCH_0 row is pinned, the one that the fixture's punch names in its attackID.
        // Equal bounds leave the roll no room.
        DamageData& row = Orvik::Data::DB::Instance()->damage()->GetItem(DamageData::ItemID::PUNCH_0);
        row.damage = {damage, damage};
        row.criticalChance = 0;
    }

    // Runs one call of Process and does not move time on; the caller has to Step.
    AttackResult Run(Vector2Int direction) { return punch.Process(direction, *hero, *location); }
    // Frames until the punch is idle again; the result of its last frame.
    AttackResult RunOut(Vector2Int direction, int frames = 200) {
        AttackResult result = AttackResult::AttackProcess;
        // A punch that is already idle runs no frame and yields AttackProcess. The cap of 200
        // frames, over 3 s at 1/60 s, ends a stuck punch, whose last result then fails a
        // comparison with AttackDone.
        for (int i = 0; i < frames && punch.InProcess(); ++i) {
            result = Run(direction);
            Step();
        }
        return result;
    }

    // An inactive effect template with one trail, and an effect pool that plays it for `type`.
    engine::GameObject* UseEffect(FXType type) {
        engine::GameObject* effect = MakeObject("effect");
        effect->SetActive(false);
        // The trail starts switched off, so if it is found emitting later, the punch must have
        // switched it on.
        MakeObject("trail", effect->transform())->AddComponent<engine::TrailRenderer>()->emitting = false;
        effect->AddComponent<FXItem>();
        engine::GameObject* go = MakeObject("FXPool");
        go->SetActive(false);
        go->AddComponent<FXPool>()->_continers.push_back({type, effect});
        // The pool is activated only once its list holds the effect, so whatever it reads on
        // waking is already there.
        go->SetActive(true);
        return effect;
    }

    static AttackFXContainer Entry(FXType type, BoneType bone, engine::Vector3 offset = {0, 0, 0}) {
        AttackFXContainer entry;
        entry.fXType = type;
        entry.fxBone = bone;
        entry.fxOffset = offset;
        return entry;
    }

    std::shared_ptr<Location> location;
    World* world = nullptr;
    Character* hero = nullptr;
    PunchAttack punch;
};

TEST_F(PunchAttackTest, TheTapDecidesBetweenPunchInPlaceDashAirStepAndBackDash) {
    struct Case {
        const char* name;
        float enemyX;  // 0: no enemy
        Vector2Int tap;
        // Makes the hero look left, so that the enemy at -3 is in front of him while the tap goes
        // right.
        bool keepTargetBehind;
        bool danger;
        AttackState state;
        int facing;
    };
    // The free space is the centre distance less 1.5 for both radii. At 3 it is 1.5, the fight
    // distance, which still counts as in place. At 5.5 it is 4, too far to hit but under the reach
    // of 6, so he dashes. At 7.5 it is 6, and the reach itself no longer counts.
    const Case cases[] = {
        {"exactly at fight distance: in place", 3, kRight, false, false, AttackState::Attack, 1},
        {"within reach: dash", 5.5f, kRight, false, false, AttackState::AttackDash, 1},
        {"exactly at reach: not a target, so an air step", 7.5f, kRight, false, false, AttackState::Move, 1},
        {"nobody: an air step towards the tap", 0, kLeft, false, false, AttackState::Move, -1},
        {"in danger, nobody: back-dash facing away", 0, kRight, false, true, AttackState::BackOff, -1},
        {"in danger, target in reach: punched anyway", 3, kRight, false, true, AttackState::Attack, 1},
        {"live target behind: back-dash still facing it", -3, kRight, true, false, AttackState::BackOff, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hero->_directionLook = c.keepTargetBehind ? kLeft : kRight;
        hero->transform()->SetPosition({0, 0, 0});
        world->_verticalDomains.front()->_layers.clear();
        // Look direction, position, layers and target are all reset, so that a case sees only what
        // it sets up itself.
        hero->SetTarget(nullptr);
        std::vector<engine::GameObject*> made;
        if (c.enemyX != 0) made.push_back(AddEnemy(c.enemyX)->gameObject());
        if (c.danger) {
            engine::GameObject* circle = MakeObject("circle");
            circle->transform()->SetLocalScale({4, 1, 1});
            circle->AddComponent<WarningCircleTracker>();
            made.push_back(circle);
            Step();  // the zone joins at its start
        }
        // The loop never runs a punch to its end, so the one begun by the previous case has to be
        // cleared before the next Do.
        punch.Prepare();
        punch.SetCharacter(hero);
        punch.Do(c.tap, *hero, *location);
        EXPECT_EQ(punch.State(), c.state);
        EXPECT_EQ(hero->DirectionLook().x, c.facing);
        // The comparison yields 1 or 0: one target when somebody is punched, none for an air step
        // or a back-dash.
        EXPECT_EQ(punch.Targets().size(),
                  c.state == AttackState::Attack || c.state == AttackState::AttackDash);
        // Removed at once, not at the end of the frame, so that the next case meets neither this
        // enemy nor this danger zone.
        for (engine::GameObject* object : made) engine::DestroyImmediate(object);
    }
}

TEST_F(PunchAttackTest, EnemiesOfTwoLayersOnTheTappedSideAreTargetsNearestFirst) {
    // The farther enemy is added first and has the lower layer index, so neither of those orders
    // can pass for nearest first.
    Enemy* far = AddEnemy(5, 0);
    Enemy* near = AddEnemy(4, 1);
    AddEnemy(-3, 0);  // the other side
    punch.Do(kRight, *hero, *location);
    ASSERT_EQ(punch.Targets().size(), 2u);
    EXPECT_EQ(punch.Targets()[0].get(), near);
    EXPECT_EQ(punch.Targets()[1].get(), far);
    // The way still to run: centre distance 4, less 1.5 for both radii, less the fight distance of
    // 1.5, which leaves 1.
    EXPECT_FLOAT_EQ(punch._chargeDistance, 4 - 1.5f - 1.5f);
    EXPECT_EQ(punch.State(), AttackState::AttackDash);
    EXPECT_TRUE(punch.IsPossible(kRight, *hero, *location));
    // The left side has an enemy of its own at -3, just at fight distance.
    EXPECT_TRUE(punch.IsPossible(kLeft, *hero, *location));
}

TEST_F(PunchAttackTest, ADashRunsUpToTheNearestTargetAndHitsIt) {
    FixRoll(30);
    Enemy* thug = AddEnemy(5.5f);
    punch.Do(kRight, *hero, *location);
    ASSERT_EQ(punch.State(), AttackState::AttackDash);
    EXPECT_EQ(RunOut(kRight), AttackResult::AttackDone);
    EXPECT_FLOAT_EQ(thug->Health().CurrentValue(), 1000 - 30);
    const float gap = thug->DistanceTo(hero->transform()) - hero->FightDistance();
    // The upper bound shows that the dash brought the hero close enough, the lower one that he did
    // not run past his fight distance.
    EXPECT_LE(gap, 0.5f);
    EXPECT_GT(gap, 0.0f);
    EXPECT_FLOAT_EQ(hero->AnimatorSpeed(), 1);  // the freeze is lifted at the end
}

// A phone at 20 frames a second steps 0.75 a frame at dash speed 15: the step stops where the
// approach ends instead of running into the enemy, so the dash ends in one place at any rate.
TEST_F(PunchAttackTest, ADashEndsAtTheSamePlaceAndLandsAtAnyFrameRate) {
    FixRoll(30);
    for (const double fps : {20.0, 25.0, 30.0, 60.0, 144.0}) {
        SCOPED_TRACE(testing::Message() << fps << " frames a second");
        // Sets the length of the frames that Step runs, and with it the length of each dash step:
        // 0.75 at 20 frames a second, about 0.1 at 144.
        app->SetFrameTime(1.0 / fps);
        hero->transform()->SetPosition({0, 0, 0});
        world->_verticalDomains.front()->_layers.clear();
        Enemy* thug = AddEnemy(5.5f);
        punch.Prepare();
        punch.SetCharacter(hero);
        punch.Do(kRight, *hero, *location);
        ASSERT_EQ(punch.State(), AttackState::AttackDash);
        EXPECT_EQ(RunOut(kRight), AttackResult::AttackDone);
        EXPECT_FLOAT_EQ(thug->Health().CurrentValue(), 1000 - 30);
        // The tolerance is far below even the shortest step of about 0.1, so an end that was off
        // by one step at some rate would fail here.
        EXPECT_NEAR(thug->DistanceTo(hero->transform()) - hero->FightDistance(), 0.5f, 2e-3f);
        engine::DestroyImmediate(thug->gameObject());
    }
}

TEST_F(PunchAttackTest, ADashStopsWhereTheSpanEndsAheadAndPunchesTheAirThere) {
    FixRoll(30);
    // Looking 3 ahead, the next span shows from x = 1 on.
    world->_verticalDomains.push_back(Span(4));
    Enemy* thug = AddEnemy(5.5f);
    punch.Do(kRight, *hero, *location);
    // Remembers whether the animator stood still at any time in EndAttackDash. It must be noted
    // during the run, since the speed is back to 1 when the punch is over, and that is why the
    // loop is written out instead of using RunOut.
    bool frozen = false;
    AttackResult result = AttackResult::AttackProcess;
    for (int i = 0; i < 200 && punch.InProcess(); ++i) {
        result = Run(kRight);
        frozen = frozen || (punch.State() == AttackState::EndAttackDash && hero->AnimatorSpeed() == 0);
        Step();
    }
    EXPECT_TRUE(frozen);
    EXPECT_EQ(result, AttackResult::AttackDone);
    EXPECT_GE(hero->Position().x, 1.0f);
    // Half a unit of play is two dash steps of 15 / 60 = 0.25 beyond the point where the next span
    // comes into view.
    EXPECT_LT(hero->Position().x, 1.5f);
    EXPECT_FLOAT_EQ(thug->Health().CurrentValue(), 1000);  // out of reach of the blow
    // The flag is set although nobody lost health: it marks that the blow was made, not that it
    // landed.
    EXPECT_TRUE(punch._isDamaged);
}

TEST_F(PunchAttackTest, TheBackDashRunsOnTheRunsClockAndEndsOnceWithBackOff) {
    hero->SetTimeScale(0.25f);  // would stretch a hero-clock move fourfold
    punch._backoffDistance = 3;
    punch._backoffSpeed = 10;  // 0.3 s
    // With no enemy added, the danger zone is the only reason for a back-dash here.
    engine::GameObject* circle = MakeObject("circle");
    circle->transform()->SetLocalScale({4, 1, 1});
    circle->AddComponent<WarningCircleTracker>();
    Step();
    punch.Do(kRight, *hero, *location);
    ASSERT_EQ(punch.State(), AttackState::BackOff);
    int backOffs = 0;
    int frames = 0;
    for (; frames < 60; ++frames) {
        AttackResult result = Run(kRight);
        if (result == AttackResult::BackOff) ++backOffs;
        // The frame that ends the back-dash leaves the loop before the check below, so BackOff may
        // come on that frame and on no earlier one.
        if (!punch.InProcess()) break;
        EXPECT_EQ(result, AttackResult::AttackProcess);
        Step();
    }
    EXPECT_EQ(backOffs, 1);
    EXPECT_LE(frames, 20);                                // 18 or 19 frames of 1/60 s, not 72
    EXPECT_EQ(Run(kRight), AttackResult::AttackProcess);  // idle now
    // The tolerance is a little more than one step of 10 / 60, about 0.17.
    EXPECT_NEAR(hero->Position().x, 3, 0.2f);             // towards the tap
    EXPECT_EQ(hero->DirectionLook().x, -1);
}

TEST_F(PunchAttackTest, TheOneRollIsReducedByEachTargetsArmourBeforeTheHooksAndTheHit) {
    FixRoll(100);
    auto hook = std::make_unique<RecordingInfluence>();
    // The hero takes ownership of the hook, so a plain pointer is kept to read its records. It is
    // valid for as long as the ability stays in the hero's list.
    RecordingInfluence* seen = hook.get();
    hero->Abilities().push_back(std::move(hook));
    // Both stand at the same distance in different layers, and the records below are expected in
    // the order of the layers.
    Enemy* plated = AddEnemy(3, 0);
    Enemy* padded = AddEnemy(3, 1);
    // Just as close as the others, so only being dead can keep it out. The count of two records
    // shows that the hook is not called for it either.
    AddEnemy(3, 2)->isDead = true;  // skipped
    plated->Armor().Change(50);
    padded->Armor().Change(20);
    punch.Do(kRight, *hero, *location);
    RunOut(kRight);
    // Armour works as a percentage: a roll of 100 against 50 leaves 50, and against 20 leaves 80.
    // Both come from the same roll, not from one reduced after the other.
    EXPECT_FLOAT_EQ(plated->Health().CurrentValue(), 1000 - 50);
    EXPECT_FLOAT_EQ(padded->Health().CurrentValue(), 1000 - 80);
    ASSERT_EQ(seen->seen.size(), 2u);
    EXPECT_FLOAT_EQ(seen->seen[0].damage, 50);
    EXPECT_FLOAT_EQ(seen->seen[0].health, 1000);  // before the hit
    EXPECT_FLOAT_EQ(seen->seen[1].damage, 80);
}

TEST_F(PunchAttackTest, PenetrationWeakensArmourAndAWeaponScalesByItsWholePercent) {
    FixRoll(100);
    auto& weapons = Orvik::Data::DB::Instance()
                        ->laboratory()
                        ->GetItem(Orvik::Data::LaboratoryItemData::ItemID::WEAPONS)
                        .progression;
    // Levels 0 to 2 exist after this, so level 2 is the last entry and the one that level 7 falls
    // back to.
    weapons.resize(3);
    weapons[2].multiplication = 150.7f;
    struct Case {
        const char* name;
        float armour;
        float penetration;  // 0: no talent
        bool weapon;
        int level;
        float taken;
    };
    // Penetration takes its share of the armour, not of the damage: 25 % off 40 leaves 30, and 100
    // less 30 % is 70. Subtracting it outright would leave armour 15 and give 85. The weapon's
    // 150.7 loses its fraction first, so 100 becomes 150 and not 150.7.
    const Case cases[] = {
        {"penetration 25 of armour 40", 40, 25, false, 0, 70},
        {"no armour: nothing to reduce", 0, 25, false, 0, 100},
        {"negative armour counts as none", -10, 0, false, 0, 100},
        {"weapon at level 2: 150.7 % counts 150 %", 0, 0, true, 2, 150},
        {"weapon level past the list: its last entry", 0, 0, true, 7, 150},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the talent of an earlier case, which would otherwise weaken the armour in this one
        // as well.
        hero->Abilities().clear();
        if (c.penetration > 0) {
            auto talent = std::make_unique<TalentArmorPenetration>();
            talent->modifier = c.penetration;
            hero->Abilities().push_back(std::move(talent));
        }
        // Must come before FixRoll, which changes the row of whichever table is in use at that
        // moment.
        hero->SetPunchState(c.weapon ? CharacterStatePunches::Weapon : CharacterStatePunches::None);
        FixRoll(100);  // each punch state rolls on its own damage table
        auto& status = Inventory::Instance()->laboratoryStatus.Value();
        // Written in every case, with or without a weapon, because the inventory would keep the
        // level of the case before.
        status.GetItem(Orvik::Data::LaboratoryItemData::ItemID::WEAPONS).level = c.level;
        world->_verticalDomains.front()->_layers.clear();
        Enemy* thug = AddEnemy(3);
        thug->Armor().Change(c.armour);
        punch.Do(kRight, *hero, *location);
        RunOut(kRight);
        EXPECT_FLOAT_EQ(thug->Health().CurrentValue(), 1000 - c.taken);
        engine::DestroyImmediate(thug->gameObject());
    }
    // The missing level is told once, not at every punch.
    EXPECT_NE(LineOf("WEAPONS level 7"), -1);
    // The second search starts just after the first hit, so -1 means that the message appears only
    // once.
    EXPECT_EQ(LineOf("WEAPONS level 7", LineOf("WEAPONS level 7") + 1), -1);
}

TEST_F(PunchAttackTest, OnlyBlowsWithinFightAndDamageDistanceLand) {
    FixRoll(10);
    hero->SetDropPunchCount(5);
    // The free distances are 1.5, 2.5 and 3.5. All three lie within the reach of 6, but a blow
    // lands only up to 1.5 + 0.2 = 1.7, so only the first is hurt.
    Enemy* close = AddEnemy(3, 0);
    Enemy* midway = AddEnemy(4, 1);
    Enemy* away = AddEnemy(5, 2);
    punch.Do(kRight, *hero, *location);  // in place at the nearest
    ASSERT_EQ(punch.State(), AttackState::Attack);
    RunOut(kRight);
    EXPECT_FLOAT_EQ(close->Health().CurrentValue(), 990);
    EXPECT_FLOAT_EQ(midway->Health().CurrentValue(), 1000);
    EXPECT_FLOAT_EQ(away->Health().CurrentValue(), 1000);
    // One punch takes one off the count, from 5 to 4.
    EXPECT_EQ(hero->DropPunchCount(), 4);
}

TEST_F(PunchAttackTest, EachPunchCountsOneComboHitWhateverItLandsOnButNoneInGodMode) {
    // The counter counts only while the fight's HUD is up.
    auto* manager = Orvik::UI::UIManager::Instance();
    ASSERT_NE(manager, nullptr);
    // The bare index expression is there for its side effect: it makes sure that an entry for the
    // HUD exists before the manager is sent to it.
    manager->compositions[Orvik::UI::Composition::GAME_HUD_MAIN];
    manager->GoToComposition(Orvik::UI::Composition::GAME_HUD_MAIN);
    // Gives the change of composition a second to finish; the assertion below confirms that it
    // did.
    Step(60);
    ASSERT_EQ(manager->CurrentComposition(), Orvik::UI::Composition::GAME_HUD_MAIN);
    AbilityComboCounter counter;
    // The hero only holds the address of this local counter, so the pointer has to be cleared
    // again before the test returns.
    hero->abilityComboCounter = &counter;
    FixRoll(10);
    Enemy* thug = AddEnemy(3, 0);
    // Its free distance is 1.7, the most that fight and damage distance together allow, so it
    // stands beside the first enemy as a second target.
    AddEnemy(3.2f, 1);
    punch.Do(kRight, *hero, *location);
    RunOut(kRight);
    EXPECT_EQ(counter.CurrentHitsCount(), 1) << "two targets, one punch";
    // Called directly, without Do: nobody stands on the left, so the count rises for the blow
    // itself.
    punch.DoDamage(kLeft, *hero, *location);
    EXPECT_EQ(counter.CurrentHitsCount(), 2) << "a blow on nobody still counts";
    punch.DoDamage(thug, location.get(), false);
    EXPECT_EQ(counter.CurrentHitsCount(), 3);
    hero->SetIsGod(true);
    // Both forms of DoDamage are tried in god mode, and neither may move the count from 3.
    punch.DoDamage(thug, location.get(), true);
    punch.DoDamage(kRight, *hero, *location);
    EXPECT_EQ(counter.CurrentHitsCount(), 3);
    hero->abilityComboCounter = nullptr;
}

TEST_F(PunchAttackTest, KillingTheLastEnemyOfAWaveFocusesAndMarksItMetWithoutAShake) {
    FixRoll(50);
    auto* runtime = MakeObject("runtime")->AddComponent<StillRuntime>();
    runtime->inputEnabled = true;
    struct Case {
        const char* name;
        int left;
        float health;
        bool shake;
        bool focus;
    };
    // The blow takes 50, so 40 health is a kill and 400 is not. The middle row gets neither shake
    // nor focus: being the last enemy is enough to hold back the shake, but the focus also needs
    // the kill.
    const Case cases[] = {
        {"last, killed", 1, 40, false, true},
        {"last, hurt", 1, 400, false, false},
        {"not last, killed", 3, 40, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        runtime->CurrentEnemies = c.left;
        Eye* eye = Eye::Instance();
        // A fresh shake replaces the old one, so that one still playing from an earlier case
        // cannot be mistaken for this one's.
        eye->shake0 = Shake();
        eye->shake0._forceShake = true;  // past the shared throttle
        eye->shake0._shakeDuration = 1;
        // Ten seconds outlast the 200 frames RunOut may take, so a focus that started is still
        // playing when it is checked.
        eye->FocusSettings().SetDuration(10);
        world->_verticalDomains.front()->_layers.clear();
        Enemy* thug = AddEnemy(3, 0, c.health);
        auto* body = thug->gameObject()->AddComponent<::Ragdoll>();
        ::Ragdoll::Bone head;
        head._key = BoneType::Head;
        head._transform = MakeObject("head", thug->transform())->transform();
        body->_bones.push_back(head);
        thug->_ragdoll = body;
        // Set again for each case, because the case with the focus turns it to 0, which stands for
        // met.
        engine::Prefs::SetInt("IS_FIRST_MEETING_Fighter", 1);
        punch.Do(kRight, *hero, *location);
        RunOut(kRight);
        EXPECT_EQ(eye->shake0.IsPlaying(), c.shake);
        Eye::FocusTweener* focus = eye->CurrentFocusTweener();
        EXPECT_EQ(focus && focus->IsPlaying(), c.focus);
        // The default of -1 matches neither expected value, so a missing key fails as well.
        EXPECT_EQ(engine::Prefs::GetInt("IS_FIRST_MEETING_Fighter", -1), c.focus ? 0 : 1);
        // The long focus would still be playing in the next case, where none is expected.
        if (focus) focus->Kill();
        engine::DestroyImmediate(thug->gameObject());
    }
}

TEST_F(PunchAttackTest, TheHitEffectPlaysAtTheHandFurtherTowardsThePunchWithItsOffsetMirrored) {
    UseEffect(FXType::Punch0);
    FXAttack set;
    set.containers = {Entry(FXType::Punch0, BoneType::RightHand, {0.3f, 0.2f, 0.1f})};
    // The punch keeps only the address of the set, so the set has to stay alive while PlayFX is
    // used.
    punch.fXPunchAttack = &set;
    auto* body = hero->gameObject()->AddComponent<::Ragdoll>();
    hero->_ragdoll = body;
    auto hand = [&](BoneType key, float x) {
        ::Ragdoll::Bone bone;
        bone._key = key;
        bone._transform = MakeObject("hand", hero->transform())->transform();
        bone._transform->SetPosition({x, 1, 0});
        body->_bones.push_back(bone);
    };
    auto played = [&](engine::Vector3 direction) {
        punch.PlayFX(*hero, direction);
        FXItem* item = engine::FindObjectOfType<FXItem>();
        // If no effect is found, the far-off position makes the comparison fail instead of a null
        // pointer being followed.
        engine::Vector3 at = item ? item->transform()->position() : engine::Vector3{-99, -99, -99};
        // Given back before the next call, so that the search does not find the effect of an
        // earlier punch.
        if (item) FXPool::Instance()->Push(item);
        return at;
    };
    // No hands: the hero's origin plus the offset, x mirrored by the direction.
    EXPECT_EQ(played({-1, 0, 0}), (engine::Vector3{-0.3f, 0.2f, 0.1f}));
    hand(BoneType::LeftHand, 0.5f);
    hand(BoneType::RightHand, -0.5f);  // crossed: the right hand is the one further left
    // The right hand at (-0.5, 1, 0) plus the mirrored offset (-0.3, 0.2, 0.1) gives this point.
    EXPECT_EQ(played({-1, 0, 0}), (engine::Vector3{-0.8f, 1.2f, 0.1f}));
    // To the right the left hand at 0.5 is further ahead and is used, although the entry names the
    // right hand: 0.5 + 0.3 = 0.8.
    EXPECT_EQ(played({1, 0, 0}), (engine::Vector3{0.8f, 1.2f, 0.1f}));
}

TEST_F(PunchAttackTest, OfACombosAttacksOnTheSameHandOnlyTheFirstShowsALastingSwing) {
    UseEffect(FXType::FireSwing);
    FXAttack swing;
    swing.containers = {Entry(FXType::FireSwing, BoneType::LeftHand)};
    // The selected ability has to be in this list for its swing to last, so the two are set to the
    // same one.
    Orvik::Data::DB::Instance()->abilities()->abilitiesWithConstantSwings = {AbilityData::ItemID::DOT_FIRE};
    Inventory::Instance()->selectedAbility.SetValue(AbilityData::ItemID::DOT_FIRE);
    // Owns the three attacks; the hero's list is only given their addresses.
    std::vector<std::unique_ptr<PunchAttack>> combo;
    hero->_attacks.clear();
    for (int i = 0; i < 3; ++i) {
        combo.push_back(std::make_unique<PunchAttack>());
        combo.back()->fXSwingAttack = &swing;
        combo.back()->SetCharacter(hero);
        hero->_attacks.emplace_back(combo.back().get());
    }
    hero->ActivateSwings();
    EXPECT_NE(combo[0]->swingFX, nullptr);
    EXPECT_EQ(combo[1]->swingFX, nullptr);
    EXPECT_EQ(combo[2]->swingFX, nullptr);
    // The effect on the left hand takes the first slot and the second stays free. The other two
    // attacks use the same hand and so find it taken.
    EXPECT_EQ(hero->swingsFilled, (Vector2Int{1, 0}));

    // Put away, both slots are free again; shown again within the second, the new effect stays
    // when the old one goes back.
    FXItem* old = combo[0]->swingFX.get();
    combo[0]->DeactivateSwings();
    // The slots are free at once, while the old effect itself goes back to the pool only later.
    EXPECT_EQ(hero->swingsFilled, (Vector2Int{0, 0}));
    combo[0]->ActivateSwings();
    combo[1]->ActivateSwings();
    EXPECT_EQ(combo[1]->swingFX, nullptr);
    FXItem* shown = combo[0]->swingFX.get();
    ASSERT_NE(shown, nullptr);
    EXPECT_NE(shown, old);
    // 70 frames are a little over a second, past the moment at which the old effect goes back. Its
    // return must not clear the newer one from swingFX.
    Step(70);
    EXPECT_FALSE(old->gameObject()->activeSelf());  // back in the pool
    EXPECT_EQ(combo[0]->swingFX.get(), shown);
    EXPECT_TRUE(shown->gameObject()->activeSelf());

    // Trails on while a punch runs, off while idle; taken away at once for a new ability.
    combo[0]->Process(kRight, *hero, *location);
    EXPECT_TRUE(shown->trails.at(0)->emitting);
    combo[0]->OnIdle();
    EXPECT_FALSE(shown->trails.at(0)->emitting);
    combo[0]->DisableSwings();
    EXPECT_EQ(combo[0]->swingFX, nullptr);
    // No Step in between: unlike DeactivateSwings, this hands the effect back straight away.
    EXPECT_FALSE(shown->gameObject()->activeSelf());
}

TEST_F(PunchAttackTest, ATapAtAThugFourUnitsAwayDashesAndHitsIt) {
    // The sum is the free distance of 4 plus the hero's radius of 1 and the enemy's of 0.5.
    Enemy* thug = AddEnemy(4 + 1 + 0.5f, 0, 100);
    ASSERT_NE(hero->Current(), nullptr);
    // Goes through the hero instead of the fixture's punch, so his current attack is chosen by
    // himself and driven by the frames alone.
    hero->DoAction(kRight);
    Step();
    ASSERT_TRUE(hero->Current()->InProcess());
    EXPECT_EQ(hero->Current()->State(), AttackState::AttackDash);
    // Any loss of health will do, because the roll is not pinned here.
    EXPECT_TRUE(StepUntil([&] { return thug->Health().CurrentValue() < 100; }, 120));
    EXPECT_GT(hero->Position().x, 2.5f);
}

// The shipped data.
TEST_F(GameFixture, PunchAttackDataLoadsAndEveryComboStepRollsItsOwnRow) {
    // The iterator does not go down into folders, so the effects kept below attacks are not loaded
    // as punches.
    for (const auto& entry : std::filesystem::directory_iterator(root / "attacks")) {
        // The hero's throw is the one attack here that is not a punch.
        if (entry.path().extension() != ".json" || entry.path().stem() == "toss") continue;
        const std::string path = "attacks/" + entry.path().stem().string();
        SCOPED_TRACE(path);
        auto* attack = engine::Assets::Load<PunchAttack>(path);
        ASSERT_NE(attack, nullptr);
        EXPECT_NE(attack->fXPunchAttackTemplate, nullptr);
        EXPECT_NE(attack->fXSwingAttack, nullptr);
        EXPECT_GE(attack->_dashDistance, 3.0f);  // beyond the hero's fight distance
    }
    auto* hero = engine::Assets::Load<engine::GameObject>("templates/hero")->GetComponent<Character>();
    for (const char* table : {"tables/damage/none", "tables/damage/weapon", "tables/damage/berserk"}) {
        SCOPED_TRACE(table);
        auto* damage = engine::Assets::Load<Orvik::Data::TableDamage>(table);
        ASSERT_FALSE(damage->combos.empty());
        for (const auto& combo : damage->combos) {
            ASSERT_FALSE(combo.empty());
            // Checked before the loop below, which uses the step number as an index into the
            // hero's attacks.
            ASSERT_LE(combo.size(), hero->_availableAttacks.size());
            for (size_t i = 0; i < combo.size(); ++i)
                EXPECT_EQ(combo[i]->attackID, hero->_availableAttacks[i]);
        }
    }
}

TEST_F(GameFixture, PunchAttackDataWithoutADamageRowOrADefaultEffectIsRefusedNamingIt) {
    // The only container belongs to one ability, so there is no entry for NONE to fall back on.
    // The error has to name both the file and NONE.
    Write("attacks/fx/bare.json", R"({"type": "FXAttack", "containers": [
        {"abilityID": "DOT_FIRE", "fXType": "Punch0"}]})");
    try {
        engine::Assets::Load<FXAttack>("attacks/fx/bare");
        // Reached only if the load does not throw; it records a failure and the test goes on to
        // its second half.
        ADD_FAILURE() << "loaded";
    } catch (const std::exception& e) {
        EXPECT_NE(std::string(e.what()).find("attacks/fx/bare"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("NONE"), std::string::npos) << e.what();
    }
    // The attack asks for PUNCH_4 while the table written next has a row for PUNCH_0 alone, so
    // loading the table has to fail and name both the attack and the missing row.
    Write("attacks/odd.json", R"({"type": "PunchAttack", "attackID": "PUNCH_4"})");
    Write("tables/damage/short.json", R"({"type": "TableDamage",
        "items": [{"itemId": "PUNCH_0", "damage": [1, 2]}], "combos": [["@attacks/odd"]]})");
    try {
        engine::Assets::Load<Orvik::Data::TableDamage>("tables/damage/short");
        ADD_FAILURE() << "loaded";
    } catch (const std::exception& e) {
        EXPECT_NE(std::string(e.what()).find("attacks/odd"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("PUNCH_4"), std::string::npos) << e.what();
    }
}

}  // namespace
