/*
 * Checks how enemies that leave the view are held near the hero, and how the queue of a layer is
 * kept in order. Each side of the hero has its own layer, but the list of held enemies is static
 * and shared by the layers. PullupEnemies adds to that list, moves enemies that fell too far
 * behind and reports whether one is in view; the last test runs it through the hero's own frame.
 */
#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "game/combat/character.h"
#include "game/flow/eye.h"
#include "tests/game/enemies/enemy_fixture.h"

namespace {

using Orvik::RuntimeFlow::AI;
using Orvik::RuntimeFlow::Character;

// A camera 11 units in front of the walking line sees about 3.6 units to each side of x 0.
class CharacterLayerTest : public EnemyFixture {
protected:
    CharacterLayerTest() {
        camera = MakeObject("Camera")->AddComponent<engine::Camera>();
        camera->transform()->SetPosition({0, 1, -10});
        MakeStreet({{-100, 0}});
        hero = MakeHero(0);
    }
    // The list belongs to the class and outlives a test, so it is emptied here; otherwise the next
    // test would find entries for enemies of this one.
    void TearDown() override { Character::Layer::_containers.clear(); }

    engine::Camera* camera = nullptr;
    Character* hero = nullptr;
};

TEST_F(CharacterLayerTest, AnEnemyOffScreenIsHeldAtMostFourBeyondWhereItLeftTheView) {
    Enemy* inView = MakeEnemy(2);
    Enemy* away = MakeEnemy(10);
    Character::Layer* layer = away->EnemyLayer();
    ASSERT_EQ(layer, inView->EnemyLayer());

    EXPECT_TRUE(layer->PullupEnemies(camera, hero->transform()));
    ASSERT_EQ(Character::Layer::_containers.size(), 1u);
    // The enemy stood 10 from the hero when it was taken in, and 4 are added, which makes 14.
    EXPECT_FLOAT_EQ(Character::Layer::_containers[0].distance, 14);
    EXPECT_FLOAT_EQ(away->Position().x, 10) << "within its distance: left where it is";

    // The hero's step to -8 puts the enemy at 10 a distance of 18 away. That is over 14, so it is
    // pulled to -8 + 14 = 6. The other enemy goes to 30, out of view, so the answer turns to
    // false.
    hero->transform()->SetPosition({-8, 0, 1});
    inView->transform()->SetPosition({30, 0, 1});
    EXPECT_FALSE(layer->PullupEnemies(camera, hero->transform()));
    EXPECT_FLOAT_EQ(away->Position().x, 6) << "14 to the right of the hero's new x";

    // An enemy in the Wait state is dropped from the held list on the next pull.
    away->AI()->_state = AI::State::Wait;
    layer->PullupEnemies(camera, hero->transform());
    EXPECT_EQ(Character::Layer::_containers.size(), 1u) << "the waiting one left, the other was taken in";
    EXPECT_EQ(Character::Layer::_containers[0].enemy.get(), inView);
}

TEST_F(CharacterLayerTest, AddingDropsDestroyedEntriesAndRemovingAStrangerOnlySorts) {
    Enemy* far = MakeEnemy(8);
    Enemy* gone = MakeEnemy(6);
    Character::Layer* layer = far->EnemyLayer();
    // Destroyed at once, without being taken out of the queue first. The next enemy to join is
    // what clears the dead entry away.
    engine::DestroyImmediate(gone->gameObject());
    Enemy* near = MakeEnemy(3);
    EXPECT_EQ(QueueXs(far), (std::vector<float>{3, 8}));

    Enemy* stranger = MakeEnemy(-4);
    // Moving it from 8 to 1 makes the queue's order stale. The stranger stands on the other side
    // and is not in this queue, so the call takes nothing out but still sorts: 1 before 3.
    far->transform()->SetPosition({1, 0, 1});
    layer->RemuveAndSort(stranger);
    EXPECT_EQ(QueueXs(near), (std::vector<float>{1, 3}));
}

// The driver pulls through the camera rig's camera, one layer after another.
TEST_F(CharacterLayerTest, EachFrameTheHeroPullsEveryLayerAndReportsWhetherAnyEnemyIsInView) {
    hero->gameObject()->SetActive(true);
    // The rig the hero made holds the fixture's camera where it stands.
    Eye* eye = Eye::Instance();
    eye->Track(nullptr);
    camera->transform()->SetParent(eye->transform());
    Enemy* inView = MakeEnemy(2);
    Enemy* right = MakeEnemy(10);
    Enemy* left = MakeEnemy(-10);
    ASSERT_EQ(hero->Layers().size(), 2u);
    ASSERT_EQ(hero->Layers()[0].get(), inView->EnemyLayer()) << "the layer in view is pulled first";

    Step();
    EXPECT_TRUE(hero->enemiesInView);
    // The right layer already answers true. Joining the answers with a short-circuiting "or" would
    // stop there and leave one entry in the list.
    ASSERT_EQ(Character::Layer::_containers.size(), 2u)
        << "the left layer was pulled after the right said yes";
    EXPECT_EQ(Character::Layer::_containers[0].enemy.get(), right);
    EXPECT_EQ(Character::Layer::_containers[1].enemy.get(), left);

    inView->transform()->SetPosition({30, 0, 1});
    Step();
    EXPECT_FALSE(hero->enemiesInView);
}

}  // namespace
