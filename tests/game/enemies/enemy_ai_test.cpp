/*
 * Drives an enemy's AI by hand, one call at a time, and reads targets and positions right
 * afterwards instead of letting frames run. The cases cover choosing a target from the queue,
 * deciding when a walk has arrived, waiting at a border between spans, and spreading out queue
 * members that stand too close. MoveToTarget answers true while the enemy has not arrived, even
 * when it stands still to wait, so the tests check the position beside the answer.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/scene_manager.h"
#include "game/data/enemy_spot_jump_settings.h"
#include "game/enemies/ai.h"
#include "tests/game/enemies/enemy_fixture.h"

namespace {

using Orvik::RuntimeFlow::AI;
using Orvik::RuntimeFlow::Character;

class EnemyAiTest : public EnemyFixture {
protected:
    void LoadMenu() {
        engine::SceneManager::LoadScene("Menu");
        Step();
    }
};

TEST_F(EnemyAiTest, TheSecondOfAQueueFollowsTheFirstLivingOneAheadElseTheHero) {
    MakeStreet({{-100, 0}});
    Character* hero = MakeHero(0);
    Enemy* first = MakeEnemy(4);
    Enemy* second = MakeEnemy(8);
    AI* behind = second->AI();

    EXPECT_EQ(behind->FindTarget(), first);
    EXPECT_EQ(first->AI()->FindTarget(), hero);
    first->Kill();
    EXPECT_EQ(behind->FindTarget(), hero) << "a dead member ahead is skipped";

    behind->SetTarget(hero);
    behind->RefindTarget();
    EXPECT_EQ(behind->Target(), hero) << "the hero stays the target";
    behind->SetTarget(first);
    // Attack is set by hand so that the fall back to FindTarget shows: the dead target is dropped
    // and the state with it.
    behind->_state = AI::State::Attack;
    behind->RefindTarget();
    EXPECT_EQ(behind->Target(), nullptr);
    EXPECT_EQ(behind->AIState(), AI::State::FindTarget);

    behind->isFlying = true;
    EXPECT_EQ(behind->FindTarget(), nullptr) << "no target while jumping";
}

TEST_F(EnemyAiTest, AnEnemyExactlyAtItsApproachDistanceAndOffsetHasArrived) {
    Enemy* target = MakeEnemy(0);
    Enemy* walker = MakeEnemy(5);  // 5 apart less both radii: 3 = approach 2 + offset 1
    walker->AI()->SetTarget(target);
    EXPECT_FALSE(walker->AI()->MoveToTarget(1));
    EXPECT_FLOAT_EQ(walker->Position().x, 5);
    // With offset 0.5 the limit is 2.5, and the gap of 3 is still above it.
    EXPECT_TRUE(walker->AI()->MoveToTarget(0.5f));
}

TEST_F(EnemyAiTest, AtASpanBorderTheFrontEnemyWaitsWhileAnotherQueueOfItsSpanHasMembers) {
    LoadMenu();
    MakeStreet({{-100, 0}, {10, 0}});
    Character* hero = MakeHero(0);
    Enemy* other = MakeEnemy(15, 100, 1);
    Enemy* walker = MakeEnemy(11.5f);
    walker->Speed().Change(1);
    AI* ai = walker->AI();
    ai->SetTarget(hero);
    EnemySpotJumpSettings* settings = ai->enemySpotJumpSettings.get();
    ASSERT_NE(settings, nullptr);
    const float saved = settings->enemyDistForWaitAtBorder;

    settings->enemyDistForWaitAtBorder = 1.5f;  // the probe lands on the span's left bound: no span
    EXPECT_TRUE(ai->MoveToTarget(0));
    const float x = walker->Position().x;
    EXPECT_LT(x, 11.5f) << "with no span under the probe it walks in its own";

    settings->enemyDistForWaitAtBorder = 3;
    // The probe now falls near 8.5, left of the border at 10, so the members of lane 1 count; true
    // here means not arrived, not moved.
    EXPECT_TRUE(ai->MoveToTarget(0));
    EXPECT_FLOAT_EQ(walker->Position().x, x) << "waits while lane 1 of its span is taken";

    other->RemoveFromCharacterLayer();
    EXPECT_TRUE(ai->MoveToTarget(0));
    EXPECT_LT(walker->Position().x, x) << "walks on once that queue is empty";
    settings->enemyDistForWaitAtBorder = saved;
}

TEST_F(EnemyAiTest, SpacingWithLerpZeroSnapsAtOnceAndSplitsTheCorrectionEightyTwenty) {
    Enemy* front = MakeEnemy(0);
    Enemy* back = MakeEnemy(1);
    auto layer = std::make_shared<Character::Layer>();
    layer->direction = 1;
    layer->enemies = {front, back};
    // No street exists, so the queue is built by hand; direction 1 puts the back enemy on the
    // larger x.
    back->_activeLayer = layer;
    back->AI()->SetTarget(front);

    back->AI()->UpdatePosition(0);
    // Wanted x: 0 + approach 2 + both radii 1 = 4, a correction of 3.
    EXPECT_FLOAT_EQ(back->Position().x, 1 + 0.8f * 3);
    // The front one takes the other fifth backwards, so the pair ends at 3.4 and -0.6, exactly 4
    // apart.
    EXPECT_FLOAT_EQ(front->Position().x, -0.2f * 3);

    back->transform()->SetPosition({10, 0, 1});
    back->AI()->UpdatePosition(0);
    EXPECT_FLOAT_EQ(back->Position().x, 10) << "far enough: nobody moves";
}

TEST_F(EnemyAiTest, ReturnToBoundsPlacesTheEnemyAtTheDistanceFromTheAnchorKeepingHeightAndDepth) {
    Enemy* enemy = MakeEnemy(30);
    enemy->transform()->SetPosition({30, 2, 1});
    // x becomes 5 - 1 × 4 = 1, while the anchor's own height and depth of 0 are ignored.
    enemy->AI()->ReturnToBounds({5, 0, 0}, -1, 4);
    EXPECT_EQ(enemy->Position(), engine::Vector3(1, 2, 1));
}

}  // namespace
