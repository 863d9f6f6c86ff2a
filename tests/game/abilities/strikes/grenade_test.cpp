/*
 * Follows the hero's grenades through their cycle: they fly into the head when the ability is
 * given, wait there ready, are thrown one after another, blast and become ready again. The flags
 * on a grenade tell where it is: initLaunch for the first flight, launched in the air, onGround
 * after landing and canBeLaunched when ready. Tests wait on these flags with StepUntil instead of
 * counting frames where the length doesn't matter. Throws are started by Launch or, in the chance
 * test, by a hit. The last test loads broken grenade data.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/math/random.h"
#include "engine/physics/box_collider.h"
#include "game/abilities/strikes/ability_grenade.h"
#include "tests/game/abilities/allies/refused_template.h"
#include "tests/game/abilities/strikes/strike_fixture.h"

namespace {

using namespace Orvik::RuntimeFlow;
using Grenade = AbilityGrenadeGrenade;

class AbilityGrenadeTest : public StrikeFixture {
protected:
    // The shipped grenades at level 1 (60 %), every hit a finisher, the grenades back in the head.
    AbilityGrenade* GiveGrenades() {
        // Leaves the hero just one attack to pick, so each Hit is a finisher.
        hero->_availableAttacks = {DamageId::PUNCH_2};
        AbilityGrenade* grenades = Give(Template<AbilityGrenade>("grenades"));
        // The first flights must be over, as a throw is meant to start from grenades at rest in
        // the head.
        StepUntil(
            [&] {
                return std::none_of(grenades->grenades.begin(), grenades->grenades.end(),
                                    [](const auto& g) { return g->initLaunch; });
            },
            120);
        // Half a second more for what still runs after the last flight, such as the hero going
        // back to its scale.
        Step(30);
        return grenades;
    }
    // A snapshot in the order of the list. Grenades made by a later throw are not in it.
    static std::vector<Grenade*> Of(const AbilityGrenade& ability) {
        std::vector<Grenade*> out;
        for (const auto& ref : ability.grenades) out.push_back(ref.get());
        return out;
    }
    // The roll the next draw of 0 to 100 gives, leaving the draw to come.
    static float NextRoll() {
        // The draw is taken and then undone, so the ability's next one gives the same number as
        // long as nothing else draws before it.
        const auto state = engine::Random::state();
        const float roll = engine::Random::Range(0.0f, 100.0f);
        engine::Random::SetState(state);
        return roll;
    }
};

TEST_F(AbilityGrenadeTest, TheGrenadesFlyIntoTheHeadAndTheHeroComesBackToItsScale) {
    // Away from the origin, so that a flight aimed at the world's centre instead of the hero would
    // not pass unnoticed.
    hero->transform()->SetPosition({3, 0, 0});
    AbilityGrenade* grenades = Give(Template<AbilityGrenade>("grenades"));
    ASSERT_EQ(grenades->grenades.size(), 3u);
    for (Grenade* g : Of(*grenades)) {
        EXPECT_FLOAT_EQ(g->transform()->position().y, 2);
        EXPECT_FALSE(g->visual->activeSelf()) << "hidden until its flight";
        EXPECT_TRUE(g->canBeLaunched);
    }
    // 70 frames are 1.17 s: the first grenade is in after 1 s, the third only after 1.2 s. The 30
    // frames below take it past that.
    Step(70);
    // The last one leaves 0.2 s after the first and flies 1 s.
    EXPECT_TRUE(Of(*grenades)[2]->initLaunch);
    EXPECT_FALSE(Of(*grenades)[0]->initLaunch);
    Step(30);
    for (Grenade* g : Of(*grenades)) {
        EXPECT_FALSE(g->initLaunch);
        EXPECT_FALSE(g->visual->activeSelf());
    }
    EXPECT_NEAR(engine::Distance(hero->transform()->localScale(), engine::Vector3One), 0, 1e-4);
}

TEST_F(AbilityGrenadeTest, AThrowLeavesATenthApartOverTheHeadAndLandsFiveFiveAndAHalfAndSixAhead) {
    // Thrown to both sides, so a landing place that ignores the facing fails on the left.
    for (int side : {1, -1}) {
        SCOPED_TRACE(side);
        AbilityGrenade* grenades = GiveGrenades();
        Face(side);
        grenades->Launch();
        std::vector<Grenade*> thrown = Of(*grenades);
        ASSERT_EQ(thrown.size(), 3u);
        // -1 stands for not yet seen, which lets the loop keep just the first frame of each event.
        std::vector<int> left(3, -1), landed(3, -1);
        std::vector<float> top(3, 0);
        // The last grenade leaves 0.2 s after the first and flies 1 s, so 120 frames hold the
        // whole throw.
        for (int frame = 0; frame < 120; ++frame) {
            Step();
            for (size_t i = 0; i < 3; ++i) {
                Grenade* g = thrown[i];
                if (g->launched && left[i] < 0) left[i] = frame;
                // Measured in flight only, so the place where the grenade rests beforehand cannot
                // count as the top.
                if (g->launched) top[i] = std::max(top[i], g->transform()->position().y);
                if (g->onGround && landed[i] < 0) {
                    landed[i] = frame;
                    // For i = 0, 1, 2 this gives 5, 5.5 and 6, mirrored when the hero faces left.
                    EXPECT_NEAR(g->transform()->position().x, side * (5 + 0.5f * i), 1e-4);
                    EXPECT_FLOAT_EQ(g->transform()->position().y, 0);
                }
            }
        }
        // 0.1 s is 6 frames, with one frame of leeway.
        for (size_t i = 1; i < 3; ++i) EXPECT_NEAR((left[i] - left[i - 1]) / 60.0f, 0.1f, 1.01f / 60);
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_NEAR(top[i], 5, 0.01f) << "the head is at the hero's feet without a body";
            // Its first step comes the frame after it leaves, and the landing the frame after its last.
            EXPECT_NEAR((landed[i] - left[i]) / 60.0f, 1, 2.01f / 60);
        }
        // The next side needs three new grenades, and a second copy would otherwise stack onto
        // this ability. The step lets the removal finish before the count.
        hero->RemoveAbility(grenades);
        Step();
        EXPECT_EQ(Live<Grenade>(), 0u) << "the grenades go with the ability";
    }
}

TEST_F(AbilityGrenadeTest, AFinisherThrowsOnADrawUpToTheChanceAndOtherHitsNever) {
    // A chance equal to the roll still throws, and one 0.01 lower does not. The plain punch has a
    // chance 50 above the roll, so only the kind of attack can hold it back.
    const struct {
        DamageId attack;
        float chanceOverRoll;
        bool throws;
    } cases[] = {
        {DamageId::PUNCH_2, 0, true},
        {DamageId::PUNCH_2, -0.01f, false},
        {DamageId::PUNCH_0, 50, false},
    };
    AbilityGrenade* grenades = GiveGrenades();
    Enemy* enemy = AddSideEnemy(2, 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.attack));
        // Every grenade must be ready again, or one still out from the case before would count as
        // thrown in this one.
        StepUntil(
            [&] {
                return std::all_of(grenades->grenades.begin(), grenades->grenades.end(),
                                   [](const auto& g) { return g->canBeLaunched; });
            },
            200);
        hero->_availableAttacks = {c.attack};
        // Peeked last, straight before the hit, so that the chance is held against this very draw.
        grenades->chance = NextRoll() + c.chanceOverRoll;
        Hit(*enemy);
        const bool thrown = std::any_of(grenades->grenades.begin(), grenades->grenades.end(),
                                        [](const auto& g) { return !g->canBeLaunched; });
        EXPECT_EQ(thrown, c.throws);
    }
}

TEST_F(AbilityGrenadeTest, ABusyGrenadeIsReplacedAndTheExtraOneServesLaterThrows) {
    AbilityGrenade* grenades = GiveGrenades();
    // Both throws come without a step between them. The first takes the three ready grenades, so
    // the second finds none and three more are made.
    grenades->Launch();
    grenades->Launch();
    EXPECT_EQ(grenades->grenades.size(), 6u) << "three busy grenades are replaced for the second throw";
    StepUntil(
        [&] {
            return std::all_of(grenades->grenades.begin(), grenades->grenades.end(),
                               [](const auto& g) { return g->canBeLaunched; });
        },
        200);
    // Three throws one at a time need three grenades each, and six are ready, so the list must not
    // grow.
    for (int i = 0; i < 3; ++i) {
        grenades->Launch();
        StepUntil(
            [&] {
                return std::all_of(grenades->grenades.begin(), grenades->grenades.end(),
                                   [](const auto& g) { return g->canBeLaunched; });
            },
            200);
    }
    EXPECT_EQ(grenades->grenades.size(), 6u) << "ready grenades are thrown before any is made";
    // Two throws at once now use up the six exactly. Before, the same pair had to make three.
    grenades->Launch();
    grenades->Launch();
    EXPECT_EQ(grenades->grenades.size(), 6u);
}

TEST_F(AbilityGrenadeTest, ALandedGrenadeBlastsAfterItsFuseOrAtOnceWhenAnEnemyComesNearAndPushesNobody) {
    AbilityGrenade* grenades = GiveGrenades();
    Grenade* first = Of(*grenades)[0];
    // Far from the landing places at 5 to 6, so the first blast comes from the fuse alone.
    Enemy* far = AddSideEnemy(20, 1);
    grenades->Launch();
    ASSERT_TRUE(StepUntil([&] { return first->onGround; }, 120));
    // StepUntil gives the number of frames it took: 0.75 s are 45.
    const int fuse = StepUntil([&] { return first->canBeLaunched; }, 120);
    EXPECT_NEAR(fuse / 60.0f, 0.75f, 1.01f / 60);
    EXPECT_FALSE(first->sparkles->activeSelf());
    EXPECT_FLOAT_EQ(Lost(far), 0);

    // Within 1 along the street, whatever the height: at once.
    StepUntil(
        [&] {
            return std::all_of(grenades->grenades.begin(), grenades->grenades.end(),
                               [](const auto& g) { return g->canBeLaunched; });
        },
        200);
    // A grenade goes back into use after its blast, so the same one can be followed through a
    // second throw.
    grenades->Launch();
    ASSERT_TRUE(StepUntil([&] { return first->onGround; }, 120));
    // Exactly 1 away along x and 3 up. The distance at the limit still counts, and the height does
    // not.
    far->transform()->SetPosition({first->transform()->position().x + 1, 3, 0});
    // A single frame, far less than the fuse of 45, so only the enemy's nearness can have set it
    // off.
    Step();
    EXPECT_TRUE(first->canBeLaunched);
    EXPECT_FLOAT_EQ(Lost(far), 10 * 0.6f) << "60 % of the special damage";
    // Time for a push to show. A landed grenade deals damage without moving anyone, unlike one
    // that blasts in flight.
    Step(30);
    EXPECT_FLOAT_EQ(far->transform()->position().x, first->transform()->position().x + 1) << "no push";
}

TEST_F(AbilityGrenadeTest, AGrenadeThatTouchesAnEnemyInFlightBlastsAtOnceAndPushesAlongTheThrow) {
    for (int side : {1, -1}) {
        SCOPED_TRACE(side);
        AbilityGrenade* grenades = GiveGrenades();
        Face(side);
        Grenade* first = Of(*grenades)[0];
        grenades->Launch();
        ASSERT_TRUE(StepUntil([&] { return first->launched; }, 10));
        // A third of the way through a flight of 60 frames, so the grenade is well off the ground
        // and clear of the head.
        Step(20);
        const float x = first->transform()->position().x;
        // The places are measured from the grenade: 0.5 ahead, 0.8 behind and 1.5 ahead. The first
        // two are in the blast, the third is out of it.
        Enemy* touched = AddSideEnemy(x + 0.5f * side, side);
        Enemy* near = AddSideEnemy(x - 0.8f * side, side);
        Enemy* out = AddSideEnemy(x + 1.5f * side, side);
        auto* collider = touched->gameObject()->AddComponent<engine::BoxCollider>();
        // The contact is reported by hand, so the test doesn't depend on the physics finding an
        // overlap. The flight ends at once, and the blast is done by the end of the next step.
        first->OnTriggerEnter(collider);
        EXPECT_FALSE(first->launched);
        Step();
        EXPECT_TRUE(first->canBeLaunched);
        EXPECT_FLOAT_EQ(Lost(touched), 6);
        EXPECT_FLOAT_EQ(Lost(near), 6);
        EXPECT_FLOAT_EQ(Lost(out), 0);
        Step(20);
        // Both are moved 3 in the direction of the throw and not away from the grenade: thrown to
        // the right, the one behind goes from x - 0.8 to x + 2.2.
        EXPECT_NEAR(touched->transform()->position().x, x + (0.5f + 3) * side, 1e-3);
        EXPECT_NEAR(near->transform()->position().x, x + (-0.8f + 3) * side, 1e-3);
        EXPECT_NEAR(out->transform()->position().x, x + 1.5f * side, 1e-3);
        // Clears the street for the other side. The enemies are destroyed first, then the layers
        // and the list that still refer to them are emptied before the next step can visit them.
        hero->RemoveAbility(grenades);
        for (Enemy* e : {touched, near, out}) engine::DestroyImmediate(e->gameObject());
        world->_verticalDomains.front()->_layers.clear();
        location->Enemies().clear();
        Step();
    }
}

// --- bad data -------------------------------------------------------------------------------------

class AbilityGrenadeDataTest : public StrikeFixture {};

// The first template has a collider that isn't a trigger, the second a trigger but no visual. The
// ability file written last is complete except for its grenade template. Each refusal must name
// what is lacking.
TEST_F(AbilityGrenadeDataTest, AGrenadeWithoutTriggerOrLookAndGrenadesWithoutTheirGrenadeFailTheLoad) {
    const struct {
        const char* name;
        const char* body;
        const char* field;
    } cases[] = {
        {"no_trigger",
         R"({"type": "GameObject", "name": "Grenade", "components": [{"type": "Transform"},
             {"type": "SphereCollider", "radius": 0.25},
             {"type": "AbilityGrenadeGrenade", "visual": "#Visual"}],
             "children": [{"name": "Visual", "components": [{"type": "Transform"}]}]})",
         "trigger collider"},
        {"no_visual",
         R"({"type": "GameObject", "name": "Grenade", "components": [{"type": "Transform"},
             {"type": "SphereCollider", "isTrigger": true, "radius": 0.25},
             {"type": "AbilityGrenadeGrenade"}]})",
         "visual"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = std::string("templates/abilities/bad_grenade_") + c.name;
        Write(path + ".json", c.body);
        ExpectTemplateRefused(path, c.field);
    }
    Write("abilities/bad_grenades.json", R"({"type": "AbilityGrenade", "progression": [60]})");
    ExpectAbilityRefused("abilities/bad_grenades", "abilityGrenadeGrenadePrefab");
}

}  // namespace
