/*
 * Checks how anchors, pivots and offsets turn into Transform positions and back, and how screen
 * points map to local ones with or without a camera bridge. The later tests turn to the layout
 * pass: they settle a tree with UISystem::UpdateLayout, make a change, run the pass again and
 * compare the outcome with worked positions, in the largest test also with a full SyncTree. The
 * screen size is static state behind UIScreen, so the table tests that change it set it again at
 * the start of each round.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "engine/assets/field_context.h"
#include "engine/assets/fields.h"
#include "engine/assets/instantiate.h"
#include "engine/assets/json_view.h"
#include "engine/ui/canvas_camera_bridge.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/rect_transform_utility.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/ui_types.h"
#include "tests/engine/ui/ui_fixture.h"

using engine::RectTransform;
using engine::RectTransformUtility;
using engine::Vector2;
using engine::Vector3;

namespace {
// Compares each axis within a thousandth, since positions that went through matrices or scales
// need not be bit-exact. The optional text tells which corner failed.
void ExpectNear(Vector3 a, Vector3 b, const char* what = "") {
    EXPECT_NEAR(a.x, b.x, 1e-3f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-3f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-3f) << what;
}
}  // namespace

class RectTransformTest : public UIFixture {};

// Offsets are distances from the anchor corners, so a stretched child keeps its margins while its
// size changes. In the 100 by 100 parent it spans -40 to 40 and -40 to 30, which is 80 by 70;
// rect() measures from the child's own centre pivot, hence y = -35. In the 200 by 50 parent it
// spans -90 to 90 and -15 to 5.
TEST_F(RectTransformTest, StretchedChildFollowsItsParentsSize) {
    auto* parent = RectTransform::Create("parent");
    parent->SetSizeDelta({100, 100});
    auto* child = RectTransform::Create("child", parent);
    child->SetAnchors({0, 0}, {1, 1});
    child->SetOffsetMin({10, 10});
    child->SetOffsetMax({-10, -20});
    EXPECT_EQ(child->rect(), engine::Rect(-40, -35, 80, 70));
    parent->SetSizeDelta({200, 50});
    EXPECT_EQ(child->rect().size(), Vector2(180, 20));
    const auto corners = child->GetWorldCorners();
    ExpectNear(corners[0], {-90, -15, 0}, "lower left");
    ExpectNear(corners[2], {90, 5, 0}, "upper right");
    EXPECT_EQ(child->offsetMin(), Vector2(10, 10));
    EXPECT_EQ(child->offsetMax(), Vector2(-10, -20));
}

// Both anchors and the pivot sit at the upper right, so the position is the parent's corner plus
// the offset: 50 - 5 = 45 at first, then (150 - 5, 20 - 5) once the parent is 300 by 40.
TEST_F(RectTransformTest, CornerAnchoredChildKeepsItsOffsetFromThatCorner) {
    auto* parent = RectTransform::Create("parent");
    parent->SetSizeDelta({100, 100});
    auto* child = RectTransform::Create("child", parent);
    child->SetAnchors({1, 1}, {1, 1});
    child->SetPivot({1, 1});
    child->SetSizeDelta({20, 10});
    child->SetAnchoredPosition({-5, -5});
    ExpectNear(child->transform()->position(), {45, 45, 0});
    parent->SetSizeDelta({300, 40});
    // The Transform follows at once, so plain world reads see it too.
    ExpectNear(child->transform()->position(), {145, 15, 0});
    EXPECT_EQ(child->anchoredPosition(), Vector2(-5, -5));
}

// A write to the plain Transform is read back relative to the anchor. The parent's lower left
// corner is at (-50, -50), so local (-30, 20) becomes (20, 70), and z passes through unchanged.
TEST_F(RectTransformTest, ForeignPositionWritesBecomeTheAnchoredPosition) {
    auto* parent = RectTransform::Create("parent");
    parent->SetSizeDelta({100, 100});
    auto* child = RectTransform::Create("child", parent);
    child->SetAnchors({0, 0}, {0, 0});
    child->transform()->SetLocalPosition({-30, 20, 7});
    EXPECT_EQ(child->anchoredPosition(), Vector2(20, 70));
    EXPECT_EQ(child->anchoredPosition3D(), Vector3(20, 70, 7));

    // Re-parenting that keeps the world position keeps the element where it is on screen.
    auto* other = RectTransform::Create("other");
    other->SetSizeDelta({10, 10});
    other->transform()->SetPosition({100, 0, 0});
    // World x of -30 is local -130 under a parent at 100. Its lower left anchor lies at (-5, -5),
    // so the anchored position becomes (-130 + 5, 20 + 5).
    child->transform()->SetParent(other->transform(), true);
    ExpectNear(child->transform()->position(), {-30, 20, 7});
    EXPECT_EQ(child->anchoredPosition(), Vector2(-125, 25));
}

// The parent spans -100 to 100 and -50 to 50. An inset of 10 from the left with size 50 gives x
// from -90 to -40; an inset of 5 from the top with size 20 gives y from 45 down to 25. Each call
// settles one axis, so it takes two to place the child.
TEST_F(RectTransformTest, InsetFromParentEdgesPlacesAsLayoutsDo) {
    auto* parent = RectTransform::Create("parent");
    parent->SetSizeDelta({200, 100});
    auto* child = RectTransform::Create("child", parent);
    child->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Left, 10, 50);
    child->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, 5, 20);
    auto c = child->GetWorldCorners();
    ExpectNear(c[1], {-90, 45, 0}, "upper left");
    ExpectNear(c[3], {-40, 25, 0}, "lower right");
    child->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 70);
    EXPECT_EQ(child->rect().width, 70);
}

TEST_F(RectTransformTest, ScaledCanvasCoversTheScreen) {
    struct Case {
        engine::CanvasScaler::ScreenMatchMode mode;
        float match;
        Vector2 screen;
        float scale;
    };
    using M = engine::CanvasScaler::ScreenMatchMode;
    // Against the 1080 by 1280 reference, a 1080 by 1920 screen has a width ratio of 1 and a
    // height ratio of 1.5. Match 0 takes the width, 1 the height, and 0.5 their geometric mean,
    // sqrt(1 * 1.5). Expand takes the smaller ratio and Shrink the larger.
    const Case cases[] = {
        {M::MatchWidthOrHeight, 0, {1080, 1920}, 1.0f},
        {M::MatchWidthOrHeight, 1, {1080, 1920}, 1.5f},
        {M::MatchWidthOrHeight, 0.5f, {1080, 1920}, std::sqrt(1.5f)},
        {M::Expand, 0, {1080, 1920}, 1.0f},
        {M::Shrink, 0, {1080, 1920}, 1.5f},
        {M::MatchWidthOrHeight, 0, {2160, 3840}, 2.0f},
    };
    for (const auto& c : cases) {
        engine::UIScreen::SetSize(static_cast<int>(c.screen.x), static_cast<int>(c.screen.y));
        auto* canvas = MakeCanvas("canvas");
        auto* scaler = canvas->gameObject()->AddComponent<engine::CanvasScaler>();
        scaler->SetUiScaleMode(engine::CanvasScaler::ScaleMode::ScaleWithScreenSize);
        scaler->SetReferenceResolution({1080, 1280});
        scaler->SetScreenMatchMode(c.mode);
        scaler->SetMatchWidthOrHeight(c.match);
        // Applies the scaler settings at once, with no layout pass, so the assertions below see
        // the new scale.
        canvas->UpdateRootPlacement();
        EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-4f);
        const auto corners = canvas->rectTransform()->GetWorldCorners();
        ExpectNear(corners[0], {0, 0, 0}, "screen lower left");
        ExpectNear(corners[2], {c.screen.x, c.screen.y, 0}, "screen upper right");
        EXPECT_NEAR(canvas->rectTransform()->rect().width * c.scale, c.screen.x, 1e-2f);
        engine::DestroyImmediate(canvas->gameObject());
    }
}

// Off-centre pivot, rotation and uneven scale are combined so that a mistake in the order of the
// conversions shows up. With a null camera, screen pixels are world units, so going to local space
// and back must return the same pixel. The points may lie outside the panel: the conversion works
// on its plane, not its bounds.
TEST_F(RectTransformTest, ScreenAndLocalPointsRoundTripThroughATurnedScaledElement) {
    auto* canvas = MakeCanvas("canvas");
    auto* scaler = canvas->gameObject()->AddComponent<engine::CanvasScaler>();
    scaler->SetScaleFactor(2.0f);
    canvas->UpdateRootPlacement();
    auto* panel = RectTransform::Create("panel", canvas->rectTransform());
    panel->SetSizeDelta({100, 50});
    panel->SetPivot({0.25f, 0.75f});
    panel->SetAnchoredPosition({40, -30});
    panel->transform()->SetLocalEulerAngles({0, 0, 30});
    panel->transform()->SetLocalScale({1.5f, 0.5f, 1});

    for (Vector2 screen :
         {Vector2(500, 500), Vector2(611.5f, 402.25f), Vector2(0, 1000), Vector2(580, 440)}) {
        Vector2 local;
        ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(*panel, screen, nullptr, local));
        const Vector3 world = panel->transform()->TransformPoint(Vector3(local, 0));
        const Vector2 back = RectTransformUtility::WorldToScreenPoint(nullptr, world);
        EXPECT_NEAR(back.x, screen.x, 1e-2f);
        EXPECT_NEAR(back.y, screen.y, 1e-2f);
    }
    // The pivot is the local origin, and the corners bound the rectangle.
    const Vector3 pivotWorld = panel->transform()->position();
    Vector2 local;
    RectTransformUtility::ScreenPointToLocalPointInRectangle(*panel, {pivotWorld.x, pivotWorld.y}, nullptr,
                                                             local);
    EXPECT_NEAR(local.x, 0, 1e-3f);
    EXPECT_NEAR(local.y, 0, 1e-3f);
    const auto corners = panel->GetWorldCorners();
    // Both points lie on the diagonal between lower left and upper right: one a tenth of the way
    // in, the other a tenth of the way out beyond the lower left corner. This holds at any
    // rotation and scale of the panel.
    const Vector3 inside = (corners[0] * 0.9f + corners[2] * 0.1f);
    const Vector3 outside = corners[0] * 1.1f - corners[2] * 0.1f;
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(*panel, {inside.x, inside.y}, nullptr));
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(*panel, {outside.x, outside.y}, nullptr));
    // Shrunk to nothing (a hidden button), it covers not even its pivot: it must not take a tap
    // meant for what lies under it.
    for (const Vector3 scale : {Vector3(0, 0, 0), Vector3(0, 1, 1), Vector3(1, 0, 1)}) {
        panel->transform()->SetLocalScale(scale);
        EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(*panel, {pivotWorld.x, pivotWorld.y},
                                                                        nullptr));
    }
}

namespace {
// A camera that sees world x, y at half size, shifted by (100, 50) pixels, looking along +z.
class HalfSizeBridge : public engine::CanvasCameraBridge {
public:
    // Inverse of WorldToScreenPoint below: pixel (105, 60) gives ((105 - 100) * 2, (60 - 50) * 2)
    // = (10, 20). The ray starts at z = -1000, the plane from which the depth below is counted.
    // Change the two methods together, or the round trip breaks.
    engine::Ray ScreenPointToRay(const engine::Component&, Vector2 p) const override {
        return engine::Ray(Vector3((p.x - 100) * 2, (p.y - 50) * 2, -1000), Vector3(0, 0, 1));
    }
    Vector3 WorldToScreenPoint(const engine::Component&, const Vector3& w) const override {
        return {w.x * 0.5f + 100, w.y * 0.5f + 50, w.z + 1000};
    }
    bool PlaceCanvas(const engine::Component&, float, float, Vector3&, engine::Quaternion&,
                     float&) const override {
        // Reports that no placement was made and leaves the output arguments untouched; the canvas
        // in this test is in world space and is positioned by hand.
        return false;
    }
};
}  // namespace

// Runs the same conversion before and after a bridge is installed. The order matters, because the
// first assertion relies on no bridge being present.
TEST_F(RectTransformTest, WorldCanvasConvertsThroughTheInstalledCameraBridge) {
    auto* cameraObject = MakeObject("camera");
    auto* camera = cameraObject->AddComponent<engine::Behaviour>();
    auto* canvas = MakeCanvas("world");
    canvas->SetRenderMode(engine::RenderMode::WorldSpace);
    canvas->SetWorldCamera(camera);
    canvas->rectTransform()->SetSizeDelta({400, 400});
    canvas->transform()->SetPosition({0, 0, 10});
    auto* panel = MakePanel("panel", canvas, {0, 0}, {100, 100});  // world x, y from -200 to -100
    std::vector<std::string> j;
    panel->gameObject()->AddComponent<PointerLog>(&j, "panel");

    // No bridge yet: the camera is ignored and screen pixels are world units.
    EXPECT_EQ(RectTransformUtility::WorldToScreenPoint(camera, {10, 20, 0}), Vector2(10, 20));
    // Install takes ownership of the bridge. From here world (10, 20) appears at (10 / 2 + 100, 20
    // / 2 + 50) = (105, 60).
    engine::CanvasCameraBridge::Install(std::make_unique<HalfSizeBridge>());
    EXPECT_EQ(RectTransformUtility::WorldToScreenPoint(camera, {10, 20, 0}), Vector2(105, 60));
    EXPECT_EQ(canvas->eventCamera(), camera);

    Vector2 local;
    // Pixel (25, -25) becomes a ray at world ((25 - 100) * 2, (-25 - 50) * 2) = (-150, -150), the
    // middle of the panel. The local result is (50, 50) because the panel's pivot is at its lower
    // left corner, (-200, -200).
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(*panel->rectTransform(), {25, -25},
                                                                         camera, local));
    EXPECT_NEAR(local.x, 50, 1e-3f);
    EXPECT_NEAR(local.y, 50, 1e-3f);
    // Sends a tap through the same pixel, so the event system also has to find the panel by way of
    // the bridge. One tap leaves five entries in the log.
    Tap({25, -25});
    EXPECT_EQ(j.size(), 5u);
}

TEST_F(RectTransformTest, RootCanvasHasTheScreenSizeAsSoonAsItWakesAndFollowsTheScreen) {
    auto* canvas = MakeCanvas("canvas");
    // Read before any layout pass, so the size must already have been set when the canvas woke.
    EXPECT_EQ(canvas->rectTransform()->rect().size(), Vector2(1000, 1000));
    auto* stretched = RectTransform::Create("panel", canvas->rectTransform());
    stretched->SetAnchors({0, 0}, {1, 1});
    stretched->SetSizeDelta({0, 0});
    engine::UIScreen::SetSize(800, 600);
    Step();
    EXPECT_EQ(stretched->rect().size(), Vector2(800, 600));
    EXPECT_EQ(canvas->pixelRect(), engine::Rect(0, 0, 800, 600));
    // With no safe area set, the whole screen counts as safe, at its new size. Once one is set,
    // yMax is its bottom plus its height, 40 + 520 = 560.
    EXPECT_EQ(engine::UIScreen::safeArea(), engine::Rect(0, 0, 800, 600));
    engine::UIScreen::SetSafeArea({0, 40, 800, 520});
    EXPECT_EQ(engine::UIScreen::safeArea().yMax(), 560);
}

namespace {

// Data read into an element that is already placed, as a loader reads a record.
void ReadInto(RectTransform& rect, const char* json) {
    // The values arrive through the type's reflected fields and not through setter calls made by
    // the test. The JSON names just the fields to change, such as sizeDelta alone.
    const engine::JsonDocument doc = engine::JsonDocument::Parse(json, "test");
    engine::ReadContext ctx("test");
    engine::detail::ReadRecord(doc.root(), &rect, &engine::detail::ReflectOf<RectTransform>, ctx);
}

// Every element's local position under the object, by path.
void Snapshot(engine::Transform& t, const std::string& path, std::map<std::string, Vector3>& out) {
    // Local positions are stored so that an entry changes when that element itself is placed anew,
    // not when something above it moves. Siblings need different names, since equal paths would
    // overwrite each other in the map.
    out[path] = t.localPosition();
    for (size_t i = 0; i < t.childCount(); ++i)
        Snapshot(*t.GetChild(i), path + "/" + t.GetChild(i)->gameObject()->name(), out);
}

}  // namespace

// The layout pass looks only where something may have moved; whatever the change, a full sync
// of the tree afterwards must find nothing left to place.
TEST_F(RectTransformTest, LayoutPassPlacesAsAFullSyncWouldAfterEachKindOfChange) {
    struct Tree {
        engine::Canvas* canvas;
        RectTransform *panel, *item, *fill, *dot, *other;
        engine::GameObject* plain;
        RectTransform* loose;
        RectTransform* copy = nullptr;
    };
    // On the 1000 by 1000 screen, panel is 800 by 800 and spans 100 to 900. The item's pivot sits
    // 10 inside its upper right corner, at (890, 890). The fill is stretched inside the item and
    // dot hangs from the fill's corner, so one change has several levels to reach. The other
    // element spans (50, 50) to (350, 250).
    const auto build = [&](const std::string& name) {
        Tree t;
        t.canvas = MakeCanvas(name);
        t.panel = RectTransform::Create("panel", t.canvas->rectTransform());
        t.panel->SetAnchors({0, 0}, {1, 1});
        t.panel->SetSizeDelta({-200, -200});
        t.item = RectTransform::Create("item", t.panel);
        t.item->SetAnchors({1, 1}, {1, 1});
        t.item->SetPivot({1, 1});
        t.item->SetSizeDelta({100, 50});
        t.item->SetAnchoredPosition({-10, -10});
        t.fill = RectTransform::Create("fill", t.item);
        t.fill->SetAnchors({0, 0}, {1, 1});
        t.fill->SetSizeDelta({-20, -20});
        t.dot = RectTransform::Create("dot", t.fill);
        t.dot->SetAnchors({1, 0}, {1, 0});
        t.dot->SetSizeDelta({4, 4});
        t.other = RectTransform::Create("other", t.canvas->rectTransform());
        t.other->SetAnchors({0, 0}, {0, 0});
        t.other->SetPivot({0, 0});
        t.other->SetSizeDelta({300, 200});
        t.other->SetAnchoredPosition({50, 50});
        // An object without a rectangle, so that loose has no parent rectangle to anchor to until
        // a case adds one.
        t.plain = MakeObject("plain", t.canvas->transform());
        t.loose = RectTransform::Create("loose", t.plain->transform());
        t.loose->SetAnchors({1, 1}, {1, 1});
        t.loose->SetSizeDelta({10, 10});
        return t;
    };
    struct Case {
        const char* change;
        std::function<void(Tree&)> apply;
        std::function<void(Tree&)> check;
    };
    const Case cases[] = {
        {"a foreign write to an element's Transform",
         [](Tree& t) {
             // The item's pivot is its upper right corner, so its centre is at local (-50, -25).
             // Measured from there, (3, 4) is the anchored position (53, 29).
             t.fill->transform()->SetLocalPosition({3, 4, 1});
         },
         [](Tree& t) { EXPECT_EQ(t.fill->anchoredPosition(), Vector2(53, 29)); }},
        {"a foreign write to a moved element's child, and data read into another",
         [](Tree& t) {
             // Three levels change before one pass. The panel's upper right corner is at local
             // (400, 400), so the item's new anchored position is (1 - 400, 2 - 400); the dot and
             // the fill are covered by the comparison with SyncTree.
             t.item->transform()->SetLocalPosition({1, 2, 0});
             t.dot->transform()->SetLocalPosition({7, 8, 0});
             ReadInto(*t.fill, R"({"sizeDelta": [-40, -40]})");
         },
         [](Tree& t) { EXPECT_EQ(t.item->anchoredPosition(), Vector2(-399, -398)); }},
        {"a foreign write to an element after its parent was resized",
         [](Tree& t) {
             t.panel->SetSizeDelta({-100, -100});
             // The resized panel is 900 by 900, so its corner is now at 450. The write has to be
             // measured against that new size, giving 1 - 450 = -449, and not against the 800 of
             // the last pass.
             t.item->transform()->SetLocalPosition({1, 2, 0});
         },
         [](Tree& t) { EXPECT_EQ(t.item->anchoredPosition(), Vector2(-449, -448)); }},
        {"a move to another parent, keeping the local position",
         [](Tree& t) { t.item->transform()->SetParent(t.other->transform(), false); },
         [](Tree& t) {
             // What survives this move is the anchored offset: the new parent's upper right corner
             // is (350, 250), and the item sits 10 inside it.
             ExpectNear(t.item->transform()->position(), {340, 240, 0});
         }},
        {"a move to another parent, keeping the world position",
         [](Tree& t) { t.item->transform()->SetParent(t.other->transform(), true); },
         [](Tree& t) {
             // The item stays at its old world place, so here the anchored position has to change
             // instead.
             ExpectNear(t.item->transform()->position(), {890, 890, 0});
         }},
        {"data read into a parent's fields",
         [](Tree& t) { ReadInto(*t.panel, R"({"sizeDelta": [-400, -100]})"); },
         [](Tree& t) {
             // The panel is now 600 by 900 about (500, 500), with its upper right corner at (800,
             // 950). The item was not touched itself but has to follow, again 10 inside.
             ExpectNear(t.item->transform()->position(), {790, 940, 0});
         }},
        {"data read into an element's anchored position",
         [](Tree& t) { ReadInto(*t.item, R"({"anchoredPosition": [-30, -40]})"); },
         [](Tree& t) {
             ExpectNear(t.item->transform()->position(), {870, 860, 0});
         }},
        {"a rectangle given to a plain object above an element", [](Tree& t) { RectTransform::Of(*t.plain); },
         [](Tree& t) {
             // The new rectangle is 100 by 100 around the canvas centre, which puts its upper
             // right corner, the anchor of loose, at (550, 550).
             ExpectNear(t.loose->transform()->position(), {550, 550, 0});
         }},
        {"a new screen size", [](Tree&) { engine::UIScreen::SetSize(600, 800); },
         [](Tree& t) {
             // The canvas becomes 600 by 800 and the panel 400 by 600 about (300, 400). Its corner
             // is (500, 700), and the item is 10 inside it.
             ExpectNear(t.item->transform()->position(), {490, 690, 0});
         }},
        {"a new screen size while the canvas is disabled",
         [](Tree& t) {
             // Disabling the component alone does not stop the canvas from following the screen:
             // the expected place is the same as with the canvas enabled.
             t.canvas->SetEnabled(false);
             engine::UIScreen::SetSize(600, 800);
         },
         [](Tree& t) {
             ExpectNear(t.item->transform()->position(), {490, 690, 0});
         }},
        {"a foreign write after a pass took the one before",
         [](Tree& t) {
             t.fill->transform()->SetLocalPosition({3, 4, 1});
             engine::UISystem::UpdateLayout();
             // The pass in between has already dealt with the first write. The second must be
             // noticed anew, giving (5 + 50, 6 + 25) = (55, 31).
             t.fill->transform()->SetLocalPosition({5, 6, 1});
         },
         [](Tree& t) { EXPECT_EQ(t.fill->anchoredPosition(), Vector2(55, 31)); }},
        {"a foreign write to the canvas's own Transform",
         [](Tree& t) {
             t.canvas->transform()->SetPosition({1, 2, 3});
         },
         [](Tree& t) {
             // A root canvas is not free to move: the pass returns it to the screen's centre, and
             // its contents end up where they started.
             ExpectNear(t.canvas->transform()->position(), {500, 500, 0});
             ExpectNear(t.item->transform()->position(), {890, 890, 0});
         }},
        {"an element deactivated, moved and activated again",
         [](Tree& t) {
             t.item->gameObject()->SetActive(false);
             engine::UISystem::UpdateLayout();
             // Written while the item is inactive, with passes on both sides. The write must not
             // be lost: after activation, local (0, 0) measured from the panel's corner at (400,
             // 400) is (-400, -400).
             t.item->transform()->SetLocalPosition({0, 0, 0});
             engine::UISystem::UpdateLayout();
             t.item->gameObject()->SetActive(true);
         },
         [](Tree& t) { EXPECT_EQ(t.item->anchoredPosition(), Vector2(-400, -400)); }},
        {"an element destroyed beside a moved one",
         [](Tree& t) {
             // The fill and dot go with the item, so after this the check may use only elements
             // outside that branch. The pass must cope with the loss and still take the write to
             // other, whose anchor is the canvas corner at (-500, -500).
             engine::DestroyImmediate(t.item->gameObject());
             t.other->transform()->SetLocalPosition({0, 0, 0});
         },
         [](Tree& t) { EXPECT_EQ(t.other->anchoredPosition(), Vector2(500, 500)); }},
        {"a copy put in the tree while its canvas is inactive",
         [](Tree& t) {
             engine::RegisterUITypes();  // a copy goes through the types' fields
             t.canvas->gameObject()->SetActive(false);
             engine::UISystem::UpdateLayout();
             // The copy enters an inactive tree, and two passes run before the canvas wakes. It
             // still has to be placed on activation, 10 inside the upper right corner of other,
             // which is (340, 240).
             t.copy = engine::Instantiate(t.item, t.other->transform());
             engine::UISystem::UpdateLayout();
             engine::UISystem::UpdateLayout();
             t.canvas->gameObject()->SetActive(true);
         },
         [](Tree& t) {
             ExpectNear(t.copy->transform()->position(), {340, 240, 0});
         }},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        // Some cases leave another screen size behind, while the numbers in the checks assume 1000
        // by 1000 at the start.
        engine::UIScreen::SetSize(1000, 1000);
        Tree t = build("canvas" + std::to_string(n++));
        // Settles the new tree first, so that the pass after the change has just that change to
        // find.
        engine::UISystem::UpdateLayout();
        c.apply(t);
        engine::UISystem::UpdateLayout();
        std::map<std::string, Vector3> afterPass, afterFullSync;
        Snapshot(*t.canvas->transform(), "canvas", afterPass);
        // Places the whole tree regardless of what is marked as moved. If this shifts anything,
        // the pass before it overlooked an element.
        t.canvas->rectTransform()->SyncTree();
        Snapshot(*t.canvas->transform(), "canvas", afterFullSync);
        EXPECT_EQ(afterPass, afterFullSync);
        c.check(t);
    }
}

// A world canvas stretched over an element outside any canvas: data read into that element
// resizes the canvas, and what is inside follows at the next pass.
TEST_F(RectTransformTest, LayoutPassFollowsDataReadIntoAnElementAboveACanvas) {
    auto* stand = RectTransform::Create("stand");
    stand->SetSizeDelta({200, 100});
    engine::Canvas* canvas = MakeCanvas("board", 0, false, stand->transform());
    canvas->SetRenderMode(engine::RenderMode::WorldSpace);
    canvas->rectTransform()->SetAnchors({0, 0}, {1, 1});
    canvas->rectTransform()->SetSizeDelta({0, 0});
    auto* corner = RectTransform::Create("corner", canvas->rectTransform());
    corner->SetAnchors({1, 1}, {1, 1});
    corner->SetSizeDelta({10, 10});
    engine::UISystem::UpdateLayout();
    ExpectNear(corner->transform()->localPosition(), {100, 50, 0});
    ReadInto(*stand, R"({"sizeDelta": [400, 300]})");
    engine::UISystem::UpdateLayout();
    ExpectNear(corner->transform()->localPosition(), {200, 150, 0});
}

// Root canvases are kept in a list as canvases wake, go and move: a change made within one frame
// decides which canvases the next pass sizes to the screen.
TEST_F(RectTransformTest, LayoutPassSizesTheRootCanvasesLeftAfterChangesWithinAFrame) {
    struct Canvases {
        engine::Canvas *outer, *nested, *lone;
    };
    // Each apply returns the canvas whose size is judged; sized says whether it should count as a
    // root and take the new screen size.
    struct Case {
        const char* change;
        std::function<engine::Canvas*(Canvases&)> apply;  // the canvas to look at
        bool sized;
    };
    const Case cases[] = {
        {"a canvas disabled and enabled again",
         [](Canvases& c) {
             c.lone->SetEnabled(false);
             c.lone->SetEnabled(true);
             return c.lone;
         },
         true},
        {"a canvas's object deactivated",
         [](Canvases& c) {
             // Unlike a canvas whose component alone is disabled, one on an inactive object is
             // passed over and keeps its old size.
             c.lone->gameObject()->SetActive(false);
             return c.lone;
         },
         false},
        {"a canvas's object deactivated and activated again",
         [](Canvases& c) {
             c.lone->gameObject()->SetActive(false);
             c.lone->gameObject()->SetActive(true);
             return c.lone;
         },
         true},
        {"the canvas above a nested one destroyed",
         [](Canvases& c) {
             // Destroys the outer Canvas component, not its object, so the nested canvas lives on
             // in the same place and becomes a root for want of a canvas above it.
             engine::DestroyImmediate(c.outer);
             return c.nested;
         },
         true},
        {"a nested canvas moved to the scene's root",
         [](Canvases& c) {
             c.nested->transform()->SetParent(nullptr);
             return c.nested;
         },
         true},
        {"a root canvas put under another canvas",
         [](Canvases& c) {
             // Under another canvas it stops being a root, so it keeps the 1000 by 1000 it had.
             c.lone->transform()->SetParent(c.outer->transform());
             return c.lone;
         },
         false},
        {"a canvas added to the object above a root canvas",
         [&](Canvases& c) {
             auto* holder = MakeObject("holder");
             c.lone->transform()->SetParent(holder->transform());
             // This pass runs while the plain holder still leaves lone a root. The canvas added
             // next turns it into a nested one although lone itself is neither moved nor touched.
             engine::UISystem::UpdateLayout();
             holder->AddComponent<engine::Canvas>();
             return c.lone;
         },
         false},
    };
    int n = 0;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.change);
        engine::UIScreen::SetSize(1000, 1000);
        const std::string tag = std::to_string(n++);
        Canvases c;
        c.outer = MakeCanvas("outer" + tag);
        c.nested = MakeCanvas("nested" + tag, 0, true, c.outer->transform());
        // A size unlike any screen used here, so the nested canvas can match the new screen only
        // if the pass sized it.
        c.nested->rectTransform()->SetSizeDelta({100, 100});
        c.lone = MakeCanvas("lone" + tag);
        engine::UISystem::UpdateLayout();
        engine::Canvas* canvas = k.apply(c);
        // The screen changes after the canvases did and before any further pass, so the size read
        // below shows which canvases that pass took for roots.
        engine::UIScreen::SetSize(700, 900);
        engine::UISystem::UpdateLayout();
        EXPECT_EQ(canvas->rectTransform()->rect().size() == Vector2(700, 900), k.sized);
    }
}
