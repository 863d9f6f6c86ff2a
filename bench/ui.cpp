#include <benchmark/benchmark.h>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/horizontal_layout_group.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/vertical_layout_group.h"

namespace {

// A menu-sized screen: 20 rows of a vertical list, each a horizontal row of an icon, a label and
// a button (about 100 graphics, 4 levels deep), like the game's bigger screens.
engine::Canvas* BuildScreen() {
    auto* canvasObject = engine::GameObject::Create("canvas");
    auto* canvas = canvasObject->AddComponent<engine::Canvas>();
    canvasObject->AddComponent<engine::GraphicRaycaster>();
    auto* list = engine::RectTransform::Create("list", canvas->rectTransform());
    list->SetAnchors({0, 0}, {1, 1});
    list->SetSizeDelta({0, 0});
    list->gameObject()->AddComponent<engine::VerticalLayoutGroup>()->SetSpacing(4);
    for (int r = 0; r < 20; ++r) {
        auto* row = engine::RectTransform::Create("row", list);
        row->gameObject()->AddComponent<engine::Image>();
        row->gameObject()->AddComponent<engine::HorizontalLayoutGroup>()->SetSpacing(8);
        for (int c = 0; c < 3; ++c) {
            auto* cell = engine::RectTransform::Create("cell", row);
            cell->gameObject()->AddComponent<engine::LayoutElement>()->SetPreferredWidth(100);
            if (c == 1)
                cell->gameObject()->AddComponent<engine::Text>()->SetText("LEVEL 3");
            else
                cell->gameObject()->AddComponent<engine::Image>();
            if (c == 2) cell->gameObject()->AddComponent<engine::Button>();
            auto* badge = engine::RectTransform::Create("badge", cell);
            badge->gameObject()->AddComponent<engine::Image>();
        }
    }
    return canvas;
}

// The per-frame UI work with no input: the layout pass of phase 4.
void LayoutPassOfAMenuScreen(benchmark::State& state) {
    engine::Log::SetEcho(false);
    engine::Application app;
    BuildScreen();
    app.Step();
    for (auto _ : state) engine::UISystem::UpdateLayout();
}
BENCHMARK(LayoutPassOfAMenuScreen)->Unit(benchmark::kMicrosecond);

// What the front end asks for every frame.
void DrawListOfAMenuScreen(benchmark::State& state) {
    engine::Log::SetEcho(false);
    engine::Application app;
    BuildScreen();
    app.Step();
    size_t items = 0;
    for (auto _ : state) items = engine::UISystem::BuildDrawList().size();
    state.counters["items"] = static_cast<double>(items);
}
BENCHMARK(DrawListOfAMenuScreen)->Unit(benchmark::kMicrosecond);

// A HUD-sized screen of anchored elements and no groups (bars, counters, buttons: about 120
// elements, 3 levels deep), as a level shows it frame after frame.
engine::Canvas* BuildHud() {
    auto* canvasObject = engine::GameObject::Create("hud");
    auto* canvas = canvasObject->AddComponent<engine::Canvas>();
    canvasObject->AddComponent<engine::GraphicRaycaster>();
    for (int p = 0; p < 8; ++p) {
        auto* panel = engine::RectTransform::Create("panel", canvas->rectTransform());
        panel->SetAnchors({p / 8.0f, 0.8f}, {(p + 1) / 8.0f, 1});
        panel->SetSizeDelta({-4, -4});
        panel->gameObject()->AddComponent<engine::Image>();
        for (int i = 0; i < 4; ++i) {
            auto* item = engine::RectTransform::Create("item", panel);
            item->SetAnchors({0, i / 4.0f}, {1, (i + 1) / 4.0f});
            item->SetSizeDelta({-8, -2});
            item->gameObject()->AddComponent<engine::Image>();
            for (int k = 0; k < 2; ++k) {
                auto* leaf = engine::RectTransform::Create("leaf", item);
                leaf->SetAnchors({k * 0.5f, 0}, {k * 0.5f, 0});
                leaf->SetSizeDelta({20, 20});
                leaf->SetAnchoredPosition({12, 10});
                if (k == 0)
                    leaf->gameObject()->AddComponent<engine::Text>()->SetText("120");
                else
                    leaf->gameObject()->AddComponent<engine::Image>();
            }
        }
    }
    return canvas;
}

// The layout pass on a HUD where nothing moved since the last pass: it only looks.
void LayoutPassOfASettledHud(benchmark::State& state) {
    engine::Log::SetEcho(false);
    engine::Application app;
    BuildHud();
    app.Step();
    for (auto _ : state) engine::UISystem::UpdateLayout();
}
BENCHMARK(LayoutPassOfASettledHud)->Unit(benchmark::kMicrosecond);

// Its floor and what the pass did before it looked only where something moved: every element of
// the same HUD placed again.
void FullSyncOfTheSameHud(benchmark::State& state) {
    engine::Log::SetEcho(false);
    engine::Application app;
    engine::Canvas* hud = BuildHud();
    app.Step();
    for (auto _ : state) hud->rectTransform()->SyncTree();
}
BENCHMARK(FullSyncOfTheSameHud)->Unit(benchmark::kMicrosecond);

// A whole frame with a finger landing or lifting on a button (one hit test and dispatch).
void FrameWithATap(benchmark::State& state) {
    engine::Log::SetEcho(false);
    engine::Application app;
    BuildScreen();
    app.Step();
    bool down = false;
    for (auto _ : state) {
        engine::Input::QueueTouch(0, down ? engine::TouchPhase::Ended : engine::TouchPhase::Began,
                                  {500, 1900});
        down = !down;
        app.Step();
    }
}
BENCHMARK(FrameWithATap)->Unit(benchmark::kMicrosecond);

}  // namespace
