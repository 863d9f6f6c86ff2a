/*
 * Exercises the layout groups, the content size fitter and the root canvas placement by building
 * small UI trees and comparing the resulting rectangles with numbers worked out by hand. Most
 * tests add a group to the shared box, give it children with requested sizes, run a pass and read
 * each child back through FromTopLeft. Later steps in a test change a setting and run another
 * pass, so they start from the state the earlier steps left. The last test drops the groups and
 * checks that a displaced root canvas returns to its screen placement.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/math/quaternion.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/horizontal_layout_group.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/vertical_layout_group.h"
#include "tests/engine/ui/ui_fixture.h"

using engine::RectTransform;
using engine::Vector2;

namespace {

// The child's rectangle in the parent's space, measured from the parent's top left corner:
// (left, top, width, height), as a layout designer reads it.
engine::Rect FromTopLeft(RectTransform& child) {
    // GetWorldCorners runs lower left, upper left, upper right, lower right, so 1 and 3 are the
    // two corners needed. Both go through the parent's inverse transform, which takes canvas scale
    // and position out of the result. Local y points up, hence the subtraction from yMax to get a
    // top that grows downwards. The child must have a parent with a rectangle.
    RectTransform* parent = child.parentRect();
    const engine::Rect pr = parent->rect();
    const auto corners = child.GetWorldCorners();
    const engine::Vector3 ul = parent->transform()->InverseTransformPoint(corners[1]);
    const engine::Vector3 lr = parent->transform()->InverseTransformPoint(corners[3]);
    return {ul.x - pr.xMin(), pr.yMax() - ul.y, lr.x - ul.x, ul.y - lr.y};
}

}  // namespace

// Gives each test a 300 by 100 box under a fresh canvas. The box has no layout group yet; a test
// adds the one it examines.
class LayoutTest : public UIFixture {
protected:
    engine::Canvas* canvas = nullptr;
    RectTransform* box = nullptr;
    void SetUp() override {
        canvas = MakeCanvas("canvas");
        box = RectTransform::Create("box", canvas->rectTransform());
        box->SetSizeDelta({300, 100});
    }
    // Children are laid out in the order they are created here. A size of -1 makes no request,
    // which leaves that axis to the group: the rows in the vertical test pass -1 for the width and
    // end up as wide as the box.
    RectTransform* Child(const std::string& name, float prefW, float prefH, float flexW = -1) {
        auto* rt = RectTransform::Create(name, box);
        auto* e = rt->gameObject()->AddComponent<engine::LayoutElement>();
        e->SetPreferredWidth(prefW);
        e->SetPreferredHeight(prefH);
        e->SetFlexibleWidth(flexW);
        return rt;
    }
};

// Padding reads left, right, top, bottom. The x positions accumulate: a starts at 10, b at 10 + 50
// + 5 = 65, c at 65 + 100 + 5 = 170. The inner height is 100 - 5 - 5 = 90, which is what b gets
// instead of its 200.
TEST_F(LayoutTest, HorizontalGroupPlacesChildrenInARowWithPaddingAndSpacing) {
    auto* g = box->gameObject()->AddComponent<engine::HorizontalLayoutGroup>();
    g->SetPadding({10, 10, 5, 5});
    g->SetSpacing(5);
    g->SetChildForceExpandWidth(false);
    g->SetChildForceExpandHeight(false);
    auto* a = Child("a", 50, 20);
    auto* b = Child("b", 100, 200);  // taller than the row: limited to the inner height
    auto* c = Child("c", 50, 20);
    Step();
    EXPECT_EQ(FromTopLeft(*a), engine::Rect(10, 5, 50, 20));
    EXPECT_EQ(FromTopLeft(*b), engine::Rect(65, 5, 100, 90));
    EXPECT_EQ(FromTopLeft(*c), engine::Rect(170, 5, 50, 20));
    EXPECT_EQ(g->GetPreferredSize(0), 10 + 50 + 5 + 100 + 5 + 50 + 10);

    // Spacing changes re-flow at the next pass; an ignored child leaves a gap for no one.
    g->SetSpacing(0);
    // With b out of the flow and no spacing, c follows a directly at 10 + 50 = 60.
    b->gameObject()->GetComponent<engine::LayoutElement>()->SetIgnoreLayout(true);
    Step();
    EXPECT_EQ(FromTopLeft(*c).x, 60);
    g->SetChildAlignment(engine::TextAnchor::MiddleRight);
    // Only a remains in the flow, so the alignment is easy to read: x is 300 - 10 - 50 = 240, and
    // y is 5 + (90 - 20) / 2 = 40.
    c->gameObject()->SetActive(false);
    Step();
    EXPECT_EQ(FromTopLeft(*a), engine::Rect(240, 40, 50, 20));
}

// The fixed child takes its preferred 100 of the 300 units. The other two prefer 0, so the
// remaining 200 is split 1 to 3 by flexible width, giving 50 and 150. Width expansion is turned
// off so that the fixed child gets no share.
TEST_F(LayoutTest, FlexibleChildrenShareTheSpaceBeyondPreferredSizes) {
    auto* g = box->gameObject()->AddComponent<engine::HorizontalLayoutGroup>();
    g->SetChildForceExpandWidth(false);
    auto* fixed = Child("fixed", 100, -1);
    auto* one = Child("one", 0, -1, 1);
    auto* three = Child("three", 0, -1, 3);
    engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*box);
    EXPECT_EQ(FromTopLeft(*fixed), engine::Rect(0, 0, 100, 100));  // height forced to the row
    EXPECT_EQ(FromTopLeft(*one), engine::Rect(100, 0, 50, 100));
    EXPECT_EQ(FromTopLeft(*three), engine::Rect(150, 0, 150, 100));
}

// The fitter sets the box height to the group's preferred height, 10 + 3 * 30 + 2 * 4 + 20 = 128,
// and leaves the width at 300. The third row starts at 10 + 2 * (30 + 4) = 78. A fourth row adds
// 30 plus one more gap, giving 162.
TEST_F(LayoutTest, VerticalGroupWithFitterGrowsToItsContent) {
    auto* g = box->gameObject()->AddComponent<engine::VerticalLayoutGroup>();
    g->SetPadding({0, 0, 10, 20});
    g->SetSpacing(4);
    g->SetChildForceExpandHeight(false);
    box->SetAnchors({0.5f, 1}, {0.5f, 1});
    // With pivot and anchors on the top edge, a change of height moves the bottom edge and keeps
    // the top in place.
    box->SetPivot({0.5f, 1});
    auto* fitter = box->gameObject()->AddComponent<engine::ContentSizeFitter>();
    fitter->SetVerticalFit(engine::ContentSizeFitter::FitMode::PreferredSize);
    for (int i = 0; i < 3; ++i) Child("row" + std::to_string(i), -1, 30);
    Step();
    EXPECT_EQ(box->rect().height, 10 + 30 * 3 + 4 * 2 + 20);
    EXPECT_EQ(box->rect().width, 300);
    EXPECT_EQ(FromTopLeft(*box->transform()->GetChild(2)->gameObject()->GetComponent<RectTransform>()),
              engine::Rect(0, 78, 300, 30));
    Child("row3", -1, 30);
    Step();
    EXPECT_EQ(box->rect().height, 162);
}

// Two columns of 100 with a gap of 10 fill the 210 width, and five cells need three rows, 170
// high. Filling by rows puts child 3 in the second column of the second row, at (110, 60).
// Starting from the right mirrors x to 0; starting from the bottom leaves y at 60, since the
// second of three rows is the middle one. Filling by columns puts three cells in the first column,
// so child 3 heads the second.
TEST_F(LayoutTest, GridFillsRowsFromTheStartCorner) {
    struct Case {
        engine::GridLayoutGroup::Corner corner;
        engine::GridLayoutGroup::Axis axis;
        engine::Rect fourth;  // where child 3 (of 5) lands
    };
    using G = engine::GridLayoutGroup;
    const Case cases[] = {
        {G::Corner::UpperLeft, G::Axis::Horizontal, {110, 60, 100, 50}},
        {G::Corner::UpperRight, G::Axis::Horizontal, {0, 60, 100, 50}},
        {G::Corner::LowerLeft, G::Axis::Horizontal, {110, 60, 100, 50}},
        {G::Corner::UpperLeft, G::Axis::Vertical, {110, 0, 100, 50}},
    };
    for (const auto& c : cases) {
        box->SetSizeDelta({210, 170});
        auto* g = box->gameObject()->AddComponent<engine::GridLayoutGroup>();
        g->SetCellSize({100, 50});
        g->SetSpacing({10, 10});
        g->SetConstraint(G::Constraint::FixedColumnCount);
        g->SetConstraintCount(2);
        g->SetStartCorner(c.corner);
        g->SetStartAxis(c.axis);
        std::vector<RectTransform*> kids;
        for (int i = 0; i < 5; ++i) kids.push_back(RectTransform::Create("cell" + std::to_string(i), box));
        Step();
        EXPECT_EQ(FromTopLeft(*kids[3]), c.fourth) << static_cast<int>(c.corner) << static_cast<int>(c.axis);
        EXPECT_EQ(g->GetPreferredSize(1), 50 * 3 + 20);
        // The box is shared by the cases, so the group and its cells go at once; leftover cells
        // would count as children in the next round.
        engine::DestroyImmediate(g);
        for (auto* k : kids) engine::DestroyImmediate(k->gameObject());
    }
}

// A frame with no enabled group or fitter leaves the layouts as they are; one enabled again
// re-flows at the next pass.
TEST_F(LayoutTest, GroupReflowsOnceEnabledAgain) {
    auto* g = box->gameObject()->AddComponent<engine::HorizontalLayoutGroup>();
    g->SetChildForceExpandWidth(false);
    auto* a = Child("a", 50, 20);
    auto* b = Child("b", 70, 20);
    Step();
    EXPECT_EQ(FromTopLeft(*b).x, 50);
    g->SetEnabled(false);
    // The new width is set while the group is off, so b stays at 50 in the next pass. Enabling the
    // group must be enough to bring the change in and move b to 80.
    a->gameObject()->GetComponent<engine::LayoutElement>()->SetPreferredWidth(80);
    Step();
    EXPECT_EQ(FromTopLeft(*b).x, 50);
    g->SetEnabled(true);
    Step();
    EXPECT_EQ(FromTopLeft(*b).x, 80);
    EXPECT_EQ(FromTopLeft(*a).width, 80);
}

// A root canvas found in place is passed over until something of its placement changes; each
// change below puts it back where a root belongs: centred on the screen, screen-sized in canvas
// units, at the scale its scaler gives.
TEST_F(LayoutTest, ARootCanvasLeftInPlaceIsPutBackAfterAnyChangeOfItsPlacement) {
    engine::GameObject* holder = MakeObject("holder");
    // A plain holder without a canvas leaves this one a root, while letting the later cases
    // displace it through its parent.
    canvas->transform()->SetParent(holder->transform(), false);
    auto* scaler = canvas->gameObject()->AddComponent<engine::CanvasScaler>();
    scaler->SetUiScaleMode(engine::CanvasScaler::ScaleMode::ConstantPixelSize);
    scaler->SetScaleFactor(2);
    struct Case {
        const char* what;
        std::function<void()> change;
        Vector2 screen;
        float scale;
    };
    RectTransform* rect = canvas->rectTransform();
    // The cases run in order on one canvas and their effects stay: the holder remains moved and
    // scaled, and the 800 by 600 screen still applies when the scale changes to 4 and then falls
    // back to 1.
    const Case cases[] = {
        {"nothing", [] {}, {1000, 1000}, 2},
        {"moved",
         [&] {
             canvas->transform()->SetPosition({3, 4, 5});
         },
         {1000, 1000},
         2},
        {"turned", [&] { canvas->transform()->SetRotation(engine::Euler(0, 30, 0)); }, {1000, 1000}, 2},
        {"rescaled",
         [&] {
             canvas->transform()->SetLocalScale({1, 1, 1});
         },
         {1000, 1000},
         2},
        {"resized",
         [&] {
             rect->SetSizeDelta({10, 10});
         },
         {1000, 1000},
         2},
        {"re-anchored",
         [&] {
             rect->SetAnchors({0.5f, 0.5f}, {1, 1});
         },
         {1000, 1000},
         2},
        {"its parent moved",
         [&] {
             holder->transform()->SetPosition({7, 0, 0});
         },
         {1000, 1000},
         2},
        {"its parent rescaled",
         [&] {
             holder->transform()->SetLocalScale({4, 4, 4});
         },
         {1000, 1000},
         2},
        {"a new screen", [] { engine::UIScreen::SetSize(800, 600); }, {800, 600}, 2},
        {"a new scale", [&] { scaler->SetScaleFactor(4); }, {800, 600}, 4},
        {"its scaler off", [&] { scaler->SetEnabled(false); }, {800, 600}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Twice: the second pass finds the canvas in place.
        engine::UISystem::UpdateLayout();
        engine::UISystem::UpdateLayout();
        c.change();
        engine::UISystem::UpdateLayout();
        const engine::Vector3 at = canvas->transform()->position();
        EXPECT_FLOAT_EQ(at.x, c.screen.x / 2);
        EXPECT_FLOAT_EQ(at.y, c.screen.y / 2);
        EXPECT_FLOAT_EQ(at.z, 0);
        EXPECT_EQ(canvas->transform()->rotation(), engine::Quaternion(1, 0, 0, 0));
        // World scale is compared, so the holder's own scale has to be cancelled: under a holder
        // scaled by 4, a wanted 2 needs a local scale of 0.5.
        EXPECT_FLOAT_EQ(canvas->transform()->lossyScale().x, c.scale);
        // Size times scale covers the screen: 1000 pixels at scale 2 are 500 units, and 800 by 600
        // at scale 4 is 200 by 150.
        EXPECT_EQ(rect->sizeDelta(), c.screen / c.scale);
        EXPECT_EQ(rect->anchorMin(), Vector2(0, 0));
        EXPECT_EQ(rect->anchorMax(), Vector2(0, 0));
    }
}
