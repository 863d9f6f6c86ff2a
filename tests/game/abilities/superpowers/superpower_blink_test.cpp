/*
 * Launches the blink ability on the hero of a booted game scene and follows it through a log of
 * the punches that enemies receive. Each handmade fighter carries an AI that appends to one list,
 * so the order of the list is the order of the hits across all fighters. Tests step frames until
 * the hero no longer has the ability, then check what was given back: god mode, input, health bar
 * and pooled clones. Enemies are placed relative to the hero or to the edges of the camera's view,
 * since both decide who is chosen.
 */
#include "game/abilities/superpowers/superpower_blink.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/core/find.h"
#include "engine/core/transform.h"
#include "engine/math/geometry.h"
#include "engine/render/camera.h"
#include "engine/render/geometry_utility.h"
#include "game/abilities/superpowers/ghost_clone.h"
#include "game/combat/ragdoll.h"
#include "game/enemies/ai.h"
#include "game/flow/eye.h"
#include "game/ui/health_bar.h"
#include "tests/game/abilities/superpowers/super_punch_fixture.h"
#include "tests/support/load_failure.h"

namespace super_punch_test {
namespace {

using Orvik::RuntimeFlow::GhostClone;
using Orvik::RuntimeFlow::SuperpowerBlink;

// Which enemy was hit, in order, and where the attacker stood.
struct Punch {
    // A raw pointer used to compare identities. It may outlive its enemy, as some tests destroy
    // fighters while their entries stay in the list.
    Enemy* enemy;
    float attackerX;
};

// Writes each hit its enemy takes into the shared list.
class PunchLog : public Orvik::RuntimeFlow::AI {
public:
    // The base reaction runs first, then the hit is noted. An attacker that is null or has no
    // transform is logged at x 0, so the hit still counts.
    void OnDamage(float damage, Orvik::RuntimeFlow::IAttacker* attacker,
                  Orvik::RuntimeFlow::AttackType type) override {
        AI::OnDamage(damage, attacker, type);
        engine::Transform* at = attacker ? attacker->transform() : nullptr;
        log->push_back({GetComponent<Orvik::RuntimeFlow::Enemy>(), at ? at->position().x : 0});
    }
    std::vector<Punch>* log = nullptr;
};

class BlinkTest : public SuperPunchFixture {
protected:
    // Boot creates the hero, so the position can only be read after it. x0 is kept because later
    // positions are meant relative to where the hero stood at the start.
    void SetUp() override {
        Boot();
        x0 = hero->transform()->position().x;
        asset = engine::Assets::Load<SuperpowerBlink>("abilities/superpowers/blink");
    }
    // A fighter of the level at x, in its side queue, that logs its hits.
    Enemy* MakeFighter(float x) {
        // Inactive until the components and the log pointer are in place. OnDamage writes through
        // that pointer without a check, so it has to be set before a first hit can arrive.
        engine::GameObject* object = MakeObject("Fighter");
        object->SetActive(false);
        object->transform()->SetPosition({x, 0, 1});
        Enemy* enemy = object->AddComponent<Enemy>();
        object->AddComponent<PunchLog>()->log = &punches;
        // Far more health than the fighter should lose, so it survives and a repeated punch would
        // show up as a further entry.
        enemy->_health.Change(10000);
        object->SetActive(true);
        enemy->Setup(location, Orvik::Data::EnemiesData::ItemID::Fighter, 0, nullptr);
        // Queued by its set-up already: joining again lists it twice, and it is still punched once.
        enemy->AddToCharacterLayer();
        location->Enemies().emplace_back(enemy);
        return enemy;
    }
    SuperpowerBlink* Running() const { return hero->HasAbility<SuperpowerBlink>(); }
    void Launch() { hero->AddAbility(asset, asset->abilityID, false, -1); }
    // Returns false when the ability is still there after the limit, 720 frames by default, so
    // callers assert on it before they look at the end state.
    bool RunOut(double seconds = 12) {
        return StepUntil([this] { return Running() == nullptr; }, static_cast<int>(seconds * 60));
    }
    // The x at which an enemy on the ground stands `signedDistance` from that edge of the view.
    float EdgeX(int plane, float signedDistance) {
        engine::Camera* camera = ::Eye::Instance()->Camera();
        const engine::Plane edge = engine::GeometryUtility::CalculateFrustumPlanes(*camera)[plane];
        const float at0 = edge.GetDistanceToPoint({0, 0, 1});
        return (signedDistance - at0) / edge.normal.x;
    }

    float x0 = 0;
    SuperpowerBlink* asset = nullptr;
    std::vector<Punch> punches;
};

TEST_F(BlinkTest, RanksGoRightThenLeftNearestFirstEachByTheCloneOnTheHerosSideOfItsEnemy) {
    // Joined out of order; the right-hand ones each in its own lane.
    Enemy* right2 = MakeFighter(x0 + 4);
    Enemy* right0 = MakeFighter(x0 + 2);
    Enemy* left0 = MakeFighter(x0 - 2);
    Enemy* right1 = MakeFighter(x0 + 3);
    Launch();
    ASSERT_NE(Running(), nullptr);
    EXPECT_TRUE(Running()->Busy);
    EXPECT_TRUE(hero->IsGod());
    EXPECT_TRUE(hero->UserInputIgnore());
    Orvik::UI::HealthBar* bar = hero->HealthBarElement();
    ASSERT_NE(bar, nullptr);
    // Stops at the first punch because the hidden bar is a state of the running ability; after the
    // removal the bar is active again.
    ASSERT_TRUE(StepUntil([this] { return !punches.empty(); }, 60 * 4));
    EXPECT_FALSE(bar->gameObject()->activeSelf()) << "the hero is away";
    ASSERT_TRUE(RunOut());
    ASSERT_EQ(punches.size(), 4u);
    // One enemy from each side per rank: the nearest right, the nearest left, then the remaining
    // right ones, as the left queue is used up. The second number is the clone's offset from its
    // enemy: for right0 at x0 + 2 the clone stands at about x0 + 1.2, for left0 at x0 - 2 at about
    // x0 - 1.2.
    const std::array<std::pair<Enemy*, float>, 4> order{
        {{right0, -0.8f}, {left0, 0.8f}, {right1, -0.8f}, {right2, -0.8f}}};
    for (size_t i = 0; i < order.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(punches[i].enemy, order[i].first);
        EXPECT_NEAR(punches[i].attackerX, order[i].first->transform()->position().x + order[i].second, 0.3f)
            << "the clone stands between its enemy and the hero";
    }
    EXPECT_FALSE(hero->IsGod()) << "at once, at the removal";
    EXPECT_FALSE(hero->UserInputIgnore());
    EXPECT_TRUE(bar->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(hero->AnimatorSpeed(), 1);
    EXPECT_TRUE(engine::FindObjectsOfType<GhostClone>().empty()) << "both clones back in the pool";
}

TEST_F(BlinkTest, AnEnemyJustBeyondASideEdgeIsChosenAndOneFartherOutIsNot) {
    // Read from the asset, so the cases stay half a unit inside and outside the limit when the
    // radius is tuned. Negative distances lie outside the view.
    const float reach = asset->affectRadius;
    struct Case {
        int plane;  // the view's left edge 0, right edge 1
        float distance;
        bool chosen;
    } cases[] = {{1, -(reach - 0.5f), true},
                 {1, -(reach + 0.5f), false},
                 {0, -(reach - 0.5f), true},
                 {0, -(reach + 0.5f), false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.plane << " " << c.distance);
        // The log is shared by all cases; an entry left from the case before would make an enemy
        // that was not chosen look punched.
        punches.clear();
        Enemy* enemy = MakeFighter(EdgeX(c.plane, c.distance));
        // In the same frame: the queues pull an enemy out of view back towards it.
        Launch();
        ASSERT_TRUE(RunOut());
        EXPECT_EQ(!punches.empty(), c.chosen);
        // Taken out of the queue before it is destroyed, and a frame passes before the next case,
        // so that the next launch finds only its own enemy.
        enemy->RemoveFromCharacterLayer();
        engine::Destroy(enemy->gameObject());
        Step();
    }
}

TEST_F(BlinkTest, WithNobodyInReachTheHeroHighFivesAVisibleCloneAndKeepsItsBar) {
    Launch();
    ASSERT_NE(Running(), nullptr);
    Orvik::UI::HealthBar* bar = hero->HealthBarElement();
    ASSERT_NE(bar, nullptr);
    bool cloneShown = false, barHidden = false, dissolved = false;
    // The flags collect what happened in any frame, since a clone shown for a moment or a bar
    // hidden and restored would leave no trace at the end.
    const bool done = StepUntil(
        [&] {
            for (GhostClone* clone : engine::FindObjectsOfType<GhostClone>())
                cloneShown |= clone->dissolve < 0.5f;
            barHidden |= !bar->gameObject()->activeSelf();
            dissolved |= hero->currentDissolve > 0;
            return Running() == nullptr;
        },
        60 * 4);
    ASSERT_TRUE(done);
    EXPECT_TRUE(cloneShown);
    EXPECT_FALSE(barHidden);
    EXPECT_FALSE(dissolved);
    EXPECT_FALSE(hero->IsGod());
    EXPECT_EQ(SuperpowerBlink::punch, 0) << "no punch thrown";
    // The high five goes on after the removal; then the clone goes back.
    ASSERT_TRUE(StepUntil([] { return engine::FindObjectsOfType<GhostClone>().empty(); }, 60 * 3));
    EXPECT_TRUE(bar->gameObject()->activeSelf());
}

TEST_F(BlinkTest, ThePunchSequenceCarriesOnIntoTheNextLaunch) {
    Enemy* first = MakeFighter(x0 + 2);
    Launch();
    ASSERT_TRUE(RunOut());
    // The counter belongs to the class, not to one launch, so it keeps its value after the ability
    // is gone. One punch was thrown, which moves it from 0 to 1.
    EXPECT_EQ(SuperpowerBlink::punch, 1);
    first->RemoveFromCharacterLayer();
    engine::Destroy(first->gameObject());
    MakeFighter(x0 + 2);
    Launch();
    // The log still holds the punch of the first launch, so a size of 2 means the first hit of
    // this one. Stopping there catches the clone with its attack number still set in the animator.
    ASSERT_TRUE(StepUntil([this] { return punches.size() == 2; }, 60 * 4));
    bool second = false;
    for (GhostClone* clone : engine::FindObjectsOfType<GhostClone>())
        second |= clone->animator && clone->animator->GetInteger("Attack") == 1;
    EXPECT_TRUE(second) << "the clone throws the punch after the last one used";
    ASSERT_TRUE(RunOut());
}

TEST_F(BlinkTest, AKilledEnemyFliesUntilTheReleaseThenDissolvesAndGoesFiveSecondsLater) {
    // Created by the level and not by MakeFighter, because the test follows a ragdoll bone and a
    // handmade fighter is given no ragdoll.
    Enemy* made = location->CreateEnemy(Orvik::Data::EnemiesData::ItemID::Fighter, {x0 + 2, 0, 1}, -1,
                                        nullptr, false, "");
    ASSERT_NE(made, nullptr);
    // Can be asked whether the enemy still exists after its destruction, which the raw pointer
    // cannot.
    engine::Ref<Enemy> enemy = made;
    // One point of health is left, so the first punch kills.
    made->_health.SetCurrentValue(1);
    engine::Transform* body = made->Ragdoll()->GetBone(BoneType::Body)->Transform();
    const float startY = body->position().y;
    Launch();
    ASSERT_TRUE(StepUntil([&] { return made->IsDead(); }, 60 * 4));
    // The peak over the whole flight, because the body may already be lower in the frame the
    // ability ends.
    float highest = startY;
    ASSERT_TRUE(StepUntil(
        [&] {
            highest = std::max(highest, body->position().y);
            return Running() == nullptr;
        },
        60 * 6));
    EXPECT_GT(highest, startY + 0.3f) << "kept in the air";
    ASSERT_TRUE(enemy);
    // Four seconds and then two more put the expected five between the two checks.
    Step(4 * 60);
    EXPECT_TRUE(enemy) << "still there 4 s after the release";
    Step(2 * 60);
    EXPECT_FALSE(enemy);
}

TEST_F(BlinkTest, TheLevelEndWaitsUntilTheRemoval) {
    MakeFighter(x0 + 2);
    Launch();
    // The wait runs on an object of its own, so its progress depends on the hero's state and not
    // on the hero's own routines.
    auto* waiter = MakeObject("waiter")->AddComponent<engine::Behaviour>();
    engine::RoutineHandle wait = waiter->StartRoutine(hero->WaitUntilCanFlyAwayNoDelay());
    Step(30);
    EXPECT_TRUE(wait.IsRunning());
    ASSERT_TRUE(RunOut());
    Step(2);
    EXPECT_FALSE(wait.IsRunning());
}

TEST_F(BlinkTest, AnAssetMissingWhatALaunchIndexesFailsToLoadNamingTheFile) {
    const std::string clone = R"("clonePrefab": "@templates/superpowers/ghost_clone")";
    const std::string effect = R"({"bone": "RightHand", "fx": "Punch0", "fxDelay": 0.1, "speed": 1})";
    // The first three bodies each leave out one required field. The last has all of them, but its
    // second effect names a bone that a clone does not have, so the message must carry the index
    // 1, counted from zero.
    struct Case {
        const char* name;
        std::string body;
        const char* names;
    } cases[] = {
        {"no_effects", clone + R"(, "randomBones": ["Body"])", "punchEffects"},
        {"no_bones", clone + R"(, "punchEffects": [)" + effect + "]", "randomBones"},
        {"no_clone", R"("randomBones": ["Body"], "punchEffects": [)" + effect + "]", "clonePrefab"},
        {"foot_punch",
         clone + R"(, "randomBones": ["Body"], "punchEffects": [)" + effect +
             R"(, {"bone": "LeftLeg", "fx": "Punch1", "fxDelay": 0.1, "speed": 1}])",
         "punchEffects[1].bone"},
    };
    for (const Case& c : cases) {
        const std::string path = std::string("abilities/superpowers/") + c.name;
        Write(path + ".json", std::string(R"({"type": "SuperpowerBlink", )") + c.body + "}");
        ExpectLoadFailure<SuperpowerBlink>(path, c.names);
    }
}

}  // namespace
}  // namespace super_punch_test
