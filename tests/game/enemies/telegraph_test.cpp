/*
 * Checks the warning effects that enemies show before an attack: starting and hiding them, leaving
 * one behind while its enemy moves, and sizing them by scale. Each test builds its objects by hand
 * and mostly reads the result straight after the call, stepping frames where the effect's clock or
 * a destruction needs them. MakeAim() fills the enemy and particle pointers, so tests that use
 * them call it first.
 */
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/particle_system.h"
#include "game/enemies/line_aim.h"
#include "game/enemies/radius_aim.h"
#include "game/enemies/thug_aim.h"
#include "tests/game/core/game_fixture.h"

namespace {

class TelegraphTest : public GameFixture {
protected:
    // A telegraph under an enemy, its effect on a child of its own.
    ThugAim* MakeAim() {
        enemy = MakeObject("Enemy");
        enemy->transform()->SetPosition({3, 0, 1});
        engine::GameObject* object = MakeObject("Aim", enemy->transform());
        // The position and scale differ from the defaults, so a pose that was merely reset can be
        // told from one that was kept or restored.
        object->transform()->SetLocalPosition({0, 0.02f, 1.1f});
        object->transform()->SetLocalScale({1, 1, 0.7f});
        engine::GameObject* ring = MakeObject("Ring", object->transform());
        particle = ring->AddComponent<engine::ParticleSystem>();
        // The effect starts hidden, which lets a test hide it before it has been shown at all.
        ring->SetActive(false);
        auto* aim = object->AddComponent<ThugAim>();
        aim->_particleSystem = particle;
        return aim;
    }
    engine::GameObject* enemy = nullptr;
    engine::ParticleSystem* particle = nullptr;
};

TEST_F(TelegraphTest, ShowingRestartsTheEffectAndHidingAHiddenOneKeepsItHidden) {
    ThugAim* aim = MakeAim();
    aim->EndAim();
    EXPECT_FALSE(particle->gameObject()->activeSelf());
    aim->BeginAim();
    EXPECT_TRUE(particle->gameObject()->activeSelf());
    EXPECT_TRUE(particle->isPlaying());
    Step(10);
    const double time = particle->time();
    // Without time on the clock the comparison after the second show would mean nothing.
    ASSERT_GT(time, 0);
    aim->BeginAim();
    EXPECT_LT(particle->time(), time) << "shown again, it starts from the beginning";
    aim->EndAim();
    EXPECT_FALSE(particle->gameObject()->activeSelf());
    EXPECT_FALSE(particle->isPlaying());
}

TEST_F(TelegraphTest, ADetachedTelegraphStaysWhereItWasShownAndGoesBackToItsLocalPose) {
    ThugAim* aim = MakeAim();
    engine::Transform* self = aim->transform();
    self->SetLocalRotation(engine::Euler(0, 30, 0));
    const engine::Vector3 world = self->position();
    // Passing the enemy's transform detaches the telegraph. The enemy has no parent here, so the
    // telegraph ends up with none either.
    aim->BeginAim(enemy->transform());
    EXPECT_EQ(self->parent(), nullptr) << "beside the enemy, under the enemy's parent";
    // The telegraph was shown at (3, 0.02, 2.1), the enemy's position plus the local offset, and
    // stays there while the enemy goes to x 7.
    enemy->transform()->SetPosition({7, 0, 1});
    EXPECT_EQ(self->position(), world);

    // The local pose comes back, not the world position, so the telegraph is again at its offset
    // from the enemy, now around x 7.
    aim->EndAim(enemy->transform());
    EXPECT_EQ(self->parent(), enemy->transform());
    EXPECT_EQ(self->localPosition(), engine::Vector3(0, 0.02f, 1.1f));
    EXPECT_EQ(self->localRotation(), engine::Euler(0, 30, 0));
    EXPECT_EQ(self->localScale(), engine::Vector3(1, 1, 0.7f));
    EXPECT_FALSE(particle->gameObject()->activeSelf());
}

TEST_F(TelegraphTest, HidingUnderItsParentBeforeAnyDetachingShowKeepsAValidPose) {
    ThugAim* aim = MakeAim();
    // No detaching show came before this, so there is no pose from one to return to; the one set
    // up in MakeAim() has to survive.
    aim->EndAim(enemy->transform());
    engine::Transform* self = aim->transform();
    EXPECT_EQ(self->parent(), enemy->transform());
    EXPECT_EQ(self->localRotation(), engine::QuaternionIdentity) << "never the all-zero rotation";
    EXPECT_EQ(self->localPosition(), engine::Vector3(0, 0.02f, 1.1f));
    EXPECT_EQ(self->localScale(), engine::Vector3(1, 1, 0.7f));
}

TEST_F(TelegraphTest, LineLengthIsTheZScaleAndCircleRadiusTheXAndZScale) {
    engine::GameObject* line = MakeObject("Line");
    engine::GameObject* effect = MakeObject("Effect", line->transform());
    effect->transform()->SetLocalScale({0.5f, 2, 1});
    auto* aim = line->AddComponent<LineAim>();
    aim->_particleSystem = effect->AddComponent<engine::ParticleSystem>();
    // Only z of the effect's scale changes, from 1 to 4.5; the width of 0.5 and the height of 2
    // stay.
    aim->SetLenght(4.5f);
    EXPECT_EQ(aim->Lenght(), 4.5f);
    EXPECT_EQ(effect->transform()->localScale(), engine::Vector3(0.5f, 2, 4.5f));
    aim->BeginAim();
    EXPECT_TRUE(aim->_particleSystem->isPlaying());
    // This reference turns false once the object is destroyed, so it can be tested after the step,
    // when the raw pointers to the line must no longer be used.
    engine::Ref<engine::GameObject> kept(line);
    aim->EndAim();
    Step();
    EXPECT_FALSE(kept) << "the line goes with its wind-up";

    engine::GameObject* circle = MakeObject("Circle");
    circle->transform()->SetLocalScale({1, 0.3f, 1});
    auto* radius = circle->AddComponent<RadiusAim>();
    radius->_radiusRoot = circle->transform();
    // The radius goes into x and z alike, while the height of 0.3 is left alone.
    radius->SetRadius(2.5f);
    EXPECT_EQ(circle->transform()->localScale(), engine::Vector3(2.5f, 0.3f, 2.5f));
}

}  // namespace
