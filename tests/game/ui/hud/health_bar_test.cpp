/*
 * Checks health bars and a hit counter that an overlay places where a target in the scene projects
 * on screen. The fixture builds the camera, the overlay, the target and a full health; a test
 * binds a bar to them with Track, changes the health or moves the target, steps frames and reads
 * back anchors, texts and positions. What a bar shows follows only as frames are processed, so a
 * check made before the first step still sees an empty bar. Other tests cover the overlay itself:
 * adding and removing elements, and refusing faulty data when a template loads.
 */
#include "game/ui/health_bar.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/assets/assets.h"
#include "engine/assets/instantiate.h"
#include "engine/core/exception.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/tween/tweens.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "game/combat/heal_dig.h"
#include "game/combat/health.h"
#include "game/flow/eye.h"
#include "game/ui/hp_overlay.h"
#include "game/ui/up_bar_counter.h"
#include "tests/game/ui/ui_fixture.h"

namespace {

using Orvik::UI::HealthBar;
using Orvik::UI::HPOverlay;
using Orvik::UI::UpBarCounter;
using Orvik::UI::WorldUIKey;

// The shipped overlay under a camera rig looking down the street, a target at the origin and a
// health of 100, full.
class HealthBarTest : public ui_test::UIFixture {
protected:
    // Eye goes on the rig beside the camera because the position tests reach that camera through
    // Eye::Instance().
    HealthBarTest() {
        engine::GameObject* rig = MakeObject("Eye");
        rig->transform()->SetPosition({0, 2, -10});
        rig->AddComponent<engine::Camera>();
        rig->AddComponent<Eye>();
        overlay = engine::Instantiate(engine::Assets::Load<engine::GameObject>("templates/ui/hp_overlay"))
                      ->GetComponent<HPOverlay>();
        target = MakeObject("target")->transform();
        // The fill comes after the 100 is set, so the bars start from a full health. The fractions
        // expected below rest on it: 60 of 100 must read as 0.6.
        health.Change(100);
        health.SetToMaximum();
    }
    // Adds a bar under the key and binds it to the fixture's health, 2 units above the target. No
    // frame has run when it returns, so fill and label still stand at zero. The position tests
    // repeat the same offset in their own projection; change both together.
    HealthBar* NewBar(WorldUIKey key = WorldUIKey::PlayerBar) {
        HealthBar* bar = overlay->Add<HealthBar>(key);
        bar->Track(target, {0, 2, 0}, &health, false);
        return bar;
    }
    // A fill shows its share by its right anchor, so anchorMax().x runs from 0 for empty to 1 for
    // full.
    static float FillOf(const engine::Ref<engine::RectTransform>& rect) { return rect->anchorMax().x; }
    // A new bar that has settled on full health.
    HealthBar* SettledBar() {
        // 0.8 s covers the whole start: the fill takes 0.1 s, and the first test finds the ghost
        // full one frame and 0.7 s after the bar was made.
        HealthBar* bar = NewBar();
        StepSeconds(0.8);
        return bar;
    }

    HPOverlay* overlay = nullptr;
    engine::Transform* target = nullptr;
    ::Health health;
};

TEST_F(HealthBarTest, ANewBarStartsEmptyFillsInATenthOfASecondAndItsGhostFollowsAfterTheDelay) {
    HealthBar* bar = NewBar();
    EXPECT_FLOAT_EQ(FillOf(bar->_fill), 0);
    EXPECT_EQ(bar->_label->text(), "0");
    // Tracking alone leaves the label at "0"; it takes a processed frame to bring the health in.
    Step();
    EXPECT_EQ(bar->_label->text(), "100") << "the label shows the health from the first processed frame";
    StepSeconds(0.1);
    EXPECT_FLOAT_EQ(FillOf(bar->_fill), 1);
    EXPECT_FLOAT_EQ(FillOf(bar->_ghostFill), 0) << "the ghost waits 0.3 s of fixed steps";
    // Together with the steps before, this is 0.35 s and a frame: past the ghost's wait of 0.3 s,
    // but too early for it to have arrived.
    StepSeconds(0.25);
    EXPECT_LT(FillOf(bar->_ghostFill), 1);
    StepSeconds(0.35);
    EXPECT_FLOAT_EQ(FillOf(bar->_ghostFill), 1);
}

TEST_F(HealthBarTest, ThreeQuickHitsKeepTheGhostWaitingAndTheFourthMakesItFollowHealsToFullNotCounting) {
    HealthBar* bar = SettledBar();
    // Traced through hit: 90 makes it 1, 80 makes it 2, 100 is full and leaves it at 2, 70 makes
    // it 3.
    for (float value : {90.0f, 80.0f, 100.0f, 70.0f}) {
        health.SetCurrentValue(value);
        Step();
    }
    EXPECT_EQ(bar->hit, 3) << "the heal to full is not a change below full";
    // Half of the 0.3 s wait, so the ghost still stands at full while the fill has moved on to the
    // new value.
    StepSeconds(0.15);
    EXPECT_FLOAT_EQ(FillOf(bar->_ghostFill), 1) << "each change restarts the wait";
    // The fourth counted change, which sets hit back to 0. After another 0.31 s the ghost has come
    // down from 1 to 60 / 100 = 0.6.
    health.SetCurrentValue(60);
    Step();
    EXPECT_EQ(bar->hit, 0);
    StepSeconds(0.31);
    EXPECT_NEAR(FillOf(bar->_ghostFill), 0.6f, 1e-4);
    EXPECT_EQ(bar->_label->text(), "60");
}

TEST_F(HealthBarTest, AHiddenBarStillFollowsItsTargetAndSetsItsGhostAtOnce) {
    HealthBar* bar = SettledBar();
    // Kept from before the target moves, since the check only asks that the hidden bar went to the
    // right, not how far.
    const engine::Vector3 before = bar->transform()->localPosition();
    bar->SetActive(false);
    target->SetPosition({3, 0, 0});
    health.SetCurrentValue(50);
    Step();
    EXPECT_GT(bar->transform()->localPosition().x, before.x);
    // The ghost's routine is not running for the hidden bar, yet the ghost must still reach 50 /
    // 100 = 0.5, so its value has to arrive without that routine.
    EXPECT_FALSE(bar->GFDRoutine.IsRunning());
    StepSeconds(0.31);
    EXPECT_NEAR(FillOf(bar->_ghostFill), 0.5f, 1e-4);
}

TEST_F(HealthBarTest, TheBarSitsWhereItsTargetProjectsAndASmoothBarGlidesOnOneTween) {
    HealthBar* bar = SettledBar();
    engine::Vector2 expected;
    // LocalPoint gives the overlay's own answer for the same world point, the target plus the
    // offset from NewBar, so no screen coordinates are written into the test.
    ASSERT_TRUE(overlay->LocalPoint(Eye::Instance()->Camera(), target->position() + engine::Vector3{0, 2, 0},
                                    expected));
    EXPECT_NEAR(bar->transform()->localPosition().x, expected.x, 1e-3);
    EXPECT_NEAR(bar->transform()->localPosition().y, expected.y, 1e-3);

    bar->IsSmoothMove = true;
    // The target moves 0.1 units a frame for 30 frames, about half a second. That is shorter than
    // the second a smooth move lasts, so IsSmoothMove must still be set afterwards.
    for (int i = 0; i < 30; ++i) {
        target->SetPosition({0.1f * static_cast<float>(i), 0, 0});
        Step();
    }
    EXPECT_TRUE(bar->IsSmoothMove);
    // Kill returns how many tweens it ended, which makes it a count here: a new tween for each
    // frame would give more than 1.
    EXPECT_EQ(engine::Tweens::Kill(bar->transform()), 1) << "one move tween, retargeted every frame";
}

// Resizes a rectangle in the frame's updates, after the layout of the frame has run.
class Resizer : public engine::Behaviour {
public:
    // Null until the test sets it; Update leaves everything alone until then.
    engine::RectTransform* rect = nullptr;
    engine::Vector2 size;
    void Update() override {
        if (rect) rect->SetSizeDelta(size);
    }
};

TEST_F(HealthBarTest, TheBarSitsWhereItsTargetProjectsAlsoWhenTheOverlayWasMovedInTheFrame) {
    // The overlay at the top right corner of a canvas that grows during the updates (and is put
    // back to the screen's size by the next frame's layout).
    auto* panel = engine::RectTransform::Create("Panel");
    panel->gameObject()->AddComponent<engine::Canvas>();
    auto* rect = engine::RectTransform::Of(*overlay->gameObject());
    rect->transform()->SetParent(panel->transform(), false);
    // Both anchors at the top right corner tie the overlay to the panel's size, so a resize moves
    // it. Anchored elsewhere, it might stay put and the test would show nothing.
    rect->SetAnchors({1, 1}, {1, 1});
    HealthBar* bar = SettledBar();
    // Added after the bar has settled, so the growth first happens in the single step below.
    auto* resizer = MakeObject("resizer")->AddComponent<Resizer>();
    resizer->rect = panel;
    resizer->size = {600, 500};
    Step();
    engine::Vector2 expected;
    ASSERT_TRUE(overlay->LocalPoint(Eye::Instance()->Camera(), target->position() + engine::Vector3{0, 2, 0},
                                    expected));
    // Compared exactly, unlike the other position tests: the bar must have been placed with the
    // overlay where it stands after the resize, not where the layout had put it.
    EXPECT_EQ(bar->transform()->localPosition().x, expected.x);
    EXPECT_EQ(bar->transform()->localPosition().y, expected.y);
}

TEST_F(HealthBarTest, ASmoothMoveEndsAfterASecondAndTheBarThenFollowsAtOnce) {
    HealthBar* bar = SettledBar();
    bar->IsSmoothMove = true;
    target->SetPosition({2, 0, 0});
    // A little over the one second a smooth move lasts; the bar clears the flag itself.
    StepSeconds(1.1);
    EXPECT_FALSE(bar->IsSmoothMove);
    target->SetPosition({-2, 0, 0});
    // One frame is enough for the jump from 2 to -2, because with the flag cleared the bar no
    // longer glides.
    Step();
    engine::Vector2 expected;
    ASSERT_TRUE(overlay->LocalPoint(Eye::Instance()->Camera(), target->position() + engine::Vector3{0, 2, 0},
                                    expected));
    EXPECT_NEAR(bar->transform()->localPosition().x, expected.x, 1e-3);
}

TEST_F(HealthBarTest, AHealShowsOneNumberAtTheOffsetInUseAndItGoesBackToThePoolWhenDone) {
    HealthBar* bar = SettledBar();
    bar->DigHealth(12);
    ASSERT_EQ(bar->digs.size(), 1u);
    // Held apart from the bar's list, so the number can still be examined after the list has let
    // go of it.
    engine::Ref<Orvik::FX::HealDig> dig = bar->digs.front();
    EXPECT_EQ(dig->transform()->localPosition(), bar->_healIndicatorOffset);
    EXPECT_EQ(dig->label->text(), "+12");
    // Switches the offset between two heals, to show that a number already on screen moves to the
    // offset now in use instead of keeping its first one.
    bar->needToSetOffset2 = true;
    // The fraction is cut off, not rounded: 7.9 shows as "+7".
    bar->DigHealth(7.9f);
    ASSERT_EQ(bar->digs.size(), 1u) << "the number showing starts over";
    EXPECT_EQ(bar->digs.front().get(), dig.get());
    EXPECT_EQ(dig->transform()->localPosition(), bar->_healIndicatorOffset2);
    EXPECT_EQ(dig->label->text(), "+7");
    StepSeconds(1.1);
    // The number leaves the list and is switched off but not destroyed, so dig can still be read
    // here.
    EXPECT_TRUE(bar->digs.empty());
    EXPECT_FALSE(dig->gameObject()->activeSelf());
}

TEST_F(HealthBarTest, TheArmourFormShowsTheShieldExactlyWithArmourAndAHardEnemyShowsTheFist) {
    // Added directly, because NewBar uses the form of Track that takes a flag, while this test
    // starts with the form that takes the armour.
    HealthBar* bar = overlay->Add<HealthBar>(WorldUIKey::EnemyBar);
    Parametr armor(ParametrType::Armor);
    armor.Change(0);
    bar->Track(target, {0, 2, 0}, &health, &armor);
    EXPECT_FALSE(bar->_shield->activeSelf());
    // The shield is read again only after another Track with the new armour: 0 hides it, 5 shows
    // it.
    armor.Change(5);
    bar->Track(target, {0, 2, 0}, &health, &armor);
    EXPECT_TRUE(bar->_shield->activeSelf());
    // The flag form gets no armour, so the shield goes although armor still holds 5, and the fist
    // shows instead.
    bar->Track(target, {0, 2, 0}, &health, true);
    EXPECT_TRUE(bar->_fist->activeSelf());
    EXPECT_FALSE(bar->_shield->activeSelf());
    // ShowShield and HideShield switch the shield directly, with no armour bound at this point.
    bar->ShowShield();
    EXPECT_TRUE(bar->_shield->activeSelf());
    bar->HideShield();
    EXPECT_FALSE(bar->_shield->activeSelf());
}

TEST_F(HealthBarTest, HPOverlayRemovesADeadBarInTheSameFrameAndFindsNothingForAnUnknownKey) {
    HealthBar* bar = NewBar(WorldUIKey::EnemyBar);
    // Tells when the bar is really gone: Remove empties the overlay's list at once, and after the
    // next step the reference reads as false.
    engine::Ref<HealthBar> ref(bar);
    EXPECT_EQ(overlay->_elements.size(), 1u);
    overlay->Remove(bar);
    EXPECT_TRUE(overlay->_elements.empty());
    Step();
    EXPECT_FALSE(ref);
    EXPECT_EQ(overlay->Add<HealthBar>(WorldUIKey::None), nullptr);
    EXPECT_EQ(overlay->Add<HealthBar>(WorldUIKey::PlayerCounter), nullptr) << "the counter is no bar";
}

TEST_F(HealthBarTest, HPOverlayDataWithAContainerWithoutTemplateOrElementIsRefused) {
    struct Case {
        const char* name;
        const char* container;
        const char* message;
    } cases[] = {
        {"no_template", R"({"_key": "EnemyBar"})", "has no template"},
        {"no_element", R"({"_key": "EnemyBar", "_prefab": "@templates/ui/heal_dig"})",
         "carries no bar or counter"},
    };
    for (const Case& c : cases) {
        const std::string path = std::string("templates/ui/overlay_") + c.name;
        // Each case wraps its container in the smallest overlay template that loads as far as the
        // check, and gets a path of its own that the error can be matched against.
        Write(path + ".json", std::string(R"({"type": "GameObject", "name": "Overlay", "components": [)"
                                          R"({"type": "HPOverlay", "_containers": [)") +
                                  c.container + "]}]}");
        try {
            engine::Assets::Load<engine::GameObject>(path);
            // Reached only when the load did not throw. It records a failure without leaving the
            // loop, so the other case still runs.
            ADD_FAILURE() << c.name << " loaded";
        } catch (const engine::Exception& e) {
            const std::string what = e.what();
            // The message must name both the file and the reason, so that whoever edits the data
            // can find the faulty entry.
            EXPECT_NE(what.find(path), std::string::npos) << what;
            EXPECT_NE(what.find(c.message), std::string::npos) << what;
        }
    }
}

TEST_F(HealthBarTest, AHitsLeftCounterBouncesOncePerNewValueAndFadesOutAtZero) {
    UpBarCounter* counter = overlay->Add<UpBarCounter>(WorldUIKey::PlayerCounter);
    counter->Track(target, {0, 3, 0});
    engine::Text* label = counter->CounterLabel();
    ASSERT_NE(label, nullptr);
    counter->ChangeCounter(3);
    // Long enough for the first bounce to end; otherwise the check after the repeated 3 would see
    // that bounce still running.
    StepSeconds(0.25);
    EXPECT_FLOAT_EQ(label->color().a, 1);
    EXPECT_EQ(label->text(), "3");
    counter->ChangeCounter(3);
    EXPECT_FALSE(engine::Tweens::IsTweening(label->transform())) << "the same value bounces no more";
    counter->ChangeCounter(0);
    EXPECT_TRUE(engine::Tweens::IsTweening(label->transform()));
    StepSeconds(0.25);
    // At zero the label still takes the new text, but its alpha has gone from 1 to 0.
    EXPECT_FLOAT_EQ(label->color().a, 0);
    EXPECT_EQ(label->text(), "0");
}

}  // namespace
