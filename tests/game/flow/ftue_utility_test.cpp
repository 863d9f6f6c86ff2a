/*
 * Tests the tutorial overlay by itself: the pointing finger, the highlight with its blackout, and
 * the tooltip. The fixture creates the overlay from its template, and the tests call it directly
 * and read its parts after stepping frames. Positions are compared in the overlay's local space,
 * into which Local converts screen points. Showing and hiding take time, so a check that something
 * has gone comes after a wait.
 */
#include "game/flow/ftue_utility.h"

#include <gtest/gtest.h>

#include "engine/assets/assets.h"
#include "engine/assets/instantiate.h"
#include "engine/math/quaternion.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/rect_transform_utility.h"
#include "tests/game/core/game_fixture.h"

namespace {

// The game's overlay on its own, on the overlay canvas: a world point is its own screen point.
class FTUEUtilityTest : public GameFixture {
protected:
    // The template has to be instantiated first, since Instance is expected to return the overlay
    // it brings.
    FTUEUtilityTest() {
        engine::Instantiate(engine::Assets::Load<engine::GameObject>("templates/ui/ftue_overlay"));
        overlay = FTUEUtility::Instance();
    }
    engine::Transform* At(float x, float y) {
        engine::Transform* t = MakeObject("target")->transform();
        t->SetPosition(engine::Vector3(x, y, 0));
        return t;
    }
    // The null camera fits an overlay canvas, where screen and world points coincide. The result
    // comes back through the last argument.
    engine::Vector2 Local(engine::Vector2 screenPoint) {
        engine::Vector2 local(0, 0);
        engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(
            *engine::RectTransform::Of(*overlay->gameObject()), screenPoint, nullptr, local);
        return local;
    }
    // Rounds to the nearest frame: 0.1 seconds gives 6.5, cut to 6. The added half keeps a product
    // just below a whole number from losing a frame.
    void StepSeconds(double seconds) { Step(static_cast<int>(seconds * 60 + 0.5)); }
    // In the same local space as Local, so the two can be compared directly.
    engine::Vector2 Finger() const {
        const engine::Vector3 p = overlay->_tapRoot->localPosition();
        return {p.x, p.y};
    }

    FTUEUtility* overlay = nullptr;
};

TEST_F(FTUEUtilityTest, OnlyTheLastDelayedFingerShowsAndHideTapCancelsOneStillWaiting) {
    overlay->ShowTap(At(100, 200), 0.3f);
    StepSeconds(0.1);
    // Called at 0.1 of the 0.3 seconds. The next wait runs to 0.6, well past the moment the finger
    // would have shown.
    overlay->HideTap();
    StepSeconds(0.5);
    EXPECT_FALSE(overlay->isTapActive());

    overlay->ShowTap(At(100, 200), 0.3f);
    // Replaces the request above. Nothing shows at 0.2 seconds, and at 0.4 the finger stands at
    // the second target.
    overlay->ShowTap(At(400, 900), engine::Vector2(10, 0), 0.3f);
    StepSeconds(0.2);
    EXPECT_FALSE(overlay->isTapActive());
    StepSeconds(0.2);
    ASSERT_TRUE(overlay->isTapActive());
    // The offset is added after the conversion, so it counts in overlay units and not in screen
    // pixels.
    const engine::Vector2 expected = Local({400, 900}) + engine::Vector2(10, 0);
    EXPECT_FLOAT_EQ(Finger().x, expected.x);
    EXPECT_FLOAT_EQ(Finger().y, expected.y);
    StepSeconds(0.3);
    EXPECT_FLOAT_EQ(overlay->_tapGroup->alpha(), 1);

    overlay->HideTap();
    StepSeconds(0.3);
    EXPECT_FALSE(overlay->isTapActive());
}

TEST_F(FTUEUtilityTest, AHighlightDimsInItsTypesColourOrTheDefaultAndLiftsTheElementUntilItEnds) {
    const struct {
        bool withEntries;
        engine::Color color;
    } cases[] = {{true, {0, 0, 0, 0.55f}}, {false, {0, 0, 0, 0.392f}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.withEntries);
        // The table is emptied for good, so the row without entries has to come last.
        if (!c.withEntries) overlay->_fTUEColors.clear();
        engine::GameObject* element = MakeObject("button");
        overlay->BeginHighlight(element, FTUEType::Attack);
        EXPECT_EQ(overlay->_blackoutImage->color(), c.color);
        EXPECT_TRUE(overlay->_blackout->gameObject()->activeSelf());
        auto* lifted = element->GetComponent<engine::Canvas>();
        ASSERT_NE(lifted, nullptr);
        EXPECT_TRUE(lifted->overrideSorting());
        EXPECT_EQ(lifted->sortingOrder(), overlay->_sortingOrder);
        EXPECT_NE(element->GetComponent<engine::GraphicRaycaster>(), nullptr);

        overlay->EndHighlight(element);
        // The lift and the blackout last until the closing fade is over, so they are checked only
        // after it.
        StepSeconds(0.4);
        EXPECT_EQ(element->GetComponent<engine::Canvas>(), nullptr);
        EXPECT_EQ(element->GetComponent<engine::GraphicRaycaster>(), nullptr);
        EXPECT_FALSE(overlay->_blackout->gameObject()->activeSelf());
    }
}

// The rotation set by hand serves the finger during the highlight only; EndHighlight puts it back
// to the identity, and the next finger shows that.
TEST_F(FTUEUtilityTest, AFingerAfterEndHighlightHasTheIdentityRotation) {
    engine::GameObject* element = MakeObject("button");
    overlay->_fingerRotation = engine::Euler(0, 0, 90);
    overlay->BeginHighlight(element, FTUEType::Default);
    overlay->ShowTap(At(100, 100));
    EXPECT_EQ(overlay->_tapRoot->localRotation(), engine::Euler(0, 0, 90));
    overlay->EndHighlight(element);
    overlay->ShowTap(At(100, 100));
    EXPECT_EQ(overlay->_tapRoot->localRotation(), engine::QuaternionIdentity);
}

TEST_F(FTUEUtilityTest, AToolTipsPivotFollowsItsPlaceAcrossTheOverlayOutsideTheMiddle) {
    const float width = engine::RectTransform::Of(*overlay->gameObject())->rect().width;
    // With no width, all the ratios would fall on the same x and the cases would test nothing.
    ASSERT_GT(width, 0);
    const engine::Vector2 origin = Local({0, 0});
    // The expected pivots lie on 0.2 + 0.6 * ratio: 0.1 gives 0.26, 0.2 gives 0.32 and 0.9 gives
    // 0.74. In the middle this gives 0.5 as well.
    const struct {
        float ratio, pivot;
    } cases[] = {{0.1f, 0.26f}, {0.5f, 0.5f}, {0.9f, 0.74f}, {0.2f, 0.32f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ratio);
        overlay->ShowToolTip("tap", {0, 0}, {c.ratio * width - origin.x, 70});
        EXPECT_NEAR(overlay->_toolTipRoot->pivot().x, c.pivot, 1e-5);
        EXPECT_EQ(overlay->_toolTipText->text(), "tap");
    }
    overlay->HideToolTip();
    StepSeconds(0.3);
    EXPECT_FALSE(overlay->_toolTipRoot->gameObject()->activeSelf());
}

}  // namespace
