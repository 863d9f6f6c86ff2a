/*
 * Launches the deep freeze on a booted hero with fighters on either side and follows it frame by
 * frame: rays freeze the enemies they pass, a later clap wave damages the frozen ones, then the
 * ability removes itself. Each fighter is judged by its stun, its live ice items, its material's
 * saturation, its health and its place in the side queue. Times are measured from the launch, and
 * since both fronts travel 20 units a second, an enemy's distance decides when it is reached. The
 * last test covers loading an incomplete asset.
 */
#include "game/abilities/superpowers/ability_deep_freeze.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/assets/assets.h"
#include "engine/core/enum_names.h"
#include "engine/core/exception.h"
#include "engine/core/time.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "game/combat/affector_stun.h"
#include "game/combat/fx_item.h"
#include "game/combat/ragdoll.h"
#include "game/core/utility/time_manager.h"
#include "tests/game/abilities/superpowers/super_punch_fixture.h"
#include "tests/game/enemies/enemy_fixture.h"

namespace super_punch_test {
namespace {

using Orvik::RuntimeFlow::AbilityDeepFreeze;
using Orvik::RuntimeFlow::AffectorStun;

class DeepFreezeTest : public SuperPunchFixture {
protected:
    // Boot has to run first, since it provides the hero whose x becomes the origin for
    // MakeFighter's offsets.
    void SetUp() override {
        Boot();
        x0 = hero->transform()->position().x;
        asset = engine::Assets::Load<AbilityDeepFreeze>("abilities/superpowers/deep_freeze");
    }

    // A fighter of the level at hero x + dx, in its side queue: a body with the frozen bones and
    // one renderer, and a behaviour that counts its stand-ups.
    Enemy* MakeFighter(float dx, float health = 1000) {
        engine::GameObject* object = MakeObject("Fighter");
        // Kept inactive until the bones, the renderer and the health are in place, then activated
        // before Setup and before it joins its queue.
        object->SetActive(false);
        object->transform()->SetPosition({x0 + dx, 0, 1});
        Enemy* enemy = object->AddComponent<Enemy>();
        auto* ai = object->AddComponent<RecordingAI>();
        engine::GameObject* body = MakeObject("Body", object->transform());
        auto* ragdoll = body->AddComponent<::Ragdoll>();
        // Five bones, of which four get ice; the pelvis stays bare, so LiveIce reads 4 and not 5
        // on a frozen fighter.
        for (BoneType type :
             {BoneType::Pelvis, BoneType::Body, BoneType::Head, BoneType::LeftHand, BoneType::RightHand}) {
            engine::GameObject* bone = MakeObject(engine::EnumToString(type), body->transform());
            bone->transform()->SetLocalPosition({0, 1, 0});
            Ragdoll::Bone entry;
            entry._key = type;
            entry._transform = bone->transform();
            ragdoll->_bones.push_back(entry);
        }
        auto* renderer = MakeObject("Mesh", body->transform())->AddComponent<engine::MeshRenderer>();
        ragdoll->_renderers.emplace_back(renderer);
        enemy->_ragdoll = ragdoll;
        enemy->_health.Change(health);
        object->SetActive(true);
        enemy->Setup(location, Orvik::Data::EnemiesData::ItemID::Fighter, 0, nullptr);
        enemy->AddToCharacterLayer();
        location->Enemies().emplace_back(enemy);
        // Remembered per enemy so that a test can look up the stand-ups of the fighter it holds.
        ais[enemy] = ai;
        return enemy;
    }
    // 1 is the plain colour and 0.2 the full frozen tint.
    static float Saturation(Enemy* enemy) {
        return enemy->Ragdoll()->_renderers[0]->material()->GetFloat("_Saturation");
    }
    static bool Frozen(Enemy* enemy) { return enemy->HasAffector<AffectorStun>() != nullptr; }
    // The `false` leaves out inactive objects, so only ice that is showing is counted.
    static int LiveIce(Enemy* enemy) {
        int n = 0;
        for (auto* item : enemy->gameObject()->GetComponentsInChildren<Orvik::FX::FXItem>(false))
            n += item != nullptr;
        return n;
    }
    // Looked up anew on each call, because the ability goes away when it ends; null then means
    // finished.
    AbilityDeepFreeze* Running() const { return hero->HasAbility<AbilityDeepFreeze>(); }
    void Launch() { hero->AddAbility(asset, asset->abilityID, false, -1); }
    // Steps until `done` holds, at most `seconds`; the game time since `start` then.
    template <class F>
    double When(F done, double start, double seconds = 6) {
        // The limit counts from this call while the result counts from `start`. Running out of
        // frames is not reported, so callers check the returned time or the state afterwards. A
        // condition that is always false turns this into a plain wait: 5 s is 300 steps.
        for (int i = 0; i < static_cast<int>(seconds * 60) && !done(); ++i) Step();
        return engine::Time::time() - start;
    }

    float x0 = 0;
    AbilityDeepFreeze* asset = nullptr;
    std::map<Enemy*, RecordingAI*> ais;
};

TEST_F(DeepFreezeTest, RaysFreezeBothSidesThenTheClapShattersAndTheSuperpowerEndsOnItsTimeline) {
    Enemy* right = MakeFighter(1);
    Enemy* left = MakeFighter(-1);
    ASSERT_NE(right->EnemyLayer(), nullptr);
    ASSERT_NE(left->EnemyLayer(), nullptr);
    const double start = engine::Time::time();
    Launch();
    ASSERT_NE(Running(), nullptr);
    EXPECT_TRUE(Running()->Busy);
    EXPECT_TRUE(hero->IsGod());
    EXPECT_TRUE(hero->UserInputIgnore());

    // The rays start at 0.5 s and reach 1 unit a twentieth of a second later.
    EXPECT_NEAR(When([&] { return Frozen(right); }, start), 0.55, 0.04);
    EXPECT_TRUE(Frozen(left));
    EXPECT_EQ(LiveIce(right), 4) << "Body, Head and both hands";
    // From about 0.55 s this waits until about 1.75 s, beyond the second that the tint needs.
    When([] { return false; }, start, 1.2);
    EXPECT_NEAR(Saturation(right), 0.2f, 1e-4) << "fully tinted a second after the freeze";

    // The clap wave leaves at 3.5 s.
    EXPECT_NEAR(When([&] { return right->Health().CurrentValue() < 1000; }, start), 3.55, 0.04);
    EXPECT_LT(left->Health().CurrentValue(), 1000);
    EXPECT_EQ(LiveIce(right), 0) << "the ice back in the pool";
    EXPECT_EQ(right->EnemyLayer(), nullptr) << "a survivor goes limp";

    // The end at 3.83 s; god mode lasts 0.2 s of real time more.
    EXPECT_NEAR(When([&] { return Running() == nullptr; }, start), 3.83, 0.04);
    EXPECT_FALSE(hero->UserInputIgnore());
    EXPECT_TRUE(hero->IsGod());
    // 0.15 s is inside the 0.2 s of extra god mode, and the further 0.1 s makes 0.25 s, past its
    // end.
    StepSeconds(0.15);
    EXPECT_TRUE(hero->IsGod());
    StepSeconds(0.1);
    EXPECT_FALSE(hero->IsGod());

    // Up three seconds after the shatter, back to its plain colour by then.
    EXPECT_EQ(ais[right]->standUps, 0);
    When([&] { return ais[right]->standUps > 0; }, start, 4);
    EXPECT_NEAR(engine::Time::time() - start, 3.55 + 3, 0.06);
    EXPECT_NE(right->EnemyLayer(), nullptr);
    EXPECT_NEAR(Saturation(right), 1, 1e-4);
}

TEST_F(DeepFreezeTest, AGodModeEnemyIsFrozenOnceItLosesGodModeAndALateComerNeverIs) {
    Enemy* god = MakeFighter(3);
    // Set before the launch, so the front finds the enemy protected: 3 units away is 0.5 + 3 / 20
    // = 0.65 s.
    god->IsGod = true;
    const double start = engine::Time::time();
    Launch();
    When([] { return false; }, start, 0.8);
    EXPECT_FALSE(Frozen(god)) << "passed by the front at 0.65 s, still in god mode";
    // At 10 units the front arrives only at 0.5 + 10 / 20 = 1 s, after this enemy has joined at
    // 0.8 s. It stays unfrozen because it was not there when the ray set out, not because the
    // front had already gone by.
    Enemy* late = MakeFighter(10);  // joins after the ray set out
    god->IsGod = false;
    // One frame is enough: an enemy the front has passed is still watched and freezes as soon as
    // its protection ends.
    Step();
    EXPECT_TRUE(Frozen(god));
    When([] { return false; }, start, 5);
    EXPECT_FALSE(Frozen(late));
    EXPECT_FLOAT_EQ(late->Health().CurrentValue(), 1000) << "never frozen, never shattered";
    EXPECT_LT(god->Health().CurrentValue(), 1000);
}

TEST_F(DeepFreezeTest, IceOnAnEnemyThatLeftTheQueuesGoesBackAtTheEndAndItsTintWithIt) {
    Enemy* leaver = MakeFighter(2);
    Enemy* gone = MakeFighter(-2);
    const double start = engine::Time::time();
    Launch();
    When([&] { return Frozen(leaver) && Frozen(gone); }, start, 1);
    ASSERT_EQ(LiveIce(leaver), 4);
    // Done after the freeze and before the clap, so the enemy carries ice but is no longer in a
    // queue where the wave could find it.
    leaver->RemoveFromCharacterLayer();
    // Destroyed while frozen, so the ability has to reach its end with one of its victims already
    // gone.
    engine::DestroyImmediate(gone->gameObject());
    When([&] { return Running() == nullptr; }, start);
    EXPECT_FLOAT_EQ(leaver->Health().CurrentValue(), 1000) << "not shattered";
    // The clap waves run 20 units at 20 per second from 3.5 s: the rest thaws once both end.
    When([] { return false; }, start, 4.6);
    EXPECT_EQ(LiveIce(leaver), 0);
    StepSeconds(1.1);
    EXPECT_NEAR(Saturation(leaver), 1, 1e-4);
}

TEST_F(DeepFreezeTest, AnAssetWithoutItsStunFailsToLoadNamingTheFile) {
    const std::string path = "abilities/superpowers/no_stun";
    Write(path + ".json", R"({"type": "AbilityDeepFreeze"})");
    try {
        engine::Assets::Load<AbilityDeepFreeze>(path);
        // Reached only if the load returns; this records a failure without throwing, so the
        // handler below is not entered.
        ADD_FAILURE() << "loaded";
    } catch (const engine::Exception& e) {
        EXPECT_NE(std::string(e.what()).find(path + ".json"), std::string::npos) << e.what();
        // The message has to name the absent field as well as the file.
        EXPECT_NE(std::string(e.what()).find("_affector"), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace super_punch_test
