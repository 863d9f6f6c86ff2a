/*
 * Runs pickups through their life: launch, landing, the wait on the ground, the flight to the
 * hero, the effect and the vanishing. The fixture writes a small level and a hero as data, starts
 * a Runtime and places the hero 20 units down the street, out of reach. Tests launch a pooled
 * pickup, move the hero and step frames until the pickup's flags change. Effects are read from the
 * hero's health, punch state and punch count; some tests change laboratory levels or progression
 * first, which set the size of the effect.
 */
#include "game/combat/drop_pickup.h"

#include <gtest/gtest.h>

#include "engine/animation/animator.h"
#include "engine/assets/assets.h"
#include "engine/core/transform.h"
#include "engine/math/random.h"
#include "game/combat/character.h"
#include "game/combat/drop.h"
#include "game/core/runtime.h"
#include "game/core/utility/pool.h"
#include "game/core/utility/time_manager.h"
#include "game/data/db.h"
#include "game/data/table_laboratory.h"
#include "game/save/inventory.h"
#include "tests/game/core/game_fixture.h"

namespace {

using engine::Vector3;
using Orvik::RuntimeFlow::Character;
using Orvik::RuntimeFlow::CharacterStatePunches;
using Orvik::RuntimeFlow::Drop;
using Orvik::RuntimeFlow::DropBerserk;
using Orvik::RuntimeFlow::DropHeart;
using Orvik::RuntimeFlow::DropPickup;
using Orvik::RuntimeFlow::DropWeapon;
using LabItem = Orvik::Data::LaboratoryItemData::ItemID;

const Vector3 kDrop{0, 1, 1};

// A running level without enemies and a hero with a Body bone above its feet; pickups land
// where they are launched.
class DropPickupTest : public GameFixture {
protected:
    DropPickupTest() {
        engine::Random::InitState(3);
        Write("graphs/empty.json", R"({"type": "FlowGraph", "graph": {"type": "Location"},
            "nodes": [{"id": "play", "type": "Play"}]})");
        WriteData(R"([{"itemId": "LOCATION_1", "title": "Street", "so": "@graphs/empty"}])",
                  R"([{"type": "Normal", "levelIndex": 0, "location": 0}])");
        Write("templates/test_hero.json", R"({"type": "GameObject", "name": "Hero",
            "components": [{"type": "Ragdoll", "_bones": [{"_key": "Body", "_transform": "#Body"}]},
                           {"type": "Character", "_ragdoll": "#:Ragdoll", "_animator": "#:Animator",
                            "_health": {"_value": 100}},
                           {"type": "Animator", "runtimeAnimatorController": "@animators/hero_ingame"}],
            "children": [{"name": "Body", "components": [{"type": "Transform", "localPosition": [0, 1.2, 0]}]}]})");
        runtime = MakeObject("Runtime")->AddComponent<Runtime>();
        Runtime::Instance();
        TimeManager::Instance()->SetTimeScale("standard", 1);
        runtime->inputEnabled = true;
        hero = runtime->CurrentLocation()->CreateCharacter(
            engine::Assets::Load<engine::GameObject>("templates/test_hero"), {20, 0, 1});
        // 10 of 100 leaves room for a heal to show in full: 30 percent makes it 40, clear of the
        // maximum.
        hero->Health().SetCurrentValue(10);
        drop = Drop::Instance();
    }

    // A pooled pickup of the shipped template that lands at the point it is launched from.
    template <class T>
    T* Launch(const engine::AssetRef<T>& objectTemplate, Vector3 at = kDrop) {
        // The template keyword is required, as the type before it depends on T and the compiler
        // would otherwise read < as less-than.
        T* pickup = Pool::Instance()->Get(objectTemplate->gameObject())->template GetComponent<T>();
        // No sideways distance and no launch in depth. Set on each call and before Launch, so that
        // the landing point does not rest on what the pooled object carried.
        pickup->xDistance = 0;
        pickup->addedXDistance = {0, 0};
        pickup->needZLaunch = false;
        pickup->transform()->SetPosition(at);
        pickup->Launch(at);
        return pickup;
    }
    bool Landed(DropPickup* pickup) {
        // ticking marks the wait on the ground, so time counted after this leaves out the fall.
        return StepUntil([&] { return pickup->ticking; }, 120);
    }
    void HeroAt(Vector3 at) { hero->transform()->SetPosition(at); }
    static bool Gone(DropPickup* pickup) { return !pickup->gameObject()->activeSelf(); }
    static float Seconds(int frames) { return static_cast<float>(frames) / 60; }

    Runtime* runtime = nullptr;
    Character* hero = nullptr;
    Drop* drop = nullptr;
};

TEST_F(DropPickupTest, APickupOutOfReachWaitsItsTimeOfGameplayAndVanishes) {
    DropHeart* heart = Launch(drop->dropHeartTemplate[0]);
    ASSERT_TRUE(Landed(heart));
    int frames = 0;
    // The limit of 1000 frames, about 16.7 seconds, keeps a pickup that stays from hanging the
    // test.
    while (!Gone(heart) && frames < 1000) {
        Step();
        ++frames;
    }
    EXPECT_NEAR(Seconds(frames), heart->timeToDestroy, 2.0f / 60);
    EXPECT_FALSE(heart->ticking);
    EXPECT_EQ(hero->Health().CurrentValue(), 10);
}

TEST_F(DropPickupTest, ReachCountsAlongTheStreetOnlyAndNotWhileThePickupIsInTheAir) {
    // The hero is about 10.3 units away in space (0.9, 5 and 9 along the axes), yet only the 0.9
    // along x counts.
    HeroAt({kDrop.x + 0.9f, 6, -8});
    DropHeart* heart = Launch(drop->dropHeartTemplate[0]);
    int inAir = 0;
    for (int frame = 0; frame < 120 && !heart->flyingToPlayer; ++frame) {
        Step();
        if (heart->launched) ++inAir;
    }
    EXPECT_GT(inAir, 10) << "not picked while in the air";
    ASSERT_TRUE(heart->flyingToPlayer) << "picked on landing";
    EXPECT_TRUE(heart->HitGround());
    EXPECT_FALSE(heart->visual->activeSelf());
}

TEST_F(DropPickupTest, HalfTheReachIsCoveredInHalfTheTimeThenThePickupRidesOnTheBody) {
    Inventory::Instance()->laboratoryStatus.Value().GetItem(LabItem::HEARTS).level = 2;
    DropHeart* heart = Launch(drop->dropHeartTemplate[1]);
    ASSERT_TRUE(Landed(heart));
    HeroAt({kDrop.x + heart->pickDistance / 2, 0, 1});
    Step();
    ASSERT_TRUE(heart->flyingToPlayer);
    const Vector3 body = hero->Ragdoll()->GetBone(BoneType::Body)->_transform->position();
    // Half of flyToPlayerTime in frames, rounded up, with one frame to spare: a time of 0.5 would
    // give 15 + 1 = 16 steps.
    const int approach = static_cast<int>(std::ceil(heart->flyToPlayerTime / 2 * 60)) + 1;
    Step(approach);
    EXPECT_LT(engine::Distance(heart->transform()->position(), body), 1e-3f);
    // The hero goes from pickDistance / 2 to 0.1 beside the drop, so the body, and the pickup with
    // it, must shift by 0.1 - pickDistance / 2 in x.
    HeroAt({kDrop.x + 0.1f, 0, 1});
    Step();
    EXPECT_LT(engine::Distance(heart->transform()->position(),
                               body + Vector3{0.1f - heart->pickDistance / 2, 0, 0}),
              1e-3f)
        << "rides along";
    EXPECT_EQ(hero->Health().CurrentValue(), 10) << "no effect before flyToPlayerTime";
    ASSERT_TRUE(StepUntil([&] { return Gone(heart); }, 60));
    // Level 2 reads entry 2 of HEARTS: 30 percent of 100.
    EXPECT_FLOAT_EQ(hero->Health().CurrentValue(), 40);
}

TEST_F(DropPickupTest, ASavedLevelWithoutAnEntryHealsByTheLastOneAndSaysSo) {
    Inventory::Instance()->laboratoryStatus.Value().GetItem(LabItem::HEARTS).level = 7;
    DropHeart* heart = Launch(drop->dropHeartTemplate.back());
    EXPECT_FLOAT_EQ(heart->hpPercent(), 50);
    EXPECT_GE(LineOf("no level 7 of HEARTS"), 0);
}

TEST_F(DropPickupTest, BerserkHitsAreTheProgressionValueTruncatedAndAddUp) {
    // A reference into the DB, so that the write below reaches the value the pickup reads.
    auto& progression = Orvik::Data::DB::Instance()->laboratory()->GetItem(LabItem::BERSERK).progression;
    DropBerserk* berserk = Launch(drop->dropBerserkTemplate[2]);
    // Written after Launch and still effective, so the value is read later than that. It is
    // truncated per pickup: two give 3 + 3 = 6, where truncating the sum 7.4 would give 7.
    progression.at(berserk->berserkLevel).value = 3.7f;
    HeroAt({kDrop.x, 0, 1});
    ASSERT_TRUE(StepUntil([&] { return Gone(berserk); }, 240));
    EXPECT_EQ(hero->PunchState(), CharacterStatePunches::Berserk);
    EXPECT_EQ(hero->DropPunchCount(), 3);
    berserk = Launch(drop->dropBerserkTemplate[2]);
    ASSERT_TRUE(StepUntil([&] { return Gone(berserk); }, 240));
    EXPECT_EQ(hero->DropPunchCount(), 6);
}

TEST_F(DropPickupTest, AWeaponWaitsForTheInputAndVanishesInTheHeroPose) {
    runtime->inputEnabled = false;
    HeroAt({kDrop.x, 0, 1});
    DropWeapon* weapon = Launch(drop->dropWeaponTemplate[0]);
    ASSERT_TRUE(Landed(weapon));
    // 30 frames are half a second, so a timer running since landing stands near 0.5, past the 0.4
    // asked for.
    Step(30);
    EXPECT_TRUE(weapon->ticking) << "within reach, input off: it stays";
    EXPECT_GT(weapon->passedDestroyTime, 0.4f) << "and its timer runs";
    runtime->inputEnabled = true;
    ASSERT_TRUE(StepUntil([&] { return Gone(weapon); }, 240));
    EXPECT_EQ(hero->PunchState(), CharacterStatePunches::Weapon);
    EXPECT_EQ(hero->DropPunchCount(), 4) << "WEAPONS entry 1";

    // Out of reach this time, so that the pose is what makes the weapon go; the count still at 4
    // then shows it was not picked up.
    HeroAt({kDrop.x + 10, 0, 1});
    weapon = Launch(drop->dropWeaponTemplate[0]);
    ASSERT_TRUE(Landed(weapon));
    Step();
    EXPECT_FALSE(Gone(weapon));
    hero->Animator()->SetBool("HeroPose", true);
    Step();
    EXPECT_TRUE(Gone(weapon));
    EXPECT_EQ(hero->DropPunchCount(), 4);
}

}  // namespace
