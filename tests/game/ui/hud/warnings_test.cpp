/*
 * Checks two warnings of the level's HUD: arrows for enemies just off screen, and a tint for low
 * health. The arrow test places enemies by hand and calls the detector itself, while the tint
 * tests change the hero's health and let frames run. Both start with Fight, since they need a
 * hero, and the arrows need an enemy in his queues.
 */
#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "game/enemies/enemy.h"
#include "game/flow/location.h"
#include "game/ui/hud/enemy_detector.h"
#include "game/ui/hud/low_hp_indicator.h"
#include "game/ui/popup_no_internet.h"
#include "tests/game/ui/in_level_fixture.h"

namespace ui_test {
namespace {

using Orvik::RuntimeFlow::Enemy;
using Orvik::RuntimeFlow::ScreenSpaceAnchor;
using Orvik::UI::EnemyDetector;

class EnemyDetectorTest : public InLevelFixture {
protected:
    // The first enemy found in the hero's layers, or null if there is none yet; empty entries are
    // skipped. The test waits on this before it places anything.
    Enemy* QueuedEnemy() const {
        for (const auto& layer : Hero()->Layers())
            for (const auto& enemy : layer->enemies)
                if (enemy) return enemy.get();
        return nullptr;
    }
};

// Checked in the step itself, right after the enemy is placed: the hero's queues pull enemies off
// screen back towards the view every frame.
TEST_F(EnemyDetectorTest, AnArrowLightsForAnEnemyBeyondItsEdgeOnlyWithinFiveUnitsOfIt) {
    Fight();
    ASSERT_TRUE(StepUntil([this] { return QueuedEnemy() != nullptr; }, 1800));
    EnemyDetector* detector = manager->GetScreen<EnemyDetector>();
    ASSERT_NE(detector, nullptr);
    EXPECT_FLOAT_EQ(detector->visibleZone, 5);
    Enemy* enemy = QueuedEnemy();
    auto& space = Location()->Space();
    // World points on the left and right edges of the view. The cases are offsets from them, so
    // they hold for whatever the camera shows.
    const engine::Vector3 left = space.FromSpace({0, 0}, ScreenSpaceAnchor::Left, engine::Camera::main());
    const engine::Vector3 right = space.FromSpace({0, 0}, ScreenSpaceAnchor::Right, engine::Camera::main());
    const struct {
        const char* name;
        engine::Vector3 at;
        bool left, right;
    } cases[] = {
        {"4.9 beyond the left edge", left + engine::Vector3(-4.9f, 0, 0), true, false},
        {"5.1 beyond the left edge", left + engine::Vector3(-5.1f, 0, 0), false, false},
        {"on screen", (left + right) * 0.5f, false, false},
        {"3 beyond the right edge", right + engine::Vector3(3, 0, 0), false, true},
        {"far beyond the right edge", right + engine::Vector3(40, 0, 0), false, false},
    };
    // Every other queued enemy on screen, where it counts for neither arrow.
    for (const auto& layer : Hero()->Layers())
        for (const auto& queued : layer->enemies)
            if (queued) queued->transform()->SetPosition((left + right) * 0.5f);
    // 4.9 and 5.1 lie on either side of the visibleZone of 5, so they pin the limit and not just
    // the direction.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        enemy->transform()->SetPosition(c.at);
        // Called directly instead of through a step, in which the queues would move the enemy
        // before it was judged.
        detector->Update();
        EXPECT_EQ(detector->left->enabled(), c.left);
        EXPECT_EQ(detector->right->enabled(), c.right);
    }
}

class LowHPTest : public InLevelFixture {
protected:
    // The fraction is of Value(), not of the current health, so calls do not build on each other:
    // 0.6 after 0.2 gives 60 percent, not 12.
    void SetHealth(float fraction) {
        ::Health& health = Hero()->Health();
        health.SetCurrentValue(health.Value() * fraction);
    }
    LowHPIndicator* Tint() const { return manager->lowHpIndicator.get(); }
    // Both parts are needed: during the fade the canvas is still enabled although the tint is no
    // longer active.
    bool Showing() const { return Tint()->IsActive() && Tint()->_canvas->enabled(); }
};

TEST_F(LowHPTest, ItShowsAtExactlyTwentyPercentHidesAboveAndRestsWhileAPopupIsOpen) {
    Fight();
    ASSERT_NE(Tint(), nullptr);
    EXPECT_TRUE(Tint()->ShouldUpdate()) << "switched on by the UI manager";
    EXPECT_FALSE(Showing());
    // Exactly on the limit, which must count as low.
    SetHealth(0.2f);
    Step();
    EXPECT_TRUE(Showing());
    StepSeconds(0.3);
    const float alpha = Tint()->_image->color().a;
    EXPECT_GE(alpha, Tint()->_activeFromColor.a - 1e-4f) << "then it pulses";
    EXPECT_LE(alpha, Tint()->_activeToColor.a + 1e-4f);

    SetHealth(0.6f);
    Step();
    EXPECT_FALSE(Tint()->IsActive());
    EXPECT_TRUE(Tint()->_canvas->enabled()) << "fading out";
    // The fade is over within 0.1 s, and then the canvas is switched off as well.
    StepSeconds(0.1);
    EXPECT_FALSE(Tint()->_canvas->enabled());

    SetHealth(0.1f);
    Step();
    ASSERT_TRUE(Showing());
    // Health stays at a tenth here, so only the popup can be the reason for hiding. There is no
    // fade this time: one frame later the canvas is off and the alpha 0.
    manager->ShowPopup<Orvik::UI::PopupNoInternet>();
    Step();
    EXPECT_FALSE(Tint()->IsActive());
    EXPECT_FALSE(Tint()->_canvas->enabled()) << "at once";
    EXPECT_FLOAT_EQ(Tint()->_image->color().a, 0);
    manager->HidePopupInstant(ScreenType::POPUP_NO_INTERNET);
    Step();
    EXPECT_TRUE(Showing()) << "back on the next frame";

    // With the check off, even full health for five frames does not hide the tint, so whoever
    // turns it off also freezes what is on screen.
    Tint()->SetShouldUpdate(false);
    SetHealth(1);
    Step(5);
    EXPECT_TRUE(Showing()) << "without its check it stays as it is";
}

}  // namespace
}  // namespace ui_test
