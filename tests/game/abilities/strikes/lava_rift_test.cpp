/*
 * Checks the lava ability by placing enemies at chosen distances, punching them and stepping
 * frames. A hit goes through the fixture's hooks into the ability, which opens a rift with a
 * damage zone and an effect; the steps then run its ticks, the fires on burning enemies and its
 * closing. Results are read from enemy health, the ability's lists of rifts and fires, and the
 * pools. A test that cares about direction faces the hero before the hit, because the zone is laid
 * out at that moment. The last test loads broken assets and expects a refusal naming the field.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/abilities/strikes/ability_lava_rift.h"
#include "game/core/utility/pool.h"
#include "tests/game/abilities/strikes/strike_fixture.h"

namespace {

using namespace Orvik::RuntimeFlow;
using Rift = AbilityLavaRiftRift;
using Orvik::FX::FXType;

class AbilityLavaRiftTest : public StrikeFixture {
protected:
    AbilityLavaRiftTest() {
        AddEffects({{FXType::LavaRiftBurst_ABGroup_0, "lava_rift_burst"}, {FXType::LavaFire, "lava_fire"}});
        // Standing at 10 instead of the origin keeps world positions apart from offsets: a zone
        // computed without the hero's position would show up at once in the expected numbers.
        hero->transform()->SetPosition({10, 0, 0});
    }
    // The shipped rift at level 1: 3 s, 7 ticks of 0.2, an opening of 0.7, every roll 10.
    AbilityLavaRift* GiveLava() { return Give(Template<AbilityLavaRift>("lava_lash")); }
    static Rift* Open(const AbilityLavaRift& lava, size_t i) { return lava.rifts.at(i).get(); }
    // A span of street from x on, after the fixture's own.
    void AddSpan(float leftBound) {
        auto span = std::make_shared<::World::VerticalDomain>();
        span->leftBound = leftBound;
        world->_verticalDomains.push_back(span);
    }
};

TEST_F(AbilityLavaRiftTest, TheChosenStepOpensAStripAheadOfTheHeroOnItsSide) {
    const struct {
        int side;
        DamageId attack;
        bool opens;
        engine::Vector2 zone;
    } cases[] = {
        {1, DamageId::PUNCH_0, true, {10.3f, 14.3f}},
        {-1, DamageId::PUNCH_0, true, {5.7f, 9.7f}},
        {1, DamageId::PUNCH_1, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.side);
        AbilityLavaRift* lava = GiveLava();
        Enemy* enemy = AddSideEnemy(10 + 2.0f * c.side, c.side);
        Face(c.side);
        hero->_availableAttacks = {c.attack};
        Hit(*enemy);
        ASSERT_EQ(lava->rifts.size(), c.opens ? 1u : 0u);
        if (c.opens) {
            Rift* rift = Open(*lava, 0);
            EXPECT_NEAR(rift->damageZone.x, c.zone.x, 1e-4);
            EXPECT_NEAR(rift->damageZone.y, c.zone.y, 1e-4);
            ASSERT_TRUE(rift->fx);
            EXPECT_NEAR(rift->fx->transform()->position().x, 10 + 4.3f * c.side, 1e-4) << "at the far end";
            EXPECT_FLOAT_EQ(Lost(enemy), 7) << "the opening: 0.7 of the base damage";
        }
        // Ends this case's rift before the next one, whose count of rifts is expected to start
        // from nothing.
        hero->RemoveAbility(lava);
        Step();
    }
}

TEST_F(AbilityLavaRiftTest, ARiftTicksSixTimesInItsThreeSecondsAndThenCloses) {
    AbilityLavaRift* lava = GiveLava();
    Enemy* enemy = AddSideEnemy(12, 1);
    Face(1);
    Hit(*enemy);
    Rift* rift = Open(*lava, 0);
    std::vector<int> ticks;
    float lost = Lost(enemy);
    // 200 frames at 60 a second are 3.3 s, enough to see the 3 s rift close and to catch a tick
    // that came too late.
    for (int frame = 1; frame <= 200; ++frame) {
        Step();
        if (Lost(enemy) > lost) ticks.push_back(frame);
        lost = Lost(enemy);
        if (frame == 1) {
            EXPECT_EQ(lava->fires.size(), 1u) << "burning from the first frame";
            EXPECT_EQ(Shown(FXType::LavaFire).size(), 1u);
        }
    }
    // The tick interval is 3 s / 7, or 25.7 frames, so a tick falls on the 26th frame. The
    // overshoot is not carried over, hence 104 and not 103 for the fourth. A seventh would need
    // frame 182, after the rift's 180.
    EXPECT_EQ(ticks, (std::vector<int>{26, 52, 78, 104, 130, 156}));
    EXPECT_FLOAT_EQ(Lost(enemy), 7 + 6 * 2);
    EXPECT_FALSE(rift->active);
    EXPECT_TRUE(lava->rifts.empty());
    EXPECT_TRUE(lava->fires.empty());
    // The template is the pool's key, so one free object under it means the rift was returned for
    // reuse.
    EXPECT_EQ(Pool::Instance()->FreeCount(lava->abilityLavaRiftRift->gameObject()), 1u);
}

TEST_F(AbilityLavaRiftTest, AThirdRiftWaitsUntilOneHasClosed) {
    AbilityLavaRift* lava = GiveLava();
    Enemy* enemy = AddSideEnemy(12, 1);
    Face(1);
    Hit(*enemy);
    // One second between the openings makes the two rifts close at different times, so the wait
    // below can stop with exactly one still open.
    Step(60);
    Hit(*enemy);
    Hit(*enemy);
    EXPECT_EQ(lava->rifts.size(), 2u);
    StepUntil([&] { return lava->rifts.size() < 2; }, 200);
    Hit(*enemy);
    EXPECT_EQ(lava->rifts.size(), 2u);
}

TEST_F(AbilityLavaRiftTest, AnEnemyBurnsOnceAcrossTwoRiftsAndWalkingOutPutsItOut) {
    AbilityLavaRift* lava = GiveLava();
    Enemy* enemy = AddSideEnemy(12, 1);
    Enemy* gone = AddSideEnemy(13, 1);
    Face(1);
    Hit(*enemy);
    // The second rift lies over the first, so both enemies stand in two strips at once. Fires
    // counted per rift would come to 4.
    Hit(*enemy);
    ASSERT_EQ(lava->rifts.size(), 2u);
    Step();
    EXPECT_EQ(lava->fires.size(), 2u) << "one fire per enemy";
    EXPECT_EQ(Shown(FXType::LavaFire).size(), 2u);

    // Destroyed while it burns: skipped, and its fire forgotten when the rifts close.
    engine::DestroyImmediate(gone->gameObject());
    // 20 is well past the strip's end at 14.3, while both rifts are still open.
    enemy->transform()->SetPosition({20, 0, 0});
    Step();
    ASSERT_EQ(lava->fires.size(), 1u) << "the walker's fire is out";
    // The one entry left belongs to the destroyed enemy, so its reference tests false.
    EXPECT_FALSE(lava->fires.front().enemy);
    const float out = Lost(enemy);
    Step(60);
    EXPECT_FLOAT_EQ(Lost(enemy), out) << "no ticks outside";
    EXPECT_EQ(Shown(FXType::LavaFire).size(), 0u) << "back in the pool once its particles had time to go";

    // Only about 62 of the rifts' 180 frames have passed, so walking back in must light a new fire
    // and resume the ticks.
    enemy->transform()->SetPosition({11, 0, 0});
    Step();
    EXPECT_EQ(Shown(FXType::LavaFire).size(), 1u);
    StepUntil([&] { return lava->rifts.empty(); }, 200);
    EXPECT_GT(Lost(enemy), out);
    EXPECT_TRUE(lava->fires.empty());
    Step(40);
    EXPECT_EQ(Shown(FXType::LavaFire).size(), 0u);
}

TEST_F(AbilityLavaRiftTest, NearTheEndOfAStretchTheEffectStopsOneShortWhileTheStripKeepsItsLength) {
    AbilityLavaRift* lava = GiveLava();
    const struct {
        float nextSpan, heroX;
        int side;
        float effectX;
    } cases[] = {
        {12, 10, 1, 11},        // the far end on the next stretch
        {12, 13, -1, 13},       // the far end on the stretch before
        {20, 10, 1, 14.3f},     // one stretch
        {14.3f, 10, 1, 14.3f},  // the far end on a bound: no span there
        {12, 12, 1, 16.3f},     // the hero on a bound
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.effectX);
        // Drops the span of the previous case and keeps the fixture's own, so that each case has a
        // single bound to cross.
        world->_verticalDomains.resize(1);
        AddSpan(c.nextSpan);
        EXPECT_NEAR(lava->EffectX(c.heroX, c.side), c.effectX, 1e-4);
    }
    world->_verticalDomains.resize(1);
    AddSpan(12);
    Enemy* enemy = AddSideEnemy(11, 1);
    Face(1);
    Hit(*enemy);
    Rift* rift = Open(*lava, 0);
    EXPECT_NEAR(rift->fx->transform()->position().x, 11, 1e-4);
    EXPECT_NEAR(rift->damageZone.y, 14.3f, 1e-4);
}

// --- bad data -------------------------------------------------------------------------------------

class AbilityLavaRiftDataTest : public StrikeFixture {};

// The index in the expected field counts from zero, so progression[1] is the second level. The
// last case names a template that exists but holds no rift, which must fail just like a missing
// one.
TEST_F(AbilityLavaRiftDataTest, ALevelWithoutTicksAndARiftWithoutItsTemplateFailTheLoad) {
    const struct {
        const char* name;
        const char* body;
        const char* field;
    } cases[] = {
        {"ticks",
         R"({"type": "AbilityLavaRift", "abilityLavaRiftRift": "@templates/abilities/lava_rift",
             "progression": [{"ticksPerLifetime": 7}, {"ticksPerLifetime": 0}]})",
         "progression[1].ticksPerLifetime"},
        {"none", R"({"type": "AbilityLavaRift", "progression": [{}]})", "abilityLavaRiftRift"},
        {"not_a_rift",
         R"({"type": "AbilityLavaRift", "abilityLavaRiftRift": "@templates/abilities/backdash_mine",
             "progression": [{}]})",
         "abilityLavaRiftRift"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = std::string("abilities/bad_lava_") + c.name;
        Write(path + ".json", c.body);
        ExpectAbilityRefused(path, c.field);
    }
}

}  // namespace
