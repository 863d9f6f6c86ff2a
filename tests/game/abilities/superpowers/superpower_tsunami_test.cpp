/*
 * Checks the wave in two ways: by calling its update by hand at chosen positions, and by letting
 * the hero run the whole ability on the game clock. The first way isolates who is caught, how
 * often, and where across the wave. The second follows the order of events: nothing before the
 * wave starts, one hit and a ride while it runs, release when it goes, then the end of the ability
 * and later of the hero's protection. The last test makes sure that a wave which cannot show water
 * is refused at load.
 */
#include "game/abilities/superpowers/superpower_tsunami.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/assets/instantiate.h"
#include "engine/core/time.h"
#include "engine/render/material.h"
#include "tests/game/abilities/superpowers/street_fighter_fixture.h"

namespace super_punch_test {
namespace {

using Orvik::RuntimeFlow::SuperpowerTsunami;

class TsunamiTest : public StreetFighterFixture {
protected:
    SuperpowerTsunami* Asset() {
        return engine::Assets::Load<SuperpowerTsunami>("abilities/superpowers/tsunami");
    }
    SuperpowerTsunami* Running() const { return hero->HasAbility<SuperpowerTsunami>(); }
    // Finds the wave's record of a fighter by comparing enemy pointers. It gives null for one that
    // is not caught, so the tests assert HasAffactedEnemy before they dereference the result.
    const SuperpowerTsunami::Affacted* Entry(const SuperpowerTsunami& tsunami, const Fighter& f) const {
        for (const auto& entry : tsunami.affactedEnemies)
            if (entry.enemy.get() == f.enemy) return &entry;
        return nullptr;
    }
};

TEST_F(TsunamiTest, AnEnemyIsCaughtOnceWhenBehindTheFrontOfAScaledTurnedWaveWithItsSideClamped) {
    auto tsunami = engine::Instantiate(Asset());
    // The ability is never added to the hero here, so what WaveUpdate needs is filled in by hand:
    // the owner, the damage and the path.
    tsunami->_character = hero;
    tsunami->baseDamage = 10;
    // Start and end are the same, so the wave stays at the origin whatever time is passed in.
    tsunami->wavePath = {0, 0};
    // A quarter turn more: the wave runs towards -x, its right is +z, and it is a quarter as wide.
    tsunami->waveRotation = engine::AnimationCurve::Constant(0, 1, 45);
    engine::Transform* wave = MakeObject("Wave")->transform();
    // The sideways offset is measured in wave widths: 0.5 / 0.25 = 2, which gets clamped, and -0.2
    // / 0.25 = -0.8, which is kept as it is.
    wave->SetLocalScale({0.25f, 2, 0.5f});

    Fighter passed = MakeFighter(1, 0.5f);   // behind the front; 2 wide units off: clamped
    Fighter beside = MakeFighter(2, -0.2f);  // behind; -0.8 wide units off
    Fighter ahead = MakeFighter(-1, 0);      // not yet reached
    tsunami->WaveUpdate(wave, 0);
    // The second update finds the same enemies behind the front again; the record made by the
    // first must keep them from a second hit.
    tsunami->WaveUpdate(wave, 0.1f);

    EXPECT_NEAR(engine::EulerAngles(wave->rotation()).y, 270, 1e-3);
    ASSERT_TRUE(tsunami->HasAffactedEnemy(passed.enemy));
    ASSERT_TRUE(tsunami->HasAffactedEnemy(beside.enemy));
    EXPECT_EQ(passed.ai->damages.size(), 1u) << "damaged once over two steps";
    EXPECT_EQ(beside.ai->damages.size(), 1u);
    EXPECT_TRUE(ahead.ai->damages.empty());
    EXPECT_FALSE(tsunami->HasAffactedEnemy(ahead.enemy));
    EXPECT_FLOAT_EQ(Entry(*tsunami, passed)->side, SuperpowerTsunami::kSideLimit);
    EXPECT_NEAR(Entry(*tsunami, beside)->side, -0.8f, 1e-4);
    EXPECT_EQ(passed.ai->ragdolls, 1);
    EXPECT_TRUE(passed.Pelvis()->isKinematic()) << "carried";

    // The front passes the third: caught in its turn.
    tsunami->wavePath = {-2, -2};
    tsunami->WaveUpdate(wave, 0.2f);
    EXPECT_EQ(ahead.ai->damages.size(), 1u);
    EXPECT_TRUE(tsunami->HasAffactedEnemy(ahead.enemy));
    EXPECT_EQ(passed.ai->damages.size(), 1u);
}

TEST_F(TsunamiTest,
       TheWaveSweepsFromOnePointThreeToThreePointThreeCarryingWhatItCatchesAndLetsTheBodiesFall) {
    UseIngameController();
    Fighter near = MakeFighter(3);
    Fighter frail = MakeFighter(-3, 0, 1);  // dies of the wave and still rides it
    // Taken before the wave comes, as the height against which the ride is measured.
    const engine::Vector3 rest = near.Bone(BoneType::Pelvis)->Transform()->position();
    const double start = engine::Time::time();
    hero->AddAbility(Asset(), Orvik::Data::AbilityData::ItemID::TSUNAMI, false, -1);
    ASSERT_NE(Running(), nullptr);
    EXPECT_TRUE(Running()->Busy);
    EXPECT_TRUE(hero->IsGod());
    // Waits for a time counted from the launch, not from the last wait, so errors do not add up.
    // The small allowance keeps a frame that lands on t, give or take rounding, from being
    // followed by one too many.
    auto until = [&](double t) {
        while (engine::Time::time() - start < t - 1e-6) Step();
    };

    // The checks sit close on both sides of each change: 1.25 is before the start at 1.3, and 3.2
    // and 3.4 enclose the end at 3.3.
    until(1.25);
    EXPECT_TRUE(near.ai->damages.empty());
    until(3.2);
    EXPECT_EQ(near.ai->damages.size(), 1u);
    EXPECT_EQ(frail.ai->deaths, 1);
    ASSERT_NE(Running()->waterRenderer.get(), nullptr);
    EXPECT_GT(Running()->waterRenderer->material()->GetFloat("_Transparency"), 0);
    EXPECT_TRUE(near.Pelvis()->isKinematic());
    EXPECT_GT(near.Bone(BoneType::Pelvis)->Transform()->position().y, rest.y + 0.3) << "riding the wave";
    EXPECT_TRUE(frail.Pelvis()->isKinematic());

    until(3.4);
    EXPECT_EQ(near.ai->damages.size(), 1u);
    EXPECT_FALSE(near.Pelvis()->isKinematic()) << "let go when the wave went";
    EXPECT_FALSE(frail.Pelvis()->isKinematic());

    // The ability outlives its wave by about a second: it is still there at 4.25 and gone at 4.35.
    // The hero's protection lasts longer again and has ended by 4.6.
    until(4.25);
    ASSERT_NE(Running(), nullptr);
    until(4.35);
    EXPECT_EQ(Running(), nullptr);
    EXPECT_FALSE(hero->UserInputIgnore());
    EXPECT_TRUE(hero->IsGod());
    until(4.6);
    EXPECT_FALSE(hero->IsGod());
    EXPECT_FLOAT_EQ(hero->AnimatorSpeed(), 1);
}

TEST_F(TsunamiTest, AWaveWithoutAWaterRendererFailsTheLoad) {
    // The child has the name Water but carries nothing except a Transform, so a matching name
    // alone is not enough to pass.
    Write("templates/dry_wave.json", R"({"type": "GameObject", "name": "Dry",
        "components": [{"type": "Transform"}], "children": [{"name": "Water",
        "components": [{"type": "Transform"}]}]})");
    ExpectRefused("dry", "SuperpowerTsunami", R"("wavePrefab": "@templates/dry_wave")", "wavePrefab");
    // With no prefab at all the load fails on the same field.
    ExpectRefused("no_wave", "SuperpowerTsunami", R"("damageMultiply": 3)", "wavePrefab");
    EXPECT_NO_THROW(Asset());
}

}  // namespace
}  // namespace super_punch_test
