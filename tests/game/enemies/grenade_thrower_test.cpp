/*
 * Checks grenades from the throw to the blast: where they land, when they warn, whom they hurt and
 * what they leave behind. Release() forces a real thrower through one release and reports the
 * landing places, while Grenade() takes a grenade from the pool and starts it directly, so that
 * the blast can be tested without a throw. Both use the fixture's thrower, and pooled grenades are
 * reused, so several tests check that a finished grenade has given up its zone and range.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/core/utility/pool.h"
#include "game/enemies/grenade_thug_ai.h"
#include "game/enemies/grenade_thug_grenade.h"
#include "game/enemies/warning_circle_tracker.h"
#include "game/ui/widget_wave.h"
#include "tests/game/enemies/thrower_fixture.h"

namespace {

using Orvik::RuntimeFlow::AI;
using Orvik::RuntimeFlow::GrenadeThugAI;
using Orvik::RuntimeFlow::GrenadeThugGrenade;
using State = AI::State;

class GrenadeThrowerTest : public ThrowerFixture {
protected:
    // Thrower at sx and hero at hx on the frame of the release; where the grenades landed.
    std::vector<float> Release(ItemID kind, float sx, float hx) {
        GrenadeThugAI* ai = Launcher<GrenadeThugAI>(kind, sx);
        thrower->SetRadius(0.5f);
        EXPECT_TRUE(StepUntil([&] { return ai->AIState() == State::Attack; }, 10));
        // Positions are set again here because either character may have moved while the thrower
        // was getting to Attack.
        thrower->transform()->SetPosition({sx, 0, 1});
        hero->transform()->SetPosition({hx, 0, 1});
        // Puts the timer just past half of the attack, so that the single Step() below makes the
        // release.
        ai->_timer = 0.51f * ai->_durationAttack;
        Step();
        return Xs<GrenadeThugGrenade>();
    }
    // A grenade from the pool put in play at x by a thrower that throws nothing itself.
    GrenadeThugGrenade* Grenade(float x, float damage = 15) {
        // The thrower is made on the first call only and its AI is switched off, leaving it to
        // serve as the grenade's owner and the source of its template.
        if (!thrower) Launcher<GrenadeThugAI>(ItemID::GrenadeThrower1, 30)->SetEnabled(false);
        auto* ai = thrower->GetComponent<GrenadeThugAI>();
        auto* grenade = Pool::Instance()->Get(ai->_grenadeTemplate.get())->GetComponent<GrenadeThugGrenade>();
        grenade->Init(damage, thrower, {x, 0, 1}, ai->_explosionRadius);
        return grenade;
    }
};

TEST_F(GrenadeThrowerTest, TheReleaseLandsAtTheHeroUnlessTooCloseThenBeyondItsOwnBlast) {
    // R = explosion radius 2 + enemy radius 0.5.
    struct Case {
        const char* name;
        ItemID kind;
        float sx, hx;
        std::vector<float> landed;
    };
    // A hero closer than R = 2.5 pushes the landing point to R from the thrower: thrower at 3 and
    // hero at 4 gives 3 + 2.5 = 5.5. With equal x the left side is taken, 3 - 2.5 = 0.5. Three
    // grenades lie 1.5 apart, outwards from that point when too close (5.5, 7, 8.5) and around the
    // hero otherwise (-1.5, 0, 1.5).
    const Case cases[] = {
        {"hero at the thrower's x", ItemID::GrenadeThrower1, 3, 3, {0.5f}},
        {"hero just inside R to the right", ItemID::GrenadeThrower1, 3, 4, {5.5f}},
        {"|dx| exactly R is not too close", ItemID::GrenadeThrower1, 3, 0.5f, {0.5f}},
        {"far: at the hero", ItemID::GrenadeThrower1, 6, 0, {0}},
        {"three from too close run away on the hero's side", ItemID::GrenadeThrower3, 3, 4, {5.5f, 7, 8.5f}},
        {"three from afar bracket the hero", ItemID::GrenadeThrower3, 6, 0, {-1.5f, 0, 1.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<float> xs = Release(c.kind, c.sx, c.hx);
        ASSERT_EQ(xs.size(), c.landed.size());
        for (size_t i = 0; i < xs.size(); ++i) EXPECT_NEAR(xs[i], c.landed[i], 1e-4f);
        // Grenades still in play would be counted by Xs() in the next case.
        for (GrenadeThugGrenade* g : engine::FindObjectsOfType<GrenadeThugGrenade>()) g->ReturnToPool();
        engine::Destroy(thrower->gameObject());
        thrower = nullptr;
        Step();
    }
    // One launch sound for each of the six cases, but one grenade sound for each grenade: 1 + 1 +
    // 1 + 1 + 3 + 3 = 10.
    EXPECT_EQ(Played("launcher_grenade"), 6);
    EXPECT_EQ(Played("grenade_launcher"), 10);
}

TEST_F(GrenadeThrowerTest, TheBlastHurtsOnlyWithinTheRadiusOnTheLandingSpan) {
    AddPlatform(5, 10, 1.5f);
    struct Case {
        const char* name;
        float grenadeX, heroX;
        bool hurt;
    };
    // The radius is 2 and the limit is exclusive: 1.9 away hurts, 2 does not. In the two mixed
    // cases the hero is only 1 away, but the platform's edge at 5 lies between him and the
    // grenade, so the blast misses him.
    const Case cases[] = {
        {"within the radius", 0, 1.9f, true},
        {"exactly the radius away", 0, 2, false},
        {"grenade on the platform, hero on the street", 5.5f, 4.5f, false},
        {"grenade on the street, hero on the platform", 4.5f, 5.5f, false},
        {"both on the platform", 6, 7, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hero->transform()->SetPosition({c.heroX, 0, 1});
        const float before = HeroHealth();
        Grenade(c.grenadeX);
        // Long enough for the whole life of a grenade, warnings, landing and blast included.
        StepSeconds(1.6f);
        EXPECT_EQ(HeroHealth() < before, c.hurt);
        EXPECT_TRUE(Xs<GrenadeThugGrenade>().empty()) << "back in the pool";
    }
}

TEST_F(GrenadeThrowerTest, WhileInPlayItIsADangerZoneAndATossRangeThenWarnsTwiceAndBlasts) {
    // Far enough from the hero at 0 that the blast, reaching from -5 to -1, cannot touch him.
    GrenadeThugGrenade* grenade = Grenade(-3);
    Step();
    // The zone ends at -3 + 2 = -1, so -1.1 is inside it and -0.9 is outside.
    EXPECT_TRUE(RedAreaController::Instance()->IsInDanger(-1.1f)) << "half the root's x scale of 4";
    EXPECT_FALSE(RedAreaController::Instance()->IsInDanger(-0.9f));
    ASSERT_TRUE(HasRangeOf(*grenade->gameObject()));
    // Ranges are keyed by the instance ID of the object that laid them, here the grenade and not
    // its thrower.
    const engine::Vector2 range = hero->TossForbidden().at(grenade->gameObject()->GetInstanceID());
    EXPECT_FLOAT_EQ(range.x, -5);
    EXPECT_FLOAT_EQ(range.y, -1);
    EXPECT_TRUE(grenade->_firstNotification[0]->activeSelf());
    EXPECT_FALSE(grenade->_secondNotification[0]->activeSelf());
    // The steps add up: the second warning is on after about 1.05 s, the landing effect plays by
    // 1.25 s and the blast has come by 1.6 s. Changing one wait shifts the checks after it.
    StepSeconds(1.05f);
    EXPECT_TRUE(grenade->_secondNotification[0]->activeSelf());
    EXPECT_EQ(Playing("GrenadeThugLanding"), 0);
    StepSeconds(0.2f);
    EXPECT_EQ(Playing("GrenadeThugLanding"), 1);
    EXPECT_EQ(Played("launcher_explosion"), 0);
    StepSeconds(0.35f);
    EXPECT_EQ(Played("launcher_explosion"), 1);
    EXPECT_EQ(Playing("GrenadeThugExplosion"), 1);
    EXPECT_FALSE(HasRangeOf(*grenade->gameObject()));
    EXPECT_EQ(Zones(), 0u);
    EXPECT_FALSE(grenade->gameObject()->activeSelf());
}

TEST_F(GrenadeThrowerTest, APassedWaveLeavesTheBlastAndItsHitButAtZeroDamage) {
    GrenadeThugGrenade* grenade = Grenade(0.5f);
    StepSeconds(0.5f);
    Orvik::UI::WidgetWave::OnWavePassed.Invoke();
    EXPECT_EQ(grenade->_damage, 0);
    // A marker value: it would still be 99 if no hit arrived, so the 0 read below proves that a
    // hit was delivered with no damage. Unchanged health alone could not tell that from a miss.
    hero->currentDamage.Change(99);
    const float before = HeroHealth();
    StepSeconds(1.2f);
    EXPECT_EQ(Played("launcher_explosion"), 1);
    EXPECT_EQ(Playing("GrenadeThugExplosion"), 1);
    EXPECT_EQ(hero->currentDamage.Value(), 0) << "the hit came, for nothing";
    EXPECT_EQ(HeroHealth(), before);
}

TEST_F(GrenadeThrowerTest, AGrenadeOnASpansLeftBoundLandsAtStreetLevelHitsNobodyAndGoesBack) {
    AddPlatform(5, 10, 1.5f);
    hero->transform()->SetPosition({5.5f, 0, 1});
    const float before = HeroHealth();
    // The hero is only 0.5 away and on the platform, yet a grenade exactly on the bound 5 does not
    // reach him. The blast must still sound and clean up after itself.
    GrenadeThugGrenade* grenade = Grenade(5);
    StepSeconds(1.6f);
    EXPECT_EQ(HeroHealth(), before);
    EXPECT_EQ(Played("launcher_explosion"), 1);
    EXPECT_FALSE(grenade->gameObject()->activeSelf());
    EXPECT_FALSE(HasRangeOf(*grenade->gameObject()));
    EXPECT_EQ(Zones(), 0u);
}

TEST_F(GrenadeThrowerTest, AReusedGrenadeKeepsOneTrackerAndOneSubscriptionAndWarnsAtItsSpansHeight) {
    AddPlatform(5, 10, 1.5f);
    // Counted before the first grenade exists, so its own subscription shows up as the one extra
    // listener at the end. Subscribing again on each of the three uses would give three.
    const size_t listeners = Orvik::UI::WidgetWave::OnWavePassed.Count();
    GrenadeThugGrenade* first = Grenade(6);
    EXPECT_FLOAT_EQ(first->upNotificationRoot->position().y, 1.5f);
    StepSeconds(1.6f);
    GrenadeThugGrenade* again = Grenade(0);
    ASSERT_EQ(again, first) << "the pool hands the same grenade back";
    // The height has to be set anew on each use, or the warning would stay at the 1.5 of the
    // platform where the grenade was last used.
    EXPECT_FLOAT_EQ(again->upNotificationRoot->position().y, 0) << "back down on the street";
    StepSeconds(1.6f);
    Grenade(1);
    EXPECT_EQ(again->gameObject()->GetComponents<WarningCircleTracker>().size(), 1u);
    EXPECT_EQ(Orvik::UI::WidgetWave::OnWavePassed.Count(), listeners + 1);
}

TEST_F(GrenadeThrowerTest, TheFirstThrowComesAfterTheFirstCooldownLessUpToASecondThenTheRegularOne) {
    thrower = MakeKind(ItemID::GrenadeThrower1, 4);
    auto* ai = thrower->GetComponent<GrenadeThugAI>();
    // Two clearly different cooldowns, set before the first step, show which one is in force at
    // each point.
    ai->_durationCooldownFirstAttack = 3;
    ai->_durationCooldown = 5;
    int frames = 0;
    while (ai->AIState() != State::Attack && frames < 400) {
        Step();
        ++frames;
    }
    // At 60 frames a second, 3 s less up to 1 s is 120 to 180 frames, with two frames of slack at
    // either end.
    EXPECT_GE(frames, 2 * 60 - 2);
    EXPECT_LE(frames, 3 * 60 + 2);
    ASSERT_TRUE(StepUntil([&] { return ai->_isAttackDone; }, 60));
    EXPECT_EQ(Played("launcher_grenade"), 1);
    EXPECT_EQ(Playing("GrenadeThugShootExplosion"), 1);
    // Playing() matches the start of a name, so GrenadeThugShootExplosion is counted here as well.
    EXPECT_EQ(Playing("GrenadeThugShoot"), 2) << "the muzzle smoke, and the flash by its name's start";
    EXPECT_EQ(Xs<GrenadeThugGrenade>().size(), 1u);
    ASSERT_TRUE(StepUntil([&] { return ai->AIState() == State::FindTarget; }, 120));
    // The first cooldown applies once; after the first throw the regular 5 takes its place.
    EXPECT_FLOAT_EQ(ai->currentCooldown, 5);
}

TEST_F(GrenadeThrowerTest, OverADeadHeroTheThrowerNeitherAnimatesNorMoves) {
    GrenadeThugAI* ai = Launcher<GrenadeThugAI>(ItemID::GrenadeThrower1, 20);
    ASSERT_TRUE(StepUntil([&] { return ai->AIState() == State::Move; }, 5));
    Step(5);
    // Far more than the fixture's 100000 health, so this one hit kills.
    hero->AddDamage(1e7f, nullptr, Orvik::RuntimeFlow::AttackType::NORMAL, false, false);
    ASSERT_TRUE(hero->IsDead());
    // Both values are read after the death and compared exactly 30 frames later, so even a slight
    // drift fails.
    const float x = thrower->Position().x;
    const float velocity = thrower->Animator()->GetFloat("Velocity");
    Step(30);
    EXPECT_EQ(thrower->Position().x, x);
    EXPECT_EQ(thrower->Animator()->GetFloat("Velocity"), velocity);
}

}  // namespace
