/*
 * Checks how an ability turns its effect entries into pooled particle effects: which entries play
 * for a class, which node each hangs from, how it is turned and when it goes back to the pool. A
 * test adds entries to the fixture's ability, starts them through PlayFXWithClass, PlayPreviewFX,
 * PlayFx or an add to the hero, and then inspects the children of the expected node. Time is moved
 * on with Step. Items are followed by pointer from then on, because going back to the pool changes
 * their parent.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "engine/assets/engine_types.h"
#include "engine/assets/types.h"
#include "engine/core/log.h"
#include "engine/core/tags.h"
#include "engine/core/transform.h"
#include "engine/math/quaternion.h"
#include "engine/render/particle_system.h"
#include "game/abilities/ability.h"
#include "game/abilities/ability_stackable.h"
#include "game/combat/character.h"
#include "game/combat/fx_item.h"
#include "game/combat/fx_pool.h"
#include "game/combat/ragdoll.h"
#include "game/core/game_types.h"
#include "game/core/utility/pool.h"
#include "tests/support/app_fixture.h"

namespace {

using namespace Orvik::RuntimeFlow;
using engine::GameObject;
using engine::Vector3;
using Orvik::FX::FXItem;
using Orvik::FX::FXPool;
using Orvik::FX::FXType;

// Makes PlayFx callable from the tests, which need the item together with its timer and a
// position, parent and play time of their own choosing.
class EffectAbility : public AbilityStackable<float> {
public:
    using Ability::PlayFx;
};

// A hero with a body whose hands, head and weapon tip are bones, and an effect pool: long bursts
// for CritChance and CritDMG, a short one for Dash.
class AbilityEffectsTest : public AppFixture {
protected:
    AbilityEffectsTest() {
        engine::RegisterEngineTypes();
        RegisterGameTypes();
        engine::Types::Register<EffectAbility, Ability>("EffectAbility");
        // An eighth of a second is exact in binary, so frame sums have no rounding error: 4 frames
        // are exactly 0.5 s and 8 are exactly 1 s, which the checks on either side of a deadline
        // depend on.
        app->SetFrameTime(0.125);
        GameObject* effect = MakeEffect("Burst");
        GameObject* poolObject = MakeObject("FXPool");
        // The pool object stays inactive until its list is filled, so that nothing run on
        // activation can meet an empty list.
        poolObject->SetActive(false);
        auto* pool = poolObject->AddComponent<FXPool>();
        // CritChance and CritDMG share one template but are separate types, which lets a test play
        // two entries at once and still use the long burst for both.
        pool->_continers = {{FXType::CritChance, effect},
                            {FXType::CritDMG, effect},
                            {FXType::Dash, MakeEffect("Short", 0.25f)}};
        poolObject->SetActive(true);

        GameObject* heroObject = MakeObject("hero");
        // Off the origin, so local and world positions differ: the body is at (2, 1, 1) and the
        // head bone at (2, 2.6, 1).
        heroObject->transform()->SetPosition({2, 0, 1});
        hero = heroObject->AddComponent<Character>();
        GameObject* body = MakeObject("Body", heroObject->transform());
        body->transform()->SetLocalPosition({0, 1, 0});
        ragdoll = body->AddComponent<Ragdoll>();
        hero->_ragdoll = ragdoll;
        // The positions are local to the body, which is the parent of each bone.
        for (auto [type, name, at] : {std::tuple{BoneType::LeftHand, "LeftHand", Vector3{-0.5f, 1, 0}},
                                      std::tuple{BoneType::RightHand, "RightHand", Vector3{0.5f, 1, 0}},
                                      std::tuple{BoneType::Head, "Head", Vector3{0, 1.6f, 0}},
                                      std::tuple{BoneType::TopStick, "TopStick", Vector3{0.5f, 2, 0}}}) {
            GameObject* bone = MakeObject(name, body->transform());
            bone->transform()->SetLocalPosition(at);
            Ragdoll::Bone entry;
            entry._key = type;
            entry._transform = bone->transform();
            ragdoll->_bones.push_back(entry);
        }
        // Two levels: the first add gives level 1, the second raises it to 2 and a third finds
        // nothing left to raise.
        ability.progression = {1, 2};
    }

    // A dormant effect template; by default its burst outlasts every play time used here.
    GameObject* MakeEffect(const std::string& name, float duration = 10) {
        GameObject* go = MakeObject(name);
        go->SetActive(false);
        auto* main = go->AddComponent<engine::ParticleSystem>();
        main->main().duration = duration;
        main->main().loop = false;
        main->main().playOnAwake = false;
        // The lifetime is capped by the duration so that a short burst also dies quickly: with
        // 0.25 s for both, the last particle is gone after about 0.5 s. The 10 s burst gets
        // particles of 1 s.
        main->main().startLifetime = std::min(duration, 1.0f);
        // The system reports its own end, which is how an item can go back to the pool ahead of
        // its timer.
        main->main().stopAction = engine::ParticleSystemStopAction::Callback;
        go->AddComponent<FXItem>()->_particleSystem = main;
        return go;
    }

    // Finish with the returned reference before calling this again, since adding another entry may
    // move the stored ones.
    FXSettings& Entry(FXClass fxClass, AddFxRootType root, FXType type = FXType::CritChance) {
        FXSettings& entry = ability.fXSettings.emplace_back();
        entry.fxClass = fxClass;
        entry.spawnRoot = root;
        entry.fXType = type;
        return entry;
    }
    engine::Transform* Bone(BoneType type) { return ragdoll->GetBone(type)->Transform(); }
    // The live effects under a node.
    static std::vector<FXItem*> LiveEffects(engine::Transform* node) {
        // Direct children only, in child order. Inactive items are left out, so an effect that has
        // ended does not count even if it still hangs here.
        std::vector<FXItem*> items;
        for (size_t i = 0; i < node->childCount(); ++i)
            if (auto* item = node->GetChild(i)->GetComponent<FXItem>();
                item && item->gameObject()->activeSelf())
                items.push_back(item);
        return items;
    }
    // The condition is tested before each step, so one that already holds costs no frame, and at
    // most `frames` steps are made. It is evaluated once more for the result and therefore must
    // not have side effects.
    bool StepUntil(const std::function<bool()>& condition, int frames) {
        for (int i = 0; i < frames && !condition(); ++i) Step();
        return condition();
    }
    // Both halves are needed: an item that is merely switched off on its bone has not been
    // returned, and one under the pool that is still active is not ready to be taken.
    static bool Free(FXItem* item) {
        return !item->gameObject()->activeSelf() &&
               item->transform()->parent() == Pool::Instance()->transform();
    }

    Character* hero = nullptr;
    Ragdoll* ragdoll = nullptr;
    EffectAbility ability;
};

TEST_F(AbilityEffectsTest, TwoHandsEntriesSpawnOneEffectOnEachHandPerEntryAndReturnWhenTheirTimeIsUp) {
    // Two entries times two hands makes four items. The USE entry has another class and must add
    // none, so each hand holds exactly two.
    Entry(FXClass::ADD, AddFxRootType::Hands).playTime = 1;
    Entry(FXClass::ADD, AddFxRootType::Hands, FXType::CritDMG).playTime = 1;
    Entry(FXClass::USE, AddFxRootType::Hands);
    EXPECT_FALSE(ability.PlayFXWithClass(FXClass::ADD, hero->transform(), ragdoll, false))
        << "no list in play";
    // Collected before time moves on, because an item that goes back to the pool is no longer a
    // child of its hand.
    const auto left = LiveEffects(Bone(BoneType::LeftHand)), right = LiveEffects(Bone(BoneType::RightHand));
    ASSERT_EQ(left.size(), 2u);
    ASSERT_EQ(right.size(), 2u);
    EXPECT_EQ(left[0]->transform()->localPosition(), Vector3(0));
    Step(8);  // 1 s
    for (FXItem* item : {left[0], left[1], right[0], right[1]}) EXPECT_TRUE(Free(item));
}

TEST_F(AbilityEffectsTest, AnEntryWithoutAnEffectTypeIsSkippedAndTheRestStillPlay) {
    // The entry without a type comes first, so stopping at it would also lose the Head entry
    // behind it.
    Entry(FXClass::PREVIEW, AddFxRootType::Body, FXType::None);
    Entry(FXClass::PREVIEW, AddFxRootType::Head);
    const auto played = ability.PlayPreviewFX(hero->transform(), ragdoll);
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played[0].item->transform()->parent(), Bone(BoneType::Head));
    bool warned = false;
    // The warning must identify the ability by type and id, and the entry by index and class, so
    // that the faulty data can be found from the log alone.
    for (const auto& line : engine::Log::Lines())
        warned |= line.text.find("EffectAbility (NONE): effect entry 0 (PREVIEW) has no effect type") !=
                  std::string::npos;
    EXPECT_TRUE(warned);
    EXPECT_FALSE(ability.PlayFXWithClass(FXClass::NONE, hero->transform(), ragdoll, false));
}

TEST_F(AbilityEffectsTest, BodyRootUpRidesTheHeroInPlayAndTheBodyInThePreview) {
    // Both entries have the same root and offset, so a different parent can come only from the way
    // they are played. LiveEffects does not search deeper than direct children, so an item on the
    // body would not be counted for the hero.
    Entry(FXClass::ADD, AddFxRootType::BodyRootUp).yFxOffset = 1.5f;
    Entry(FXClass::PREVIEW, AddFxRootType::BodyRootUp).yFxOffset = 1.5f;
    ability.PlayFXWithClass(FXClass::ADD, hero->transform(), ragdoll, false);
    EXPECT_EQ(LiveEffects(hero->transform()).size(), 1u);
    const auto preview = ability.PlayPreviewFX(hero->transform(), ragdoll);
    ASSERT_EQ(preview.size(), 1u);
    EXPECT_EQ(preview[0].item->transform()->parent(), ragdoll->transform());
}

TEST_F(AbilityEffectsTest, AWeaponEntryIsTurnedByItsRotationOnlyInThePreview) {
    // Identical entries for play and preview, so that the class is the only difference between the
    // two results.
    for (FXClass fxClass : {FXClass::ADD, FXClass::PREVIEW}) {
        FXSettings& entry = Entry(fxClass, AddFxRootType::Weapon);
        entry.specificRotation = true;
        entry.fxRotation.rotation = {0, 90, 0};
    }
    ability.PlayFXWithClass(FXClass::ADD, hero->transform(), ragdoll, false);
    const auto preview = ability.PlayPreviewFX(hero->transform(), ragdoll);
    // Relies on child order: the play effect was started first and is at index 0, with the
    // preview's behind it.
    const auto onWeapon = LiveEffects(Bone(BoneType::TopStick));
    ASSERT_EQ(onWeapon.size(), 2u);
    EXPECT_LT(engine::Angle(onWeapon[0]->transform()->localRotation(), engine::QuaternionIdentity), 0.01f)
        << "in play it looks along its axis, Z";
    EXPECT_LT(engine::Angle(preview[0].item->transform()->localRotation(), engine::Euler(0, 90, 0)), 0.01f);
}

TEST_F(AbilityEffectsTest, ALocalEntryLooksAlongItsAxisAndAWorldOneFollowsItsParentWithoutRidingIt) {
    Entry(FXClass::ADD, AddFxRootType::Head).fxTranslate.orientation = FXOrientation::MinusX;
    ability.PlayFXWithClass(FXClass::ADD, hero->transform(), ragdoll, false);
    const auto onHead = LiveEffects(Bone(BoneType::Head));
    ASSERT_EQ(onHead.size(), 1u);
    // Turning the unit Z axis by the local rotation gives the direction the effect faces; for
    // MinusX that is (-1, 0, 0).
    const Vector3 forward = onHead[0]->transform()->localRotation() * Vector3(0, 0, 1);
    EXPECT_NEAR(forward.x, -1, 1e-4f);

    TranslateContainer world;
    world.space = FXSpace::World;
    world.offset = {0, 0.5f, 0};
    // The position (9, 9, 9) is deliberately far from the head: the checks below pass only if the
    // parent, and not this argument, decides where the item ends up.
    auto [item, timer] =
        ability.PlayFx({9, 9, 9}, Bone(BoneType::Head), 1, FXType::CritDMG, world, nullptr, false);
    ASSERT_NE(item, nullptr);
    EXPECT_NE(item->transform()->parent(), Bone(BoneType::Head));
    Bone(BoneType::Head)->SetPosition({4, 2, 0});
    // The item is not a child of the head, so moving the bone does not carry it along at once; it
    // needs a frame to catch up. The head at (4, 2, 0) plus the offset (0, 0.5, 0) gives (4, 2.5,
    // 0).
    Step();
    const Vector3 at = item->transform()->position();
    EXPECT_NEAR(at.x, 4, 1e-4f);
    EXPECT_NEAR(at.y, 2.5f, 1e-4f);
    EXPECT_NEAR(at.z, 0, 1e-4f);
}

TEST_F(AbilityEffectsTest, AClearedPreviewStopsEmittingAtOnceAndIsBackInThePoolHalfASecondLater) {
    // Both preview classes come back in one list in entry order, so index 1 is the PREVIEW_ADD
    // entry with its 5 s.
    Entry(FXClass::PREVIEW, AddFxRootType::Body).playTime = 3;
    Entry(FXClass::PREVIEW_ADD, AddFxRootType::Head).playTime = 5;
    auto preview = ability.PlayPreviewFX(hero->transform(), ragdoll);
    ASSERT_EQ(preview.size(), 2u);
    EXPECT_FLOAT_EQ(preview[1].playTime, 5);
    const int previewLayer = engine::LayerMask::NameToLayer("TalentsHeroPreview");
    EXPECT_EQ(preview[0].item->gameObject()->layer(), previewLayer);
    Step();
    // Clears the preview long before its 3 s and 5 s are up: the particles are stopped first, then
    // a timer that is still running is completed early.
    for (auto& played : preview) {
        played.item->Particle()->Stop(true);
        if (played.timer.IsActive()) played.timer.Complete();
    }
    // Completing the timer acts in two stages. Emission and layer are reset at once, while the
    // item stays out of the pool for another 0.5 s.
    for (auto& played : preview) {
        EXPECT_FALSE(played.item->emissionEnabled);
        EXPECT_FALSE(Free(played.item.get()));
        EXPECT_EQ(played.item->gameObject()->layer(), engine::LayerMask::NameToLayer("Default"));
    }
    Step(3);  // 0.375 s
    for (auto& played : preview) EXPECT_FALSE(Free(played.item.get()));
    Step();  // 0.5 s
    for (auto& played : preview) EXPECT_TRUE(Free(played.item.get()));
}

// A short burst goes back to the pool by itself before its play time is up, and may be taken
// again: the timer of the first use must then leave the second use alone.
TEST_F(AbilityEffectsTest, AnEffectBackInThePoolBeforeItsTimeIsNotEndedAgainByItsOldTimer) {
    TranslateContainer place;
    // With no parent and a play time of 2 s, the 0.25 s burst is the first thing to end this use,
    // and its timer is left over.
    auto [first, firstTimer] = ability.PlayFx({0, 0, 0}, nullptr, 2, FXType::Dash, place, nullptr, false);
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(StepUntil([&] { return Free(first); }, 16)) << "the burst ends well within 2 s";
    // The 5 s must outlast the 3 s stepped below, while the 2 s of the first use must run out
    // within them.
    auto [second, secondTimer] = ability.PlayFx({0, 0, 0}, nullptr, 5, FXType::Dash, place, nullptr, false);
    ASSERT_EQ(second, first) << "the pool hands out the same item again";
    second->Particle()->main().loop = true;  // so that only a timer can end this use
    Step(24);                                // 3 s: past the first use's 2 s
    EXPECT_FALSE(Free(second));
    EXPECT_FALSE(firstTimer.IsActive());
    EXPECT_TRUE(secondTimer.IsActive());
}

TEST_F(AbilityEffectsTest, AddingPlaysTheAddEffectsUnlessRestoredOrAtTheLastLevel) {
    // One entry for each of the two classes an add plays, so a level-up shows two items on the
    // body.
    Entry(FXClass::ADD, AddFxRootType::Body);
    Entry(FXClass::ADDITIVE_ADD, AddFxRootType::Body, FXType::CritDMG);
    hero->AddAbility(&ability, Orvik::Data::AbilityData::ItemID::VAMPIRE, true);
    EXPECT_TRUE(LiveEffects(ragdoll->transform()).empty());
    hero->AddAbility(&ability, Orvik::Data::AbilityData::ItemID::VAMPIRE);
    EXPECT_EQ(LiveEffects(ragdoll->transform()).size(), 2u) << "the level-up";
    // No frame has passed since the level-up, so its two effects are still there; a third add that
    // played anything would raise the count above 2.
    hero->AddAbility(&ability, Orvik::Data::AbilityData::ItemID::VAMPIRE);
    EXPECT_EQ(LiveEffects(ragdoll->transform()).size(), 2u) << "nothing at the last level";
}

}  // namespace
