/*
 * Plays finger and wheel input against small UI trees and checks which objects receive which
 * events, and in what order. A test builds canvases and panels, attaches loggers that append
 * "name:Event" strings to one shared journal, then compares the journal with the expected
 * sequence. The expectations cover the whole route of a press: the choice of the topmost graphic
 * under the point, the climb to a handler, and the resulting click, drag or scroll. Because the
 * journal accumulates, a test that makes several gestures clears it between the ones it compares.
 */
#include "engine/ui/event_system.h"

#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/execute_events.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/ui_system.h"
#include "tests/engine/ui/ui_fixture.h"

using engine::Vector2;
using Journal = std::vector<std::string>;

namespace {
// Counts frames, to show whether an object's behaviours still run.
class Counter : public engine::Behaviour {
public:
    int updates = 0;
    void Update() override { ++updates; }
};
}  // namespace

class EventSystemTest : public UIFixture {
protected:
    // Loggers receive the address of this journal. GoogleTest builds a new fixture object for each
    // test, so it starts empty there.
    Journal j;
};

TEST_F(EventSystemTest, PressOnOverlappingPanelsReachesOnlyTheTopOne) {
    auto* canvas = MakeCanvas("canvas");
    auto* a = MakePanel("A", canvas, {0, 0}, {400, 400});
    auto* b = MakePanel("B", canvas, {200, 200}, {400, 400});  // later sibling: on top
    a->gameObject()->AddComponent<PointerLog>(&j, "A");
    b->gameObject()->AddComponent<PointerLog>(&j, "B");

    // A covers 0 to 400 on both axes and B covers 200 to 600, so 300 lies in both, 100 only in A
    // and 900 in neither.
    Tap({300, 300});
    // The tap ends with Exit, so the next tap begins with a fresh Enter even at the same point.
    EXPECT_EQ(j, (Journal{"B:Enter", "B:Down", "B:Up", "B:Click", "B:Exit"}));
    j.clear();
    Tap({100, 100});
    EXPECT_EQ(j, (Journal{"A:Enter", "A:Down", "A:Up", "A:Click", "A:Exit"}));
    j.clear();
    Tap({900, 900});
    EXPECT_TRUE(j.empty());

    // A later sibling moved first goes below.
    b->transform()->SetAsFirstSibling();
    Tap({300, 300});
    EXPECT_EQ(j.front(), "A:Enter");
}

TEST_F(EventSystemTest, EventsBubbleToTheNearestEnabledHandler) {
    auto* canvas = MakeCanvas("canvas");
    auto* parent = MakePanel("parent", canvas, {0, 0}, {500, 500});
    // Only the child can be hit now. The parent can still receive events, but only those that
    // climb from the child.
    parent->SetRaycastTarget(false);
    parent->gameObject()->AddComponent<PointerLog>(&j, "P");
    auto* child = MakePanel("child", parent, {100, 100}, {100, 100});
    auto* childLog = child->gameObject()->AddComponent<PointerLog>(&j, "C");
    childLog->SetEnabled(false);
    // A graphic that takes no rays on top does not hide the child.
    MakePanel("glass", canvas, {0, 0}, {1000, 1000})->SetRaycastTarget(false);

    Tap({150, 150});
    EXPECT_EQ(j, (Journal{"P:Enter", "P:Down", "P:Up", "P:Click", "P:Exit"}));
    j.clear();
    Tap({300, 300});  // the parent itself is no ray target
    EXPECT_TRUE(j.empty());
    childLog->SetEnabled(true);
    Tap({150, 150});
    // Enter and Exit go to the object hit and also to its ancestor, while Down, Up and Click stop
    // at the nearest enabled handler. With C disabled above, P was that nearest handler and got
    // all five.
    EXPECT_EQ(j, (Journal{"C:Enter", "P:Enter", "C:Down", "C:Up", "C:Click", "C:Exit", "P:Exit"}));
}

TEST_F(EventSystemTest, CanvasGroupThatDoesNotBlockRaycastsLetsPressesThrough) {
    struct Case {
        bool topBlocks;
        bool innerIgnoresParents;
        const char* expected;
    };
    const Case cases[] = {
        {true, false, "top:Down"}, {false, false, "bottom:Down"}, {false, true, "top:Down"}};
    for (const auto& c : cases) {
        auto* canvas = MakeCanvas("canvas");
        MakePanel("bottom", canvas, {0, 0}, {500, 500})->gameObject()->AddComponent<PointerLog>(&j, "bottom");
        auto* holder = engine::RectTransform::Create("holder", canvas->transform());
        holder->gameObject()->AddComponent<engine::CanvasGroup>()->SetBlocksRaycasts(c.topBlocks);
        auto* top = MakePanel("top", holder, {-400, -400}, {200, 200});  // holder is centred on the canvas
        top->gameObject()->AddComponent<PointerLog>(&j, "top");
        // A group on the panel itself, left at its default of blocking, cuts off the holder's
        // setting. That is why the third case expects the top panel although the holder lets
        // presses through.
        if (c.innerIgnoresParents)
            top->gameObject()->AddComponent<engine::CanvasGroup>()->SetIgnoreParentGroups(true);
        Press({150, 150});
        // Entry 0 is the Enter of whichever panel was hit, so the Down is at index 1.
        EXPECT_EQ(j.at(1), c.expected) << c.topBlocks << c.innerIgnoresParents;
        Release({150, 150});
        j.clear();
        // The next pass builds its canvas in the same place, so this one must be gone or its
        // panels could take the press.
        engine::DestroyImmediate(canvas->gameObject());
    }
}

TEST_F(EventSystemTest, ButtonClicksOnlyWhenInteractableAndDisabledOnesPassTheClickUp) {
    struct Case {
        bool interactable, groupInteractable, enabled;
        // Expected results: whether the button's listener runs, and whether the click reaches the
        // panel behind it. Both are false when the button is enabled but not interactable, because
        // it uses up the click without acting on it.
        bool clicked, parentClicked;
    };
    const Case cases[] = {
        {true, true, true, true, false},
        {false, true, true, false, false},  // still the click's handler: it stops there
        {true, false, true, false, false},
        {true, true, false, false, true},
    };
    for (const auto& c : cases) {
        auto* canvas = MakeCanvas("canvas");
        auto* group = canvas->gameObject()->AddComponent<engine::CanvasGroup>();
        group->SetInteractable(c.groupInteractable);
        auto* parent = MakePanel("parent", canvas, {0, 0}, {600, 600});
        parent->gameObject()->AddComponent<PointerLog>(&j, "parent");
        auto* image = MakePanel("button", parent, {100, 100}, {200, 100});
        auto* button = image->gameObject()->AddComponent<engine::Button>();
        button->SetTargetGraphic(image);
        button->SetInteractable(c.interactable);
        button->SetEnabled(c.enabled);
        int clicks = 0;
        button->onClick.AddListener([&] { ++clicks; });
        Tap({150, 150});
        EXPECT_EQ(clicks, c.clicked ? 1 : 0) << c.interactable << c.groupInteractable << c.enabled;
        // Only clicks are counted, since the parent's logger also records events such as Enter
        // that reach it in passing.
        EXPECT_EQ(std::count(j.begin(), j.end(), "parent:Click"), c.parentClicked ? 1 : 0);
        j.clear();
        // The listener refers to this pass's click counter, so the button is destroyed before that
        // variable goes out of scope.
        engine::DestroyImmediate(canvas->gameObject());
    }
}

TEST_F(EventSystemTest, ButtonListenersAreRemovedByIdOrAllAtOnce) {
    auto* canvas = MakeCanvas("canvas");
    auto* button =
        MakePanel("button", canvas, {0, 0}, {100, 100})->gameObject()->AddComponent<engine::Button>();
    std::string got;
    auto a = button->onClick.AddListener([&] { got += "a"; });
    button->onClick.AddListener([&] { got += "b"; });
    Tap({50, 50});
    button->onClick.RemoveListener(a);
    Tap({50, 50});
    button->onClick.RemoveAllListeners();
    Tap({50, 50});
    // Listeners run in the order added: the first tap gives "ab", the second "b" after the removal
    // by id, and the third nothing.
    EXPECT_EQ(got, "abb");
}

TEST_F(EventSystemTest, DisabledCanvasTakesNothingWhileItsObjectsRun) {
    auto* canvas = MakeCanvas("canvas");
    auto* panel = MakePanel("panel", canvas, {0, 0}, {500, 500});
    panel->gameObject()->AddComponent<PointerLog>(&j, "panel");
    auto* counter = panel->gameObject()->AddComponent<Counter>();
    // Nested under the outer canvas and with a raycaster of its own, so the first tap also shows
    // that disabling the outer canvas silences the inner one.
    auto* nested = MakeCanvas("nested", 0, true, canvas->transform());
    MakePanel("inner", nested, {0, 0}, {100, 100})->gameObject()->AddComponent<PointerLog>(&j, "inner");

    canvas->SetEnabled(false);
    Tap({50, 50});
    EXPECT_TRUE(j.empty());
    EXPECT_TRUE(engine::UISystem::BuildDrawList().empty());
    // One tap spans two frames, a press and a release, and the counter ran in both although its
    // canvas was disabled.
    EXPECT_EQ(counter->updates, 2);

    canvas->SetEnabled(true);
    nested->SetEnabled(false);
    Tap({50, 50});  // the nested canvas's panel is gone; the one below takes the press
    EXPECT_EQ(j.front(), "panel:Enter");
    EXPECT_EQ(engine::UISystem::BuildDrawList().size(), 1u);
}

TEST_F(EventSystemTest, OverrideSortingPutsANestedCanvasOnTop) {
    auto* canvas = MakeCanvas("canvas");
    auto* a = MakePanel("A", canvas, {0, 0}, {300, 300});
    // The canvas sits on A itself, so inA belongs to it and not directly to the root. The tap
    // point 250 lies in A (0 to 300), inA (100 to 400) and B (200 to 500).
    auto* nested = a->gameObject()->AddComponent<engine::Canvas>();
    MakePanel("inA", a, {100, 100}, {300, 300})->gameObject()->AddComponent<PointerLog>(&j, "inA");
    MakePanel("B", canvas, {200, 200}, {300, 300})->gameObject()->AddComponent<PointerLog>(&j, "B");

    // Nested without a raycaster: its graphics take no presses at all.
    Tap({250, 250});
    EXPECT_EQ(j.front(), "B:Enter");
    j.clear();
    a->gameObject()->AddComponent<engine::GraphicRaycaster>();
    Tap({250, 250});
    EXPECT_EQ(j.front(), "B:Enter");  // drawn in hierarchy order, below the later sibling
    j.clear();
    // With the override on, the nested canvas is placed by its own sorting order, 5, instead of
    // its place in the hierarchy, which lifts it above B.
    nested->SetOverrideSorting(true);
    nested->SetSortingOrder(5);
    Tap({250, 250});
    EXPECT_EQ(j.front(), "inA:Enter");
    auto list = engine::UISystem::BuildDrawList();
    // A fatal check, because calling back() on an empty list would be undefined. The three entries
    // are A, inA and B.
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list.back().graphic->gameObject()->name(), "inA");
    EXPECT_EQ(list.back().sortingOrder, 5);
}

TEST_F(EventSystemTest, RootCanvasesStackBySortingOrderThenByOrderFound) {
    // Created first, so it would lie underneath if only the order found counted. The first tap
    // therefore proves that the sorting order comes first.
    auto* high = MakeCanvas("high", 2);
    auto* low = MakeCanvas("low", 1);
    MakePanel("H", high, {0, 0}, {100, 100})->gameObject()->AddComponent<PointerLog>(&j, "H");
    MakePanel("L", low, {0, 0}, {100, 100})->gameObject()->AddComponent<PointerLog>(&j, "L");
    Tap({50, 50});
    EXPECT_EQ(j.front(), "H:Enter");
    j.clear();
    high->SetSortingOrder(1);  // a tie: the canvas found later is on top
    Tap({50, 50});
    EXPECT_EQ(j.front(), "L:Enter");
}

TEST_F(EventSystemTest, RaycasterAddedAndRemovedAtRunTime) {
    auto* canvas = MakeCanvas("canvas", 0, false);
    MakePanel("panel", canvas, {0, 0}, {100, 100})->gameObject()->AddComponent<PointerLog>(&j, "panel");
    Tap({50, 50});
    EXPECT_TRUE(j.empty());
    auto* raycaster = canvas->gameObject()->AddComponent<engine::GraphicRaycaster>();
    Tap({50, 50});
    // A full tap logs Enter, Down, Up, Click and Exit.
    EXPECT_EQ(j.size(), 5u);
    engine::Destroy(raycaster);
    // Destroy is followed by a frame so that the removal has taken effect before the next tap.
    Step();
    j.clear();
    Tap({50, 50});
    EXPECT_TRUE(j.empty());
}

TEST_F(EventSystemTest, DraggingOffThePressedObjectExitsAndGivesNoClick) {
    auto* canvas = MakeCanvas("canvas");
    MakePanel("A", canvas, {0, 0}, {100, 100})->gameObject()->AddComponent<PointerLog>(&j, "A");
    MakePanel("B", canvas, {200, 0}, {100, 100})->gameObject()->AddComponent<PointerLog>(&j, "B");
    Press({50, 50});
    MoveTo({250, 50});
    Release({250, 50});
    // A keeps the press after the finger leaves it, so the drag events and the Up go to A, while B
    // sees only Enter and Exit. A single move both begins the drag and delivers its first Drag.
    EXPECT_EQ(j, (Journal{"A:Enter", "A:Down", "A:Exit", "B:Enter", "A:BeginDrag", "A:Drag", "A:Up",
                          "A:EndDrag", "B:Exit"}));
}

TEST_F(EventSystemTest, DragOfAScrollRectBeatsTheClickOfAButtonInside) {
    auto* canvas = MakeCanvas("canvas");
    auto* viewImage = MakePanel("view", canvas, {0, 0}, {400, 400});
    auto* scroll = viewImage->gameObject()->AddComponent<engine::ScrollRect>();
    auto* content = engine::RectTransform::Create("content", viewImage->transform());
    // Anchor and pivot are both at the top left, so an anchored y of 0 aligns the tops, and a
    // larger y moves the content up. The button fills the top 200 units of the content, which puts
    // it at 200 to 400 in the view.
    content->SetAnchors({0, 1}, {0, 1});
    content->SetPivot({0, 1});
    content->SetSizeDelta({400, 1200});
    content->SetAnchoredPosition({0, 0});
    scroll->SetContent(content);
    scroll->SetHorizontal(false);
    scroll->SetMovementType(engine::ScrollRect::MovementType::Clamped);
    auto* button =
        MakePanel("button", content, {0, 1000}, {400, 200})->gameObject()->AddComponent<engine::Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });

    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1.0f);
    Press({100, 300});
    MoveTo({100, 320});
    MoveTo({100, 350});
    Release({100, 350});
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(scroll->lastPressWasDrag());
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, 50.0f);
    // The content is 1200 high and the view 400, leaving 800 to scroll. Moving 50 from the top
    // gives 1 - 0.0625 = 0.9375.
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1.0f - 50.0f / 800.0f);

    Tap({100, 350});
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(scroll->lastPressWasDrag());

    // The wheel over the view scrolls it; wheel up shows what is above.
    engine::Input::QueueMouseMove({100, 100});
    engine::Input::QueueScroll({0, 20});
    Step();
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, 30.0f);

    // Clamped: the top of the content cannot come below the top of the view.
    Press({100, 100});
    MoveTo({100, 0});
    MoveTo({100, 10});
    Release({100, 10});
    // The drag is measured from the press point, not from the last clamped position. At the end it
    // is 90 down from a start of 30, so -60 is clamped to 0; adding the final 10 upwards to a
    // clamped 0 would have left 10.
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, 0.0f);
}

TEST_F(EventSystemTest, SecondFingerPressesOnlyWithMultiTouch) {
    for (bool multi : {true, false}) {
        engine::Input::SetMultiTouchEnabled(multi);
        auto* canvas = MakeCanvas("canvas");
        MakePanel("A", canvas, {0, 0}, {100, 100});
        MakePanel("B", canvas, {200, 0}, {100, 100})->gameObject()->AddComponent<PointerLog>(&j, "B");
        // Finger 0 stays down on A throughout, so the tap on B really is a second touch.
        Press({50, 50}, 0);
        Tap({250, 50}, 1);
        Release({50, 50}, 0);
        EXPECT_EQ(std::count(j.begin(), j.end(), "B:Click"), multi ? 1 : 0) << multi;
        j.clear();
        engine::DestroyImmediate(canvas->gameObject());
    }
}

TEST_F(EventSystemTest, CodeCanSendAPressAndAClickToAnotherButton) {
    auto* canvas = MakeCanvas("canvas");
    auto* ad = MakePanel("ad", canvas, {0, 0}, {100, 100});
    auto* button = ad->gameObject()->AddComponent<engine::Button>();
    ad->gameObject()->AddComponent<PointerLog>(&j, "ad");
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    engine::PointerEventData data;
    EXPECT_TRUE(
        engine::ExecuteEvents::Execute(ad->gameObject(), data, engine::ExecuteEvents::pointerDownHandler));
    EXPECT_TRUE(button->isPointerDown());
    engine::ExecuteEvents::Execute(ad->gameObject(), data, engine::ExecuteEvents::pointerClickHandler);
    EXPECT_EQ(clicks, 1);
    // A direct send does no hit test, so there is no Enter, and both components on the object,
    // button and logger, receive it.
    EXPECT_EQ(j, (Journal{"ad:Down", "ad:Click"}));
    // False means nothing on the object handled the event. It is not passed down to the button on
    // the child.
    EXPECT_FALSE(engine::ExecuteEvents::Execute(canvas->gameObject(), data,
                                                engine::ExecuteEvents::pointerClickHandler));
}

TEST_F(EventSystemTest, HandlerThatThrowsEndsOnlyItsCall) {
    struct Thrower : engine::Behaviour, engine::IPointerDownHandler {
        void OnPointerDown(engine::PointerEventData&) override { throw engine::Exception("bad press"); }
    };
    auto* canvas = MakeCanvas("canvas");
    auto* panel = MakePanel("panel", canvas, {0, 0}, {100, 100});
    // Added ahead of the logger, so "log:Down" would be missing if the exception stopped delivery
    // to the remaining components. Up and Click then show that the press itself also survived.
    panel->gameObject()->AddComponent<Thrower>();
    panel->gameObject()->AddComponent<PointerLog>(&j, "log");
    Tap({50, 50});
    EXPECT_TRUE(engine::Log::Contains("Thrower: bad press", engine::LogLevel::Error));
    EXPECT_EQ(j, (Journal{"log:Enter", "log:Down", "log:Up", "log:Click", "log:Exit"}));
}
