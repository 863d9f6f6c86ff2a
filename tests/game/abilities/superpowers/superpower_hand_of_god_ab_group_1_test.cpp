/*
 * Drops the meteors of the hand of god on handmade fighters and measures when and where they land,
 * whom they hit and how bodies are thrown. Most tests launch a changed copy of the shipped asset
 * and compare against real time counted from the launch, as the ability must not slow down with
 * the game. The basic schedule is 3 s of waiting, then a fall that lasts height divided by speed.
 * Impact rules are checked by calling the damage step directly, without a launch.
 */
#include "game/abilities/superpowers/superpower_hand_of_god_ab_group_1.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/animation/animator.h"
#include "engine/assets/instantiate.h"
#include "engine/core/find.h"
#include "engine/core/time.h"
#include "game/combat/fx_item.h"
#include "game/core/utility/time_manager.h"
#include "game/flow/world.h"
#include "tests/game/abilities/superpowers/street_fighter_fixture.h"

namespace super_punch_test {
namespace {

using Orvik::RuntimeFlow::SuperpowerHandOfGod_ABGroup_1;

class HandOfGodTest : public StreetFighterFixture {
protected:
    // A copy of the shipped asset with one meteor per offset, all falling at `speed`.
    std::unique_ptr<SuperpowerHandOfGod_ABGroup_1> Meteors(std::vector<engine::Vector3> offsets,
                                                           float speed = 10) {
        // A copy, because the loaded asset is shared and changes to it would reach other users of
        // the same path.
        auto copy = engine::Instantiate(
            engine::Assets::Load<SuperpowerHandOfGod_ABGroup_1>("abilities/superpowers/hand_of_god"));
        copy->_debrisPositions = std::move(offsets);
        // Equal limits leave no room for chance, so a fall time can be computed: 10 units at speed
        // 10 take 1 s.
        copy->_debrisSpeedMin = copy->_debrisSpeedMax = speed;
        return copy;
    }
    SuperpowerHandOfGod_ABGroup_1* Running() const {
        return hero->HasAbility<SuperpowerHandOfGod_ABGroup_1>();
    }
    // The clock is read before the ability is added, so Real() includes everything the launch
    // does.
    void Launch(SuperpowerHandOfGod_ABGroup_1* asset) {
        start = engine::Time::realtimeSinceStartup();
        hero->AddAbility(asset, asset->abilityID, false, -1);
    }
    double Real() const { return engine::Time::realtimeSinceStartup() - start; }
    // The small tolerance avoids one step too many when the summed frame times end a rounding
    // error below the target.
    void StepUntilReal(double seconds) {
        while (Real() < seconds - 1e-6) Step();
    }
    // The search is anchored at position 0, which makes it a prefix test, so a name with something
    // appended still counts.
    static int Explosions() {
        int n = 0;
        for (auto* item : engine::FindObjectsOfType<Orvik::FX::FXItem>())
            n += item->gameObject()->name().rfind("MeteorExplosion", 0) == 0;
        return n;
    }

    double start = 0;
};

TEST_F(HandOfGodTest, TheHandAndTheMeteorsKeepRealTimeWhileTheEnemiesCrawlAndTheGameRunsAtHalfSpeed) {
    // Half speed separates the two clocks: whatever runs on game time would arrive after twice the
    // expected real time.
    TimeManager::Instance()->SetTimeScale("test", 0.5f);
    Step(2);
    ASSERT_FLOAT_EQ(engine::Time::timeScale(), 0.5f);
    UseIngameController();
    Fighter near = MakeFighter(1);
    auto asset = Meteors({{0, 10, 0}});
    const double gameStart = engine::Time::time();
    Launch(asset.get());
    ASSERT_NE(Running(), nullptr);
    EXPECT_TRUE(Running()->Busy);
    EXPECT_TRUE(hero->IsGod());
    EXPECT_TRUE(hero->UserInputIgnore());

    // With the animation on game time the pose would be only a quarter through here, 0.375 of 1.5
    // s.
    StepUntilReal(0.75);
    const engine::AnimatorStateInfo pose = hero->Animator()->GetCurrentAnimatorStateInfo(0);
    EXPECT_EQ(pose.name, "HandOfGod_ABGroup_1");
    EXPECT_NEAR(pose.normalizedTime, 0.5, 0.03) << "half of the 1.5 s of real time";

    StepUntilReal(2.95);
    EXPECT_TRUE(near.ai->damages.empty());
    EXPECT_NEAR(near.enemy->SuperTimeScale(), 0.35f, 1e-4);
    // The meteors appear at 3 s and fall 10 units at 10 a second of real time.
    ASSERT_TRUE(StepUntil([&] { return !near.ai->damages.empty(); }, 60 * 2));
    // 3 s of waiting plus 10 / 10 = 1 s of falling. The same span is 2 s on the game clock.
    EXPECT_NEAR(Real(), 4, 0.04);
    EXPECT_NEAR(engine::Time::time() - gameStart, 2, 0.04) << "half the game time went by";
    EXPECT_EQ(near.ai->damages.size(), 1u);

    ASSERT_TRUE(StepUntil([this] { return Running() == nullptr; }, 3));
    EXPECT_FALSE(hero->UserInputIgnore());
    EXPECT_TRUE(hero->IsGod()) << "0.2 s of real time more";
    // 15 frames are 0.25 s of real time, just past the 0.2 s for which god mode stays on.
    Step(15);
    EXPECT_FALSE(hero->IsGod());
    TimeManager::Instance()->RemoveOwner("test");
}

TEST_F(HandOfGodTest, MeteorsInTheDepthBandLandOnTheSpansOthersAtZeroAndTwoThatLandTogetherBothExplode) {
    // The raised street shortens the fall to 10 - 2 = 8 units, so meteors over it land at 3.8 s
    // and the one outside the band at 4.0 s.
    for (const auto& span : location->World()->_verticalDomains) span->height = 2;
    // Two in the band at one height land in one frame on the raised street; one 3 off in depth
    // falls on to 0.
    auto asset = Meteors({{-2, 10, 0}, {2, 10, 0}, {0, 10, 3}});
    Launch(asset.get());
    ASSERT_TRUE(StepUntil([] { return Explosions() > 0; }, 60 * 5));
    // Checked in the very frame of the first explosion, so a meteor handled a frame later than its
    // twin would give 1.
    EXPECT_EQ(Explosions(), 2);
    EXPECT_NEAR(Real(), 3.8, 0.04);
    ASSERT_TRUE(StepUntil([] { return Explosions() > 2; }, 60));
    EXPECT_NEAR(Real(), 4.0, 0.04);
    ASSERT_TRUE(StepUntil([this] { return Running() == nullptr; }, 3));
}

TEST_F(HandOfGodTest, AnImpactHitsEveryoneInReachOnceAndThrowsTheFlyingUnhurtRightwardOnlyFromTheRight) {
    // With a reach of 2 around x0, the distances 1, 0, 1.2 and 0.5 are inside and 3.5 is outside.
    Fighter left = MakeFighter(-1), under = MakeFighter(0), right = MakeFighter(1.2f),
            far = MakeFighter(3.5f);
    Fighter flying = MakeFighter(0.5f);
    flying.enemy->Ragdoll()->SetActiveRagdoll(true);  // still in its queue, limp
    auto asset = Meteors({});
    // No launch sets the hero here, so it is assigned before the damage call.
    asset->_character = hero;
    asset->DoDamage(*hero, {x0, 0, z0}, 2);
    Step(2);

    EXPECT_EQ(left.ai->damages.size(), 1u);
    EXPECT_EQ(under.ai->damages.size(), 1u);
    EXPECT_EQ(right.ai->damages.size(), 1u);
    EXPECT_TRUE(far.ai->damages.empty());
    EXPECT_TRUE(flying.ai->damages.empty()) << "already flying";
    EXPECT_EQ(flying.ai->ragdolls, 1) << "but thrown again";
    EXPECT_EQ(far.ai->ragdolls, 0);
    // The impact lies on the left one's right: right and up. Level with or left of the others: up.
    EXPECT_GT(left.Body()->velocity().x, 1);
    // The bodies have no gravity, so the upward speed is still there two frames after the throw.
    for (const Fighter* f : {&under, &right}) {
        EXPECT_NEAR(f->Body()->velocity().x, 0, 1e-3);
        EXPECT_GT(f->Body()->velocity().y, 1);
    }
    EXPECT_GT(left.Body()->velocity().y, 1);
}

TEST_F(HandOfGodTest, AMeteorThatBarelyFallsLandsAfterFiveSecondsOfRealTimeAndTheHeroIsLetGo) {
    auto asset = Meteors({{0, 10, 0}});
    // Falling at about 10 * 0.001 = 0.01 units a second, the meteor would need some 1000 s for its
    // 10 units. Only the limit of 5 s can end the fall and free the hero.
    asset->_debrisDirection = {1, -0.001f, 0};
    Launch(asset.get());
    ASSERT_TRUE(StepUntil([] { return Explosions() > 0; }, 60 * 9));
    EXPECT_NEAR(Real(), 8, 0.04) << "3 s of waiting and 5 of falling";
    ASSERT_TRUE(StepUntil([this] { return Running() == nullptr; }, 3));
    Step(15);
    EXPECT_FALSE(hero->IsGod());
}

TEST_F(HandOfGodTest, AFallDirectionWithoutADownwardPartOrPositionsWithoutAMeteorFailTheLoad) {
    // Neither direction has a downward part: the first is level, the second has no length at all.
    ExpectRefused("sideways", "SuperpowerHandOfGod_ABGroup_1", R"("_debrisDirection": [1, 0, 0])",
                  "_debrisDirection");
    ExpectRefused("still", "SuperpowerHandOfGod_ABGroup_1", R"("_debrisDirection": [0, 0, 0])",
                  "_debrisDirection");
    // One position but no prefab to drop there; the message has to name the prefab field, not the
    // positions.
    ExpectRefused("no_meteor", "SuperpowerHandOfGod_ABGroup_1", R"("_debrisPositions": [[0, 10, 0]])",
                  "_debrisPrefab");
    for (const char* path : {"abilities/superpowers/hand_of_god", "abilities/superpowers/hand_of_god_vip"})
        EXPECT_NO_THROW(engine::Assets::Load<SuperpowerHandOfGod_ABGroup_1>(path)) << path;
}

}  // namespace
}  // namespace super_punch_test
