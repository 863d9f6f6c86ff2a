/*
 * Tests four abilities that send out waves, each with its own fixture that sets a simple level so
 * the damage can be worked out from the fixed roll of 10. The force wave strikes within the hit
 * itself, while the other three release wave objects that travel as frames are stepped. Those
 * tests count live waves, step until the waves are gone or ending, and compare the health lost
 * with the number of strikes expected. The frost wave also slows and tints enemies and goes back
 * to a pool, so its tests follow it through to the thaw.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/audio/audio_manager.h"
#include "engine/core/time.h"
#include "engine/math/quaternion.h"
#include "engine/render/mesh_renderer.h"
#include "game/abilities/strikes/ability_finisher_wave.h"
#include "game/abilities/strikes/ability_frost_wave.h"
#include "game/abilities/strikes/ability_galeblast_punch.h"
#include "game/abilities/strikes/ability_wave.h"
#include "game/combat/affector_speed.h"
#include "game/core/utility/pool.h"
#include "tests/game/abilities/strikes/strike_fixture.h"

namespace {

using namespace Orvik::RuntimeFlow;

// --- the force wave -------------------------------------------------------------------------------

class AbilityWaveTest : public StrikeFixture {
protected:
    AbilityWave* GiveWave(bool reverse) {
        auto* asset = Template<AbilityWave>("force_wave");
        asset->progression = {50};
        // A round reach of its own lets the test place enemies exactly on the limit and just past
        // it.
        asset->_distance = 4;
        asset->isReverse = reverse;
        return Give(asset);
    }
    // The rings made so far, turned as they were made.
    static std::vector<engine::GameObject*> Rings() {
        std::vector<engine::GameObject*> out;
        // The rings carry no type of their own, so they are found among the particle systems by
        // the start of their name.
        for (auto* ps : engine::FindObjectsOfType<engine::ParticleSystem>())
            if (ps->gameObject()->name().starts_with("ForceWaveRing")) out.push_back(ps->gameObject());
        return out;
    }
};

// The hero faces right in both runs; the reversed wave strikes behind him, so the whole layout is
// mirrored through struckSide. An enemy at 4 is struck and one at 4.01 is not.
TEST_F(AbilityWaveTest, StrikesTheAttackedSideUpToItsReachInclusive) {
    for (bool reverse : {false, true}) {
        SCOPED_TRACE(reverse ? "reversed" : "plain");
        const int struckSide = reverse ? -1 : 1;
        GiveWave(reverse);
        Enemy* atReach = AddSideEnemy(4.0f * struckSide, struckSide, 1000, 0);
        Enemy* near = AddSideEnemy(1.5f * struckSide, struckSide, 1000, 1);
        Enemy* beyond = AddSideEnemy(4.01f * struckSide, struckSide, 1000, 2);
        Enemy* otherSide = AddSideEnemy(-1.0f * struckSide, -struckSide, 1000, 0);
        Face(1);
        // Drops the sounds of the previous run, so the count below is for this hit alone: one
        // sound, however many enemies are struck.
        engine::AudioManager::ClearRecords();
        Hit(*near);
        // Half of the special roll of 10, to each in reach; the struck enemy is among them.
        EXPECT_FLOAT_EQ(Lost(atReach), 5);
        EXPECT_FLOAT_EQ(Lost(near), 5);
        EXPECT_FLOAT_EQ(Lost(beyond), 0);
        EXPECT_FLOAT_EQ(Lost(otherSide), 0);
        int sounds = 0;
        for (const auto& record : engine::AudioManager::Records())
            sounds += record.action == engine::AudioAction::PlaySound && record.name == AbilityWave::kSound;
        EXPECT_EQ(sounds, 1);
        Step();
        const auto rings = Rings();
        ASSERT_EQ(rings.size(), 1u);
        EXPECT_NEAR(engine::EulerAngles(rings[0]->transform()->rotation()).y, reverse ? 180 : 0, 0.01);
        // The ring ends itself.
        Step(60);
        EXPECT_TRUE(Rings().empty());
        // Without this the plain wave would still answer the hit of the reversed run and strike
        // the wrong side.
        hero->RemoveAbility(hero->HasAbility<AbilityWave>());
    }
}

TEST_F(AbilityWaveTest, AStrikeThatKillsGoesOnDownTheQueue) {
    GiveWave(false);
    // A health of 5 is exactly one strike, half of 10. Each enemy leaves the queue as it dies,
    // while the wave is still going through it, and the ones behind must still get their strike.
    Enemy* queue[] = {AddSideEnemy(1, 1, 5), AddSideEnemy(2, 1, 5), AddSideEnemy(3, 1, 5)};
    Face(1);
    Hit(*queue[0]);
    for (Enemy* enemy : queue) EXPECT_TRUE(enemy->IsDead());
}

// --- the galeblast punch --------------------------------------------------------------------------

class AbilityGaleblastPunchTest : public StrikeFixture {
protected:
    AbilityGaleblastPunch* GiveGaleblast() {
        auto* asset = Template<AbilityGaleblastPunch>("galeblast_punch");
        asset->progression = {100};
        return Give(asset);
    }
    static float Now() { return static_cast<float>(engine::Time::time()); }
};

TEST_F(AbilityGaleblastPunchTest, ReleasesAtMostOneWavePerDelay) {
    AbilityGaleblastPunch* gale = GiveGaleblast();
    Enemy* enemy = AddSideEnemy(1.5f, 1);
    Face(1);
    // Lets 3.3 s go by first, so the delay cannot hold back the first wave.
    Step(200);
    Hit(*enemy);
    EXPECT_EQ(Live<AbilityGaleblastPunchWave>(), 1u);
    Step(60);
    Hit(*enemy);
    // The first wave lives longer than this second, so a count of 1 means that no new one was
    // made, not that one replaced another.
    EXPECT_EQ(Live<AbilityGaleblastPunchWave>(), 1u) << "1 s after the last";
    // Exactly the delay after the last release.
    gale->lastTime = Now() - gale->delay;
    Hit(*enemy);
    EXPECT_EQ(Live<AbilityGaleblastPunchWave>(), 2u);
    EXPECT_FLOAT_EQ(gale->lastTime, Now());
}

TEST_F(AbilityGaleblastPunchTest, StrikesItsSideOnTheWayOutAndAgainOnTheWayBack) {
    AbilityGaleblastPunch* gale = GiveGaleblast();
    Enemy* ahead = AddSideEnemy(2, 1);
    Enemy* behind = AddSideEnemy(-1, -1);
    Face(1);
    Step(200);
    Hit(*ahead);
    ASSERT_EQ(Live<AbilityGaleblastPunchWave>(), 1u);
    // The ability scales the roll by its own multiplier, so the expected loss is taken from the
    // asset instead of being fixed here.
    const float roll = 10 * gale->damageMultiplyer;
    Step(45);  // out to 4 at half its life
    EXPECT_FLOAT_EQ(Lost(ahead), roll);
    EXPECT_GT(ahead->transform()->position().x, 2) << "pushed away";
    StepUntil([] { return Live<AbilityGaleblastPunchWave>() == 0; }, 120);
    EXPECT_EQ(Live<AbilityGaleblastPunchWave>(), 0u) << "gone after its lifetime";
    // One strike on the way out and one on the way back. The enemy behind the hero stays unhurt
    // even as the wave returns.
    EXPECT_FLOAT_EQ(Lost(ahead), 2 * roll);
    EXPECT_FLOAT_EQ(Lost(behind), 0);
}

// The wave may strike an enemy again once it turns back. Standing still must not count as turning:
// otherwise the last stretch outwards would start a new pass and the loss would be 20, not 10.
TEST_F(AbilityGaleblastPunchTest, AWaveHeldStillKeepsItsWayAndStrikesNoOneTwice) {
    auto* asset = Template<AbilityGaleblastPunch>("galeblast_punch");
    asset->progression = {100};
    // Out, a long hold, then the rest of the way out.
    asset->PositionCurve =
        engine::AnimationCurve({{0, 0, 4, 4}, {0.25f, 1, 0, 0}, {0.75f, 1, 0, 0}, {1, 1.5f, 2, 2}});
    Give(asset);
    Enemy* enemy = AddSideEnemy(2, 1);
    Face(1);
    Step(200);
    Hit(*enemy);
    StepUntil([] { return Live<AbilityGaleblastPunchWave>() == 0; }, 200);
    EXPECT_FLOAT_EQ(Lost(enemy), 10);
}

// --- the finisher wave ----------------------------------------------------------------------------

class AbilityFinisherWaveTest : public StrikeFixture {
protected:
    AbilityFinisherWave* GiveFinisherWave() {
        auto* asset = Template<AbilityFinisherWave>("thunderclap");
        asset->progression = {50};
        return Give(asset);
    }
    static void Finishers(std::vector<DamageId> ids) {
        // Overwrites the list in the shared database, so a test must set it before its hits.
        Orvik::Data::DB::Instance()->damage()->comboFinishers = std::move(ids);
    }
};

// No attack is chosen here, so the test relies on the hero's default one being PUNCH_0. Each of
// the three hits sends its own wave, and each wave costs every enemy ahead half the roll: 3 * 5 =
// 15.
TEST_F(AbilityFinisherWaveTest, AFinisherOnThreeEnemiesSendsThreeWavesThatEachStrikeAllAhead) {
    GiveFinisherWave();
    Finishers({DamageId::PUNCH_0});
    Enemy* enemies[] = {AddSideEnemy(1.5f, 1, 1000, 0), AddSideEnemy(1.5f, 1, 1000, 1),
                        AddSideEnemy(3, 1, 1000, 2)};
    Enemy* behind = AddSideEnemy(-1.5f, -1);
    Face(1);
    for (Enemy* enemy : enemies) Hit(*enemy);
    EXPECT_EQ(Live<AbilityFinisherWaveWave>(), 3u);
    // 10 units at 8 a second.
    const int frames = StepUntil([] { return Live<AbilityFinisherWaveWave>() == 0; }, 200);
    // 10 / 8 is 1.25 s, or 75 frames; the margin of 2 allows for the frames in which a wave starts
    // and ends.
    EXPECT_NEAR(frames, 75, 2);
    for (Enemy* enemy : enemies) EXPECT_FLOAT_EQ(Lost(enemy), 3 * 5);
    EXPECT_FLOAT_EQ(Lost(behind), 0);
}

TEST_F(AbilityFinisherWaveTest, OtherAttacksSendNone) {
    GiveFinisherWave();
    Finishers({DamageId::PUNCH_3});
    Enemy* enemy = AddSideEnemy(1.5f, 1);
    Face(1);
    Hit(*enemy);
    EXPECT_EQ(Live<AbilityFinisherWaveWave>(), 0u);
}

// --- the frost wave -------------------------------------------------------------------------------

class AbilityFrostWaveTest : public StrikeFixture {
protected:
    AbilityFrostWave* GiveFrost() {
        auto* asset = Template<AbilityFrostWave>("ice_breaker");
        asset->progression = {50};
        return Give(asset);
    }
    // Leaves a single attack available, so the step that the next hit belongs to is certain.
    void Attack(DamageId id) { hero->_availableAttacks = {id}; }
    // An enemy with a body that shows the tint.
    Enemy* TintedEnemy(float x, int side, int index = 0) {
        Enemy* enemy = AddSideEnemy(x, side, 1000, index);
        // The renderer sits on a child because Saturation looks for it among the enemy's children.
        MakeObject("body", enemy->transform())->AddComponent<engine::MeshRenderer>();
        return enemy;
    }
    static float Saturation(Enemy* enemy) {
        // 1 is the normal colour; the cold tint pulls it lower.
        return enemy->GetComponentInChildren<engine::MeshRenderer>()->material()->GetFloat("_Saturation");
    }
};

TEST_F(AbilityFrostWaveTest, OnlyItsComboStepCastsOne) {
    AbilityFrostWave* frost = GiveFrost();
    const engine::GameObject* key = frost->_wavePrefab->gameObject();
    EXPECT_EQ(Pool::Instance()->FreeCount(key), 2u) << "two made in advance";
    // Makes the first attack a finisher on purpose, to show that the frost wave goes by its own
    // combo step and not by the list of finishers.
    Orvik::Data::DB::Instance()->damage()->comboFinishers = {DamageId::PUNCH_0};
    Enemy* enemy = AddSideEnemy(1.5f, 1);
    Face(1);
    Attack(DamageId::PUNCH_0);
    Hit(*enemy);
    EXPECT_EQ(Live<AbilityFrostWaveWave>(), 0u) << "a finisher, not the frost step";
    Attack(frost->castOnAttack);
    Hit(*enemy);
    EXPECT_EQ(Live<AbilityFrostWaveWave>(), 1u);
    // The cast took one of the two prepared waves instead of making a third.
    EXPECT_EQ(Pool::Instance()->FreeCount(key), 1u);
}

TEST_F(AbilityFrostWaveTest, StrikesSlowsAndTintsWithoutPushUntilTheThawAfterItsEnd) {
    AbilityFrostWave* frost = GiveFrost();
    const AbilityFrostWaveWave& settings = *frost->_wavePrefab;
    Enemy* ahead = TintedEnemy(2, 1);
    Enemy* gone = TintedEnemy(3, 1, 1);
    Enemy* behind = TintedEnemy(-2, -1);
    Face(1);
    Attack(frost->castOnAttack);
    Hit(*ahead);
    AbilityFrostWaveWave* wave = frost->wave.get();
    ASSERT_NE(wave, nullptr);
    // The flag marks the end of the wave's travel; the wave object lives on from there until the
    // enemies have thawed.
    StepUntil([&] { return wave->destroying; }, 200);
    ASSERT_TRUE(wave->destroying);
    for (Enemy* enemy : {ahead, gone}) {
        EXPECT_FLOAT_EQ(Lost(enemy), 5);
        EXPECT_NE(enemy->HasAffector<AffectorSpeed>(), nullptr);
    }
    EXPECT_FLOAT_EQ(ahead->transform()->position().x, 2) << "no push";
    EXPECT_FLOAT_EQ(Lost(behind), 0);
    EXPECT_LT(Saturation(ahead), 1);
    // One of them goes before the thaw: the others still thaw.
    engine::Destroy(gone->gameObject());
    const int thaw =
        static_cast<int>(std::lround((settings.destructionDelay + settings._coldTintChangeTime) * 60));
    // Checks 3 frames before the computed thaw and again 2 frames after it, which pins the moment
    // down while leaving room for rounding to whole frames.
    Step(thaw - 3);
    EXPECT_LT(Saturation(ahead), 1) << "still cold just before the end of the thaw";
    EXPECT_TRUE(wave->destroying);
    Step(5);
    EXPECT_FLOAT_EQ(Saturation(ahead), 1);
    EXPECT_FALSE(wave->destroying);
    EXPECT_TRUE(wave->_affectedEnemies.empty());
    // Both prepared waves are free again, so the used one was returned and not destroyed.
    EXPECT_EQ(Pool::Instance()->FreeCount(frost->_wavePrefab->gameObject()), 2u);
    EXPECT_EQ(wave->fx->transform()->parent(), wave->transform()) << "its effect back on it";
}

TEST_F(AbilityFrostWaveTest, AWaveFromThePoolStartsWithNoneStruck) {
    AbilityFrostWave* frost = GiveFrost();
    Enemy* enemy = AddSideEnemy(2, 1);
    Face(1);
    Attack(frost->castOnAttack);
    // Only two waves are prepared, so by the third run at least one is used again. If it still
    // remembered the enemy as struck, that run would cost nothing and the total would be 10 or
    // less.
    for (int run = 0; run < 3; ++run) {
        Hit(*enemy);
        AbilityFrostWaveWave* wave = frost->wave.get();
        // Waits until the wave has fully finished: the thaw over, its lifetime reset and its
        // object inactive. A hit before that could not reuse it.
        StepUntil(
            [&] { return !wave->destroying && wave->lifetime == 0 && !wave->gameObject()->activeSelf(); },
            400);
    }
    // Each run of the pooled waves struck it anew.
    EXPECT_FLOAT_EQ(Lost(enemy), 3 * 5);
}

}  // namespace
