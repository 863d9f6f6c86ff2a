/*
 * Checks how a status effect, here a fire, is attached to its bearer, deals damage in ticks and
 * ends by time, by death, by direct removal or with the level. The bearer hands adding and
 * removing on to Affector's static functions and stamps each hit with a step counter owned by the
 * fixture, so a test can compare whole lists of step numbers. A step is a fixed 0.125 s, which
 * lets the expected ticks be worked out by hand. StepOnce raises the counter before it runs the
 * frame, so tests that read step numbers have to go through it and not through Step alone.
 */
#include "game/combat/affector.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/scene_manager.h"
#include "engine/core/transform.h"
#include "engine/render/particle_system.h"
#include "game/combat/affector_fire.h"
#include "game/combat/ragdoll.h"
#include "game/core/runtime.h"
#include "tests/game/core/game_fixture.h"

namespace {

using engine::GameObject;
using Orvik::RuntimeFlow::Affector;
using Orvik::RuntimeFlow::AffectorFire;
using Orvik::RuntimeFlow::AttackType;
using Orvik::RuntimeFlow::IAttacker;
using Orvik::RuntimeFlow::IDamageable;

// A fighter as far as status effects see one: it takes every effect through the shared adding
// and removing, and notes each hit with the step it came in.
class Bearer : public engine::Behaviour, public IDamageable {
public:
    struct Hit {
        int step;
        float damage;
        IAttacker* attacker;
        bool needDig;
    };

    std::vector<engine::Ref<Affector>>& Affectors() override { return affectors; }
    bool IsDead() const override { return dead; }
    Affector* AddAffectorFrom(Affector* affectorTemplate) override {
        if (!affectorTemplate) return nullptr;
        return Affector::AddTo(*this, *transform(), *affectorTemplate).affector;
    }
    // Counts each call in removals, but sets removedAt only when the list really got shorter, and
    // only the first time. A call with null, or one that takes nothing out, therefore leaves
    // removedAt at -1, which the tests read as "still burning".
    void RemoveAffector(Affector* affector) override {
        ++removals;
        const size_t before = affectors.size();
        if (affector) Affector::RemoveFrom(*this, *affector);
        if (affectors.size() < before && removedAt < 0) removedAt = *step;
    }
    void AddDamage(float damage, IAttacker* attacker, AttackType, bool needDig, bool) override {
        hits.push_back({*step, damage, attacker, needDig});
    }
    ::Ragdoll* Ragdoll() const override { return body.get(); }

    std::vector<engine::Ref<Affector>> affectors;
    bool dead = false;
    engine::Ref<::Ragdoll> body;
    std::vector<Hit> hits;
    int removals = 0;
    int removedAt = -1;
    // Points at the fixture's counter and is read without a null check, so it has to be set before
    // the first hit or removal.
    const int* step = nullptr;
};

class AffectorTest : public GameFixture {
protected:
    AffectorTest() {
        // 0.125 is a power of two, so adding it up gives no rounding error: 5 s is exactly 40
        // steps and 0.5 s exactly 4. The tests that tell "exactly 0 left" from "below 0" depend on
        // that.
        app->SetFrameTime(0.125);
        bearer = MakeObject("Bearer")->AddComponent<Bearer>();
        bearer->step = &steps;
        fire = MakeFireTemplate(5, 0.5f, 20);
    }

    // A fire template with its flames under it, kept dormant under a switched-off holder (its
    // copies are switched on, as those of a template file are).
    AffectorFire* MakeFireTemplate(float duration, float delay, float damage) {
        // The holder is made on the first call and shared by later templates. Setting templates
        // back to null makes the next call build a new one, which a test has to do after a scene
        // load.
        if (!templates) {
            templates = MakeObject("Templates");
            templates->SetActive(false);
        }
        GameObject* t = MakeObject("Fire", templates->transform());
        auto* flames = MakeObject("Flames", t->transform())->AddComponent<engine::ParticleSystem>();
        auto* f = t->AddComponent<AffectorFire>();
        f->_duration = duration;
        f->_delay = delay;
        f->_damage = damage;
        f->_fx = flames;
        return f;
    }
    void StepOnce() {
        // Raised before the frame runs, so a hit in the very first frame is stamped 1 and not 0.
        ++steps;
        Step();
    }
    std::vector<int> HitSteps() const {
        std::vector<int> out;
        for (auto& h : bearer->hits) out.push_back(h.step);
        return out;
    }

    GameObject* templates = nullptr;
    int steps = 0;
    Bearer* bearer = nullptr;
    AffectorFire* fire = nullptr;
};

TEST_F(AffectorTest, AFireTicksEachTimeItsDelayHasPassedAndEndsOnceItsDurationDropsBelowZero) {
    struct Case {
        float duration, delay;
        std::vector<int> ticks;
        int endStep;
    };
    // In the first row 0.5 s have gone by after 4 steps, but a tick needs more than the delay, so
    // it comes on the 5th and the following ones are 5 steps apart, not 4. In the second row 1 s
    // is used up after 8 steps; step 9 goes below zero, and the fire still ticks in that step
    // before it is removed.
    const Case cases[] = {
        {5, 0.5f, {5, 10, 15, 20, 25, 30, 35, 40}, 41},  // exactly 0 left after step 40 is not below 0
        {1, 0, {1, 2, 3, 4, 5, 6, 7, 8, 9}, 9},          // no delay: a tick on every step
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.delay);
        bearer->hits.clear();
        bearer->removedAt = -1;
        // Both rows use the same bearer, so hits, removal step and counter start over for each.
        // The limit of 100 steps in the loop below keeps a fire that does not end from hanging the
        // run.
        steps = 0;
        AffectorFire* lasting = MakeFireTemplate(c.duration, c.delay, 20);
        lasting->destroyDelay = 10;  // kept to be looked at after its end
        auto* made = bearer->AddAffector<AffectorFire>(lasting);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->Target(), bearer);
        auto* flames = made->_fx.get();
        EXPECT_TRUE(flames->emission().enabled);
        while (bearer->removedAt < 0 && steps < 100) StepOnce();
        EXPECT_EQ(HitSteps(), c.ticks);
        EXPECT_EQ(bearer->removedAt, c.endStep);
        EXPECT_TRUE(bearer->affectors.empty());
        EXPECT_FALSE(flames->emission().enabled);
        // Stops here when no hit came, because the lines below read hits[0].
        ASSERT_FALSE(bearer->hits.empty());
        EXPECT_EQ(bearer->hits[0].damage, 20);
        EXPECT_EQ(bearer->hits[0].attacker, made);  // the fire is the attacker
        EXPECT_TRUE(bearer->hits[0].needDig);
    }
}

TEST_F(AffectorTest, ASecondFireRestoresTheFullDurationAndItsTickTimerRunsOn) {
    auto* first = bearer->AddAffector<AffectorFire>(fire);
    for (int i = 0; i < 17; ++i) StepOnce();  // ticks at 5, 10, 15; 2 steps towards the next
    EXPECT_FLOAT_EQ(first->Duration(), 5 - 17 * 0.125f);
    auto* second = bearer->AddAffector<AffectorFire>(MakeFireTemplate(5, 0.5f, 99));
    // A second fire of the same class gives back the one already burning, and the list keeps its
    // single entry.
    EXPECT_EQ(second, first);
    EXPECT_EQ(bearer->affectors.size(), 1u);
    EXPECT_FLOAT_EQ(first->Duration(), 5);
    EXPECT_FLOAT_EQ(first->Damage(), 20);  // the template's own values stay with the template
    second->SetDamage(50);                 // what the source does with what it gets back
    // The last tick was at step 15 and the second fire came at 17. Three more steps reach 20, the
    // next tick of the old rhythm; a timer restarted at 17 would have ticked at 22.
    for (int i = 0; i < 3; ++i) StepOnce();
    EXPECT_EQ(HitSteps(), (std::vector<int>{5, 10, 15, 20}));
    // The tick at step 20 carries the 50 set on the running fire, neither its first 20 nor the
    // second template's 99.
    EXPECT_EQ(bearer->hits.back().damage, 50);
}

TEST_F(AffectorTest, AFireSitsOnTheBodyBoneOrWithoutOneStaysOnTheBearer) {
    auto* placed = bearer->AddAffector<AffectorFire>(fire);
    EXPECT_EQ(placed->transform()->parent(), bearer->transform());
    // Taken off first, since adding while it still burns would renew this fire, which already has
    // its parent, and the bone would not be tried.
    bearer->RemoveAffector(placed);

    GameObject* bodyObject = MakeObject("Ragdoll", bearer->transform());
    engine::Transform* chest = MakeObject("Chest", bodyObject->transform())->transform();
    chest->SetLocalPosition({0, 1.2f, 0});
    auto* body = bodyObject->AddComponent<Ragdoll>();
    Ragdoll::Bone bone;
    bone._key = BoneType::Body;
    bone._transform = chest;
    body->_bones.push_back(bone);
    bearer->body = body;
    // Moves the template away from the origin, so the zero local position checked below can't
    // simply come from the template.
    fire->transform()->SetLocalPosition({3, 3, 3});
    auto* burning = bearer->AddAffector<AffectorFire>(fire);
    EXPECT_EQ(burning->transform()->parent(), chest);
    EXPECT_EQ(burning->transform()->localPosition(), engine::Vector3(0));
}

TEST_F(AffectorTest, AFireOnADeadOrAGoneBearerDealsNothingMoreAndItsObjectLivesOutItsDelay) {
    bearer->dead = true;
    auto* late = bearer->AddAffector<AffectorFire>(fire);  // still made and started
    ASSERT_NE(late, nullptr);
    StepOnce();
    EXPECT_TRUE(bearer->hits.empty());
    EXPECT_TRUE(bearer->affectors.empty());

    bearer->dead = false;
    bearer->removals = 0;
    fire->destroyDelay = 1;
    // A Ref turns false once its object is destroyed, so it can still be asked after the end,
    // where a raw pointer could not.
    engine::Ref<AffectorFire> smoke = bearer->AddAffector<AffectorFire>(fire);
    // Three steps stay short of the first tick at step 5. With the seven steps after the removal
    // that tick's time does go by, so the empty hit list below shows that the removal stopped the
    // damage.
    for (int i = 0; i < 3; ++i) StepOnce();
    bearer->RemoveAffector(smoke.get());  // the bearer vanishing in smoke clears it directly
    for (int i = 0; i < 7; ++i) StepOnce();
    EXPECT_TRUE(smoke);  // 0.875 s after its removal: its particles may still be out
    EXPECT_TRUE(bearer->hits.empty());
    // The eighth step after the removal completes the 1 s of destroyDelay, and the object goes.
    StepOnce();
    EXPECT_FALSE(smoke);
}

TEST_F(AffectorTest, WhenTheLevelEndsEveryFireEndsOnItsNextStep) {
    engine::SceneManager::LoadScene("Menu");
    Step();
    Runtime* runtime = Runtime::Instance();
    ASSERT_NE(runtime, nullptr);
    bearer = MakeObject("Bearer")->AddComponent<Bearer>();  // the load took the first one and the templates
    bearer->step = &steps;
    // The old holder went with the scene. Left set, the pointer would make MakeFireTemplate hang
    // the new template under a destroyed object.
    templates = nullptr;
    bearer->AddAffector<AffectorFire>(MakeFireTemplate(5, 0.5f, 20));
    StepOnce();
    EXPECT_EQ(bearer->removedAt, -1);
    runtime->isEndLevel = true;
    StepOnce();
    // This is step 2, long before the fire's own end at step 41, so the level's end is what
    // removed it.
    EXPECT_EQ(bearer->removedAt, steps);
    EXPECT_TRUE(bearer->affectors.empty());
}

}  // namespace
