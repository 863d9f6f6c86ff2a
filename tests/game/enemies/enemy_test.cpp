/*
 * Tests an enemy's own rules from set-up to death: damage and immunity, starting health, the
 * counts and widgets its death touches, its bar, its stun marker, its clock, its distance queries
 * and the queue it joins. Apart from the queue and template tests, each loads the Menu scene first
 * to have the game running, then acts on an enemy and reads health, log, counters or saved values.
 * The last test leaves the level aside and checks that a broken enemy template is refused when it
 * is first used.
 */
#include "game/enemies/enemy.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/prefs/prefs.h"
#include "game/abilities/ability_finisher_stun_stacks_marker.h"
#include "game/combat/affector.h"
#include "game/combat/fx_item.h"
#include "game/combat/fx_pool.h"
#include "game/core/runtime.h"
#include "game/core/utility/pool.h"
#include "game/core/utility/time_manager.h"
#include "game/data/table_enemies.h"
#include "game/save/inventory.h"
#include "game/ui/health_bar.h"
#include "game/ui/hp_overlay.h"
#include "game/ui/ui_manager.h"
#include "game/ui/widget_wave.h"
#include "tests/game/enemies/enemy_fixture.h"

namespace {

using Orvik::Data::BoosterData;
using Orvik::Data::EnemiesData;
using Orvik::RuntimeFlow::Affector;
using Orvik::RuntimeFlow::AttackType;
using Orvik::RuntimeFlow::IAttacker;

class Fist : public engine::Behaviour, public IAttacker {
public:
    engine::Transform* transform() const override { return Behaviour::transform(); }
};
// Differs from Fist by type alone, so a different outcome can only come from the match on the
// exact class.
class BigFist : public Fist {};
class Chill : public Affector {};
class DeepChill : public Chill {};

class EnemyTest : public EnemyFixture {
protected:
    EnemyTest() {
        // Registered by name, since the immunity lists hold names; the subclasses also state their
        // bases.
        engine::Types::Register<Fist>("Fist");
        engine::Types::Register<BigFist, Fist>("BigFist");
        engine::Types::Register<Chill, Affector>("Chill");
        engine::Types::Register<DeepChill, Chill, Affector>("DeepChill");
    }

    Runtime* LoadMenu() {
        // The first fight's tutorial would slow the game while the level's own fighters wind up.
        Inventory::Instance()->ftueStages.Value().firstTutorial = true;
        Inventory::Instance()->ftueStages.Save();
        engine::SceneManager::LoadScene("Menu");
        Step();
        return Runtime::Instance();
    }
    // Must come before MakeEnemy, because the booster cuts the health an enemy starts with.
    static void SetBoosterLevel(int level) {
        Inventory::Instance()->boosterStatus.Value().GetItem(BoosterData::ItemID::DAMAGE_ENEMIES)->level =
            level;
    }
};

TEST_F(EnemyTest, DamageIsCutToTheHealthLeftAndGodsFlinchButNeverLose) {
    LoadMenu();
    struct Case {
        const char* name;
        bool god;
        std::vector<float> hits;
        float health;
        std::vector<float> taken;  // what the AI is told
        int events;
        bool dead;
    };
    // The god row takes 30 in full and 100 cut to 50, since 50 is all the health it has; the AI
    // hears of both, yet the health stays and no event is sent. 1e-45f rounds to the smallest
    // positive float and counts as no hit at all.
    const Case cases[] = {
        {"above the health", false, {80}, 0, {50}, 1, true},
        {"second lethal hit", false, {60, 60}, 0, {50}, 1, true},
        {"about zero", false, {1e-45f}, 50, {}, 0, false},
        {"god", true, {30, 100}, 50, {30, 50}, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Enemy* enemy = MakeEnemy(0, 50);
        enemy->IsGod = c.god;
        int events = 0;
        auto sub = enemy->OnDamage.Subscribe([&] { ++events; });
        for (float hit : c.hits) enemy->AddDamage(hit, nullptr, AttackType::NORMAL, true, false);
        EXPECT_FLOAT_EQ(enemy->Health().CurrentValue(), c.health);
        // In the row with two lethal hits the second adds no entry: the enemy is dead by then.
        EXPECT_EQ(ai->damages, c.taken);
        EXPECT_EQ(events, c.events);
        EXPECT_EQ(enemy->IsDead(), c.dead);
        EXPECT_EQ(ai->deaths, c.dead ? 1 : 0);
    }
}

TEST_F(EnemyTest, AnImmuneClassIsRefusedWithALogLineButItsSubclassIsNot) {
    LoadMenu();
    Enemy* enemy = MakeEnemy(0, 50, 0, "Ninja");
    ai->invulnerabilityTypes = {"Fist", "Chill"};
    Fist* fist = MakeObject("fist")->AddComponent<Fist>();
    BigFist* big = MakeObject("big")->AddComponent<BigFist>();

    // Refused outright: the health stays at 50, so the next hit shows 50 - 10 = 40.
    enemy->AddDamage(10, fist, AttackType::NORMAL, false, false);
    EXPECT_FLOAT_EQ(enemy->Health().CurrentValue(), 50);
    EXPECT_TRUE(engine::Log::Contains("Enemy - Ninja in state - FindTarget is invulnerable for Fist"));
    enemy->AddDamage(10, big, AttackType::NORMAL, false, false);
    EXPECT_FLOAT_EQ(enemy->Health().CurrentValue(), 40);

    // An inactive parent keeps the templates from running as live affectors.
    engine::GameObject* templates = MakeObject("templates");
    templates->SetActive(false);
    auto* chill = MakeObject("chill", templates->transform())->AddComponent<Chill>();
    auto* deep = MakeObject("deep", templates->transform())->AddComponent<DeepChill>();
    EXPECT_EQ(enemy->AddAffector<Chill>(chill), nullptr);
    EXPECT_NE(enemy->AddAffector<DeepChill>(deep), nullptr);
}

TEST_F(EnemyTest, TheEnemiesDamageBoosterCutsStartingHealthButAlwaysLeavesOnePoint) {
    LoadMenu();
    SetBoosterLevel(1);
    EXPECT_FLOAT_EQ(MakeEnemy(0, 200)->Health().CurrentValue(), 140) << "30 % off";

    // Level 2 is 100 % in the fixture's table, which would leave 0; the floor of 1 holds it.
    SetBoosterLevel(2);
    Enemy* enemy = MakeEnemy(0, 200);
    EXPECT_FLOAT_EQ(enemy->Health().CurrentValue(), 1) << "alive, so a later hit can end it";
    enemy->AddDamage(5, nullptr, AttackType::NORMAL, false, false);
    EXPECT_TRUE(enemy->IsDead());
}

TEST_F(EnemyTest, DeathCountsOnceLeavesTheQueueAndTheLastEnemyFillsTheWaveWidget) {
    Runtime* runtime = LoadMenu();
    MakeStreet({{-100, 0}});
    MakeHero(0);
    auto* widget = MakeObject("waves")->AddComponent<Orvik::UI::WidgetWave>();
    Orvik::UI::UIManager::Instance()->screens.push_back(widget);
    int passed = 0;
    auto sub = Orvik::UI::WidgetWave::OnWavePassed.Subscribe([&] { ++passed; });
    Enemy* first = MakeEnemy(3, 10);
    Enemy* second = MakeEnemy(6, 10);
    // Set by hand to the two enemies made here, so that the second death brings it to zero and
    // passes the wave.
    runtime->CurrentEnemies = 2;
    const int atWave = runtime->KilledEnemiesAtWave(), atLevel = runtime->KilledEnemiesAtLevel();
    int deadEvents = 0;
    auto dead = first->OnDead.Subscribe([&] { ++deadEvents; });

    first->AddDamage(10, nullptr, AttackType::NORMAL, false, false);
    // A hit on the dead: it must not count a second kill or raise OnDead again.
    first->AddDamage(10, nullptr, AttackType::NORMAL, false, false);
    EXPECT_EQ(deadEvents, 1);
    EXPECT_TRUE(first->Ragdoll()->ActiveRagdoll());
    EXPECT_EQ(QueueXs(second), std::vector<float>{6}) << "off the member list";
    EXPECT_TRUE(first->IsAllowAttack()) << "the flags stay";
    EXPECT_EQ(runtime->CurrentEnemies, 1);
    EXPECT_EQ(runtime->KilledEnemiesAtWave(), atWave + 1);
    EXPECT_EQ(runtime->KilledEnemiesAtLevel(), atLevel + 1);
    // One enemy is left, which already counts as the last in the wave, yet the widget waits for
    // its death.
    EXPECT_TRUE(Enemy::IsLastInWave());
    EXPECT_EQ(passed, 0);

    second->AddDamage(10, nullptr, AttackType::NORMAL, false, false);
    EXPECT_EQ(runtime->CurrentEnemies, 0);
    EXPECT_EQ(passed, 1);
}

TEST_F(EnemyTest, OnABonusLevelTheKilledEnemyIsDeactivatedAtOnceAndAutodestroyRemovesItAfterFiveSeconds) {
    LoadMenu();
    location->isBonus = true;
    Enemy* enemy = MakeEnemy(0, 10);
    // Entered in the level's list by hand so that its removal can be seen.
    location->Enemies().push_back(enemy);
    engine::Ref<Enemy> ref = enemy;
    // The last argument asks for autodestroy; the other tests here pass false.
    enemy->AddDamage(10, nullptr, AttackType::NORMAL, false, true);
    EXPECT_FALSE(enemy->gameObject()->activeSelf());
    EXPECT_TRUE(location->Enemies().empty()) << "a disabled enemy leaves the level's list";
    // Ten frames short of five seconds the object still exists; twenty more take it ten past. The
    // reference turns empty once its object is destroyed, which is what the last check reads.
    Step(60 * 5 - 10);
    EXPECT_TRUE(ref);
    Step(20);
    EXPECT_FALSE(ref);
}

TEST_F(EnemyTest, TheBarHidesOutOfTheQueueGoesAtDeathAndLaterTrackingDoesNothing) {
    LoadMenu();
    engine::GameObject* barTemplate = MakeObject("bar");
    barTemplate->SetActive(false);
    barTemplate->AddComponent<Orvik::UI::HealthBar>();
    auto* overlay = MakeObject("overlay")->AddComponent<Orvik::UI::HPOverlay>();
    // The overlay finds the bar's template by this key, so the entry has to be there before
    // MakeEnemy sets up an enemy with a bar.
    overlay->_containers.push_back({Orvik::UI::WorldUIKey::EnemyBar, barTemplate});
    Orvik::UI::UIManager::Instance()->hpOverlay = overlay;
    MakeStreet({{-100, 0}});
    MakeHero(0);

    Enemy* enemy = MakeEnemy(4, 10);
    engine::Ref<Orvik::UI::HealthBar> bar = enemy->HealthBar();
    ASSERT_TRUE(bar);
    EXPECT_TRUE(bar->gameObject()->activeSelf());
    EXPECT_EQ(bar->Offset(), engine::Vector3(0, 2, 0));
    // Leaving the queue hides the bar and forbids attacks but destroys nothing; death is what
    // removes the bar.
    enemy->RemoveFromCharacterLayer();
    EXPECT_FALSE(bar->gameObject()->activeSelf());
    EXPECT_FALSE(enemy->IsAllowAttack());

    enemy->AddDamage(10, nullptr, AttackType::NORMAL, false, false);
    Step();
    EXPECT_FALSE(bar);
    enemy->HPBarTrack(engine::Vector3(0, 1, 0));
}

TEST_F(EnemyTest, AStunMarkerIsPushedOnceWhenTheStunEndsAndTheEnemyDies) {
    LoadMenu();
    engine::GameObject* stars = MakeObject("StunStacks");
    auto* marker = stars->AddComponent<Orvik::RuntimeFlow::AbilityFinisherStunStacksMarker>();
    engine::GameObject* star = MakeObject("star", stars->transform());
    marker->stars.push_back(star);
    // The object acts as its own template, which lets the pool take it back when it is pushed.
    stars->AddComponent<Orvik::FX::FXItem>()->SetTemplate(stars);
    Pool::Instance()->InitPoolItem(stars, 0);
    Enemy* enemy = MakeEnemy(0, 10);
    enemy->stacksMarker = marker;

    enemy->HideStunStacks();
    EXPECT_FALSE(star->activeSelf());
    EXPECT_FALSE(stars->activeSelf()) << "back in the pool";
    EXPECT_FALSE(enemy->stacksMarker) << "forgotten once pushed";
    stars->SetActive(true);  // handed out again, to another enemy
    enemy->AddDamage(10, nullptr, AttackType::NORMAL, false, false);
    EXPECT_TRUE(stars->activeSelf()) << "the death pushes nothing a second time";
}

TEST_F(EnemyTest, EnemyTimeIsTheRunsFrameTimeTimesItsOwnFactors) {
    Runtime* runtime = LoadMenu();
    Enemy* enemy = MakeEnemy(0, 10);
    TimeManager::Instance()->SetTimeScale("slow", 0.5f);
    enemy->SetSuperTimeScale(0.5f);
    Step(2);
    EXPECT_FLOAT_EQ(enemy->DeltaTime(), runtime->UnscaledDeltaTime() / 8);
    // No frame passes in between: the factor acts on the time already measured, halving an eighth
    // to a sixteenth.
    enemy->SetFactorDeltaTime(0.5f);
    EXPECT_FLOAT_EQ(enemy->DeltaTime(), runtime->UnscaledDeltaTime() / 16);
}

TEST_F(EnemyTest, FirstMeetingIsSavedPerKindAndAMissingKeyReadsAsTheFirst) {
    LoadMenu();
    Enemy* enemy = MakeEnemy(0, 10);
    // Overwrites the Fighter key from the set-up, since the saved flag is named after the kind.
    enemy->_key = EnemiesData::ItemID::Ninja;
    EXPECT_TRUE(enemy->IsFirstMeeting());
    enemy->SetIsFirstMeeting(false);
    // The fallback -1 tells a stored 0 from a missing entry.
    EXPECT_EQ(engine::Prefs::GetInt("IS_FIRST_MEETING_Ninja", -1), 0);
    EXPECT_FALSE(enemy->IsFirstMeeting());
    EXPECT_EQ(enemy->ToString(), "EnemyKey - Ninja, IsDead - False, SuperTimeScale - 1");
}

TEST_F(EnemyTest, QueriesWithoutATargetLogTheirErrorAndAnswerFarAway) {
    LoadMenu();
    Enemy* enemy = MakeEnemy(0, 10);
    // The cast picks the overload, as a bare nullptr would fit both pointer types. Each one logs
    // an error text of its own and answers 1000, so a caller sees a target far out of reach.
    EXPECT_EQ(enemy->DistanceTo(static_cast<ITarget*>(nullptr)), 1000);
    EXPECT_TRUE(engine::Log::Contains("Enamy: 573. TargetIsNull!", engine::LogLevel::Error));
    EXPECT_EQ(enemy->DistanceTo(static_cast<engine::Transform*>(nullptr)), 1000);
    EXPECT_TRUE(engine::Log::Contains("Enamy: 579. TargetIsNull!", engine::LogLevel::Error));
    EXPECT_EQ(enemy->DirectionTo(nullptr), engine::Vector3(0, 0, 0));
    EXPECT_TRUE(engine::Log::Contains("Enamy: 620. TargetIsNull!", engine::LogLevel::Error));

    Enemy* other = MakeEnemy(5, 10);
    EXPECT_FLOAT_EQ(enemy->DistanceTo(other), 3) << "centres 5 apart, less two radii of 1";
    EXPECT_FLOAT_EQ(enemy->DistanceXTo(other), 5);
    EXPECT_EQ(enemy->DirectionTo(other), engine::Vector3(1, 0, 0));
    EXPECT_EQ(other->DirectionTo(enemy), engine::Vector3(-1, 0, 0));
}

TEST_F(EnemyTest, QueuesAreKeyedBySideAndLaneNearestFirstAndNeedASpan) {
    MakeStreet({{-100, 0}, {20, 1.5f}});
    MakeHero(0);
    // Made before the nearer one, so the order 4, 8 comes from the distance and not from the
    // creation.
    Enemy* far = MakeEnemy(8);
    Enemy* near = MakeEnemy(4);
    Enemy* otherLane = MakeEnemy(5, 100, 1);
    Enemy* left = MakeEnemy(-3);
    EXPECT_EQ(QueueXs(far), (std::vector<float>{4, 8}));
    EXPECT_EQ(far->EnemyLayer(), near->EnemyLayer());
    EXPECT_NE(otherLane->EnemyLayer(), near->EnemyLayer());
    EXPECT_EQ(near->EnemyLayer()->direction, 1);
    EXPECT_EQ(left->EnemyLayer()->direction, -1);
    EXPECT_TRUE(engine::Log::Contains("Bandit: 4"));

    // 25 lies in the span that starts at 20, at height 1.5, so the enemy counts as off the ground.
    Enemy* raised = MakeEnemy(25);
    EXPECT_FLOAT_EQ(raised->Position().y, 1.5f) << "moved to its span's height";
    EXPECT_FALSE(raised->OnGround);

    Enemy* level = MakeEnemy(2);
    level->RemoveFromCharacterLayer();
    // A facing straight into depth has no x to take a side from and ends as left; the queue's side
    // still comes from the place, x 2 being right of the hero at 0.
    level->AddToCharacterLayer({0, 0, 1}, false);
    EXPECT_EQ(level->Direction(), engine::Vector3(-1, 0, 0)) << "a facing without x: left";
    EXPECT_EQ(level->EnemyLayer()->direction, 1);

    // A span does not include its left bound, so x 20 belongs to neither of the two.
    Enemy* onBorder = MakeEnemy(20);
    EXPECT_EQ(onBorder->EnemyLayer(), nullptr) << "no span on a left bound, so no queue";
    EXPECT_FALSE(onBorder->IsAllowAttack());
}

}  // namespace

namespace {

class EnemyDataTest : public GameFixture {};

// The table loads without its templates; the first use of a broken one refuses it, naming it.
TEST_F(EnemyDataTest, AnEnemyTemplateWithoutItsPartsIsRefusedNamingItWhenFirstUsed) {
    struct Case {
        const char* name;
        const char* components;
        const char* error;
    };
    // From the second row on, the other parts are present and one thing is wrong, so the error can
    // be pinned to it. In the immunity row AffectorFire passes as a known type and only Fireball
    // is refused.
    const Case cases[] = {
        {"no enemy", R"({"type": "AI"})", "the template \"Broken\" of Fighter carries no Enemy"},
        {"no body", R"({"type": "Enemy", "_animator": "#:Animator"}, {"type": "AI"}, {"type": "Animator"})",
         "the template \"Broken\" of Fighter gives its Enemy no Ragdoll"},
        {"two behaviours",
         R"({"type": "Enemy", "_ragdoll": "#:Ragdoll", "_animator": "#:Animator"}, {"type": "AI"}, {"type": "AI"},
            {"type": "Animator"}, {"type": "Ragdoll"})",
         "the template \"Broken\" of Fighter must carry exactly one AI beside its Enemy"},
        {"unknown immunity",
         R"({"type": "Enemy", "_ragdoll": "#:Ragdoll", "_animator": "#:Animator"},
            {"type": "AI", "invulnerabilityTypes": ["AffectorFire", "Fireball"]}, {"type": "Animator"},
            {"type": "Ragdoll"})",
         "invulnerabilityTypes: \"Fireball\" names no registered type"},
        {"no health",
         R"({"type": "Enemy", "_ragdoll": "#:Ragdoll", "_animator": "#:Animator", "_health": {"_value": 0}},
            {"type": "AI"}, {"type": "Animator"}, {"type": "Ragdoll"})",
         "assets/templates/test/broken4.json: Enemy _health 0: a fighter needs a finite health of at least "
         "1"},
    };
    int i = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own file names, so no asset loaded earlier is reused; the fifth has
        // number 4, as its expected message says.
        const std::string n = std::to_string(i++);
        Write(
            "templates/test/broken" + n + ".json",
            std::string(R"({"type": "GameObject", "name": "Broken", "components": [)") + c.components + "]}");
        Write("tables/test_enemies" + n + ".json",
              R"({"type": "TableEnemies", "items": [{"id": "Fighter", "Template": "@templates/test/broken)" +
                  n + "\"}]}");
        auto* table = engine::Assets::Load<Orvik::Data::TableEnemies>("tables/test_enemies" + n);
        // The table must load in spite of the broken template, as it holds a reference that is not
        // loaded yet.
        EXPECT_FALSE(table->Items()[0].Template.IsLoaded());
        try {
            // The first get() loads the template and throws; reaching the next line is the
            // failure.
            table->Items()[0].Template.get();
            ADD_FAILURE() << "loaded";
        } catch (const engine::Exception& e) {
            EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
        }
    }
}

}  // namespace
