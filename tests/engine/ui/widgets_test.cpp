/*
 * Tests toggles, sliders, scrollbars, the UI draw list and UI tweens on widgets put together in
 * code from the fixture's panels. Widgets are driven by touches or by their setters and checked
 * through their values, the anchors they move and the callbacks they make. The draw tests call
 * UISystem directly after building the scene, with no step between, so they rely on it reading the
 * scene as it stands. Tween tests depend on the length of a step, since they check values part of
 * the way through.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/tween/ease.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/mask.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/scrollbar.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/toggle_group.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/ui_tweens.h"
#include "tests/engine/ui/ui_fixture.h"

using engine::Vector2;

class WidgetsTest : public UIFixture {};

TEST_F(WidgetsTest, ToggleGroupKeepsExactlyOneOn) {
    auto* canvas = MakeCanvas("canvas");
    auto* group = canvas->gameObject()->AddComponent<engine::ToggleGroup>();
    std::vector<engine::Toggle*> tabs;
    std::string changes;
    for (int i = 0; i < 3; ++i) {
        auto* image = MakePanel("tab" + std::to_string(i), canvas, {i * 100.0f, 0}, {100, 100});
        auto* t = image->gameObject()->AddComponent<engine::Toggle>();
        // Done before the toggle has a listener or a group, so it leaves nothing in changes and
        // all three start off, which leaves the choice to the group's Start.
        t->SetIsOnWithoutNotify(false);
        t->SetGroup(group);
        // The index is captured by value, since the loop variable is gone by the time a toggle
        // reports.
        t->onValueChanged.AddListener(
            [&changes, i](bool on) { changes += std::to_string(i) + (on ? "+" : "-"); });
        tabs.push_back(t);
    }
    Step();  // the group's Start turns the first on
    EXPECT_TRUE(tabs[0]->isOn());
    Tap({150, 50});
    // "0+" comes from the step above. The tap lands on tab 1 at x 100..200 and adds "0-1+": the
    // group switches the old toggle off before the tapped one reports.
    EXPECT_EQ(changes, "0+0-1+");
    Tap({150, 50});  // the only one on stays on
    EXPECT_TRUE(tabs[1]->isOn());
    EXPECT_EQ(group->ActiveToggles(), (std::vector<engine::Toggle*>{tabs[1]}));
    group->SetAllowSwitchOff(true);
    Tap({150, 50});
    EXPECT_FALSE(group->AnyTogglesOn());
    tabs[2]->SetInteractable(false);
    Tap({250, 50});
    EXPECT_FALSE(tabs[2]->isOn());
}

TEST_F(WidgetsTest, SliderFollowsThePointerAndShowsItsValue) {
    auto* canvas = MakeCanvas("canvas");
    auto* track = MakePanel("slider", canvas, {100, 0}, {400, 50});
    auto* slider = track->gameObject()->AddComponent<engine::Slider>();
    auto* fill = engine::RectTransform::Create("fill", track->rectTransform());
    // With zero offsets the fill covers exactly the area between its anchors, so the slider can
    // size it by moving anchors alone.
    fill->SetOffsetMin({0, 0});
    fill->SetOffsetMax({0, 0});
    slider->SetFillRect(fill);
    slider->SetMinValue(0);
    slider->SetMaxValue(10);
    slider->SetWholeNumbers(true);
    std::vector<float> seen;
    // Added after the range is set up, so only changes made by the pointer are recorded.
    slider->onValueChanged.AddListener([&](float v) { seen.push_back(v); });

    Press({200, 25});               // a quarter along
    EXPECT_EQ(slider->value(), 3);  // 2.5 rounds up at whole numbers
    MoveTo({460, 25});
    MoveTo({900, 25});  // past the end: clamped
    Release({900, 25});
    // The track spans x 100..500, so 460 gives 360 / 400 of 10, which is 9, and 900 is held at 10.
    // The release at the same point changes nothing and adds no entry.
    EXPECT_EQ(seen, (std::vector<float>{3, 9, 10}));
    EXPECT_EQ(fill->anchorMax(), Vector2(1, 1));
    slider->SetValue(-4);
    EXPECT_EQ(slider->value(), 0);
    EXPECT_EQ(fill->anchorMax(), Vector2(0, 1));
    EXPECT_EQ(fill->rect().width, 0);
}

TEST_F(WidgetsTest, ScrollbarHandleCoversItsShareAtItsValue) {
    auto* canvas = MakeCanvas("canvas");
    auto* track = MakePanel("bar", canvas, {100, 0}, {400, 20});
    auto* bar = track->gameObject()->AddComponent<engine::Scrollbar>();
    auto* handle = engine::RectTransform::Create("handle", track->rectTransform());
    handle->SetOffsetMin({0, 0});
    handle->SetOffsetMax({0, 0});
    bar->SetHandleRect(handle);
    EXPECT_EQ(bar->image(), track);
    // The handle starts at value * (1 - size) and is size long: size 0.5 at value 0.5 starts at
    // 0.25 and ends at 0.75. RightToLeft mirrors this, so value 0 sits at the right end. In the
    // last case size 3 becomes 1 and value -1 becomes 0.
    const struct {
        engine::Scrollbar::Direction direction;
        float size, value;
        Vector2 min, max;
    } cases[] = {
        {engine::Scrollbar::Direction::LeftToRight, 0.25f, 0, {0, 0}, {0.25f, 1}},
        {engine::Scrollbar::Direction::LeftToRight, 0.25f, 1, {0.75f, 0}, {1, 1}},
        {engine::Scrollbar::Direction::RightToLeft, 0.25f, 0, {0.75f, 0}, {1, 1}},
        {engine::Scrollbar::Direction::BottomToTop, 0.5f, 0.5f, {0, 0.25f}, {1, 0.75f}},
        {engine::Scrollbar::Direction::LeftToRight, 3, -1, {0, 0}, {1, 1}},  // both clamped
    };
    for (const auto& c : cases) {
        bar->SetDirection(c.direction);
        bar->SetSize(c.size);
        bar->SetValue(c.value);
        EXPECT_EQ(handle->anchorMin(), c.min);
        EXPECT_EQ(handle->anchorMax(), c.max);
    }
    bar->SetDirection(engine::Scrollbar::Direction::LeftToRight);
    bar->SetSize(0.5f);
    bar->SetValue(0);
    EXPECT_EQ(handle->rect().width, 200);
}

TEST_F(WidgetsTest, DrawListCarriesOrderColoursGroupAlphaAndClips) {
    auto* canvas = MakeCanvas("canvas");
    auto* back = MakePanel("back", canvas, {0, 0}, {1000, 1000});
    back->SetColor(engine::Color(1, 0, 0, 1));
    auto* window = MakePanel("window", canvas, {100, 100}, {200, 200});
    window->gameObject()->AddComponent<engine::CanvasGroup>()->SetAlpha(0.5f);
    window->gameObject()->AddComponent<engine::Mask>()->SetShowMaskGraphic(false);
    auto* label = MakePanel("labelHolder", window, {150, 150}, {200, 100})->gameObject();
    // The panel's image has to be gone at once, because no step runs before the draw list is built
    // and a leftover image would be a fourth item in it.
    engine::DestroyImmediate(label->GetComponent<engine::Image>());
    auto* text = label->AddComponent<engine::Text>();
    text->SetText("LEVEL 3");
    text->SetColor(engine::Color(0, 0, 1, 0.8f));

    const auto list = engine::UISystem::BuildDrawList();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].graphic.get(), back);
    EXPECT_TRUE(list[0].screenSpace);
    EXPECT_EQ(list[0].corners[2], engine::Vector3(1000, 1000, 0));
    // A mask that hides its graphic still keeps its place in the list and still takes rays.
    EXPECT_FALSE(list[1].visible);  // the mask's own graphic
    EXPECT_TRUE(list[1].raycastable);
    EXPECT_EQ(list[2].graphic.get(), text);
    // The text's own alpha of 0.8 times the 0.5 of the group on its parent.
    EXPECT_FLOAT_EQ(list[2].color.a, 0.4f);
    ASSERT_TRUE(list[2].clipped);
    EXPECT_EQ(list[2].clipRect, engine::Rect(100, 100, 200, 200));
    EXPECT_EQ(list[2].corners[0], engine::Vector3(250, 250, 0));

    // The label sticks out of its mask: no hit there, and the backdrop takes the press.
    EXPECT_EQ(engine::UISystem::RaycastTop({280, 280}).gameObject.get(), label);
    EXPECT_EQ(engine::UISystem::RaycastTop({400, 300}).gameObject.get(), back->gameObject());
    // A hit's depth is its place in the draw list, graphics that take no rays counted too.
    text->SetRaycastTarget(false);
    // With the text out of the way, the point still lies in the window at 100..300, which takes
    // the hit although it is not drawn. Its depth is 1, behind the backdrop at 0 and before the
    // text at 2.
    const engine::RaycastResult under = engine::UISystem::RaycastTop({280, 280});
    EXPECT_EQ(under.gameObject.get(), window->gameObject());
    EXPECT_EQ(under.depth, 1);
    window->SetRaycastTarget(false);
    EXPECT_EQ(engine::UISystem::RaycastTop({280, 280}).depth, 0);
    text->SetRaycastTarget(true);
    EXPECT_EQ(engine::UISystem::RaycastTop({280, 280}).depth, 2);
}

// Root canvases of equal order draw in the order a walk down the scene meets them, whatever the
// order they were made in; one below an inactive object, or below another canvas, is no root.
TEST_F(WidgetsTest, RootCanvasesDrawInSceneOrderNotTheOrderMade) {
    auto* late = MakeCanvas("late");
    MakePanel("lateArea", late, {0, 0}, {10, 10});
    auto* early = MakeCanvas("early");
    MakePanel("earlyArea", early, {0, 0}, {10, 10});
    auto* holder = MakeObject("holder", nullptr);
    // The holder was made after early and stands later in the scene, so this move puts late behind
    // early although it was made first.
    late->transform()->SetParent(holder->transform(), false);
    // Drawn as part of early, right after early's own graphics and before the next root.
    auto* nested = MakeCanvas("nested", 0, true, early->transform());
    MakePanel("nestedArea", nested, {0, 0}, {10, 10});
    auto* off = MakeObject("off", nullptr);
    MakePanel("offArea", MakeCanvas("offCanvas", 0, true, off->transform()), {0, 0}, {10, 10});
    off->SetActive(false);

    std::vector<std::string> names;
    for (const auto& item : engine::UISystem::BuildDrawList())
        names.push_back(item.graphic->gameObject()->name());
    EXPECT_EQ(names, (std::vector<std::string>{"earlyArea", "nestedArea", "lateArea"}));
}

TEST_F(WidgetsTest, UITweensMoveTheirComponentAndDieWithIt) {
    auto* canvas = MakeCanvas("canvas");
    auto* group = canvas->gameObject()->AddComponent<engine::CanvasGroup>();
    auto* bar = MakePanel("bar", canvas, {0, 0}, {100, 10});
    bar->SetType(engine::Image::Type::Filled);
    bar->SetFillAmount(0);
    engine::UITweens::Fade(group, 0.0f, 0.5f).SetEase(engine::Ease::Linear);
    engine::UITweens::FillAmount(bar, 1.0f, 1.0f).SetEase(engine::Ease::Linear);
    engine::UITweens::SizeDelta(bar->rectTransform(), {300, 10}, 1.0f).SetEase(engine::Ease::Linear);
    // Fifteen steps come to a quarter of a second: half of the 0.5 s fade from 1 to 0, and a
    // quarter of the way from 0 to 1 and from 100 to 300.
    Step(15);
    EXPECT_NEAR(group->alpha(), 0.5f, 1e-4f);
    EXPECT_NEAR(bar->fillAmount(), 0.25f, 1e-4f);
    EXPECT_NEAR(bar->rectTransform()->rect().width, 150.0f, 1e-2f);
    // Both of the bar's tweens still have 0.75 s to run, so the steps that follow would reach a
    // destroyed component if they did not end with it.
    engine::Destroy(bar->gameObject());
    Step(60);  // the bar's tweens went with it, the group's finished
    EXPECT_EQ(group->alpha(), 0.0f);
}
