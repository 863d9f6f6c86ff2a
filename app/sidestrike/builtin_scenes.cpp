#include "app/sidestrike/builtin_scenes.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace sidestrike {
namespace {

using engine::Color;
using engine::Vector2;

// A UI element covering the part of its parent between two corners given as fractions.
engine::RectTransform* Area(const std::string& name, engine::Transform* parent, Vector2 min, Vector2 max) {
    auto* rt = engine::RectTransform::Create(name, parent);
    rt->SetAnchors(min, max);
    rt->SetSizeDelta({0, 0});
    rt->SetAnchoredPosition({0, 0});
    return rt;
}

engine::Image* Panel(const std::string& name, engine::Transform* parent, Vector2 min, Vector2 max, Color color) {
    auto* image = Area(name, parent, min, max)->gameObject()->AddComponent<engine::Image>();
    image->SetColor(color);
    return image;
}

engine::Canvas* MakeCanvas(const std::string& name) {
    auto* go = engine::GameObject::Create(name);
    return go->AddComponent<engine::Canvas>();
}

void BuildCheckUI() {
    engine::Transform* root = MakeCanvas("Canvas")->transform();
    Panel("Yellow", root, {0.05f, 0.05f}, {0.45f, 0.15f}, {1, 1, 0, 1});

    auto* faded = Area("Faded", root, {0.55f, 0.05f}, {0.95f, 0.15f});
    faded->gameObject()->AddComponent<engine::CanvasGroup>()->SetAlpha(0.5f);
    Panel("White", faded->transform(), {0, 0}, {1, 1}, Color::white);

    // The magenta panel reaches twice as far right as its mask shows.
    auto* mask = Area("Mask", root, {0.05f, 0.2f}, {0.25f, 0.3f});
    mask->gameObject()->AddComponent<engine::RectMask2D>();
    Panel("Magenta", mask->transform(), {0, 0}, {2, 1}, {1, 0, 1, 1});

    auto* half = Panel("HalfCyan", root, {0.55f, 0.2f}, {0.95f, 0.3f}, {0, 1, 1, 1});
    half->SetType(engine::Image::Type::Filled);
    half->SetFillMethod(engine::Image::FillMethod::Horizontal);
    half->SetFillAmount(0.5f);

    // A quarter turn clockwise from the bottom fills the lower left quarter.
    auto* pie = Panel("QuarterOrange", root, {0.35f, 0.32f}, {0.65f, 0.42f}, {1, 0.5f, 0, 1});
    pie->SetType(engine::Image::Type::Filled);
    pie->SetFillMethod(engine::Image::FillMethod::Radial360);
    pie->SetFillAmount(0.25f);

    auto* title = Area("Title", root, {0.05f, 0.85f}, {0.95f, 0.95f})->gameObject()->AddComponent<engine::Text>();
    title->SetText("SIDESTRIKE");
    title->SetFontSize(40);
    title->SetColor(Color::white);
}

void BuildStressUI() {
    engine::Transform* root = MakeCanvas("Canvas")->transform();
    Panel("Frame", root, {0, 0}, {1, 1}, {0.1f, 0.1f, 0.12f, 0.25f});
    constexpr int kColumns = 8, kRows = 16;
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c) {
            const float x = static_cast<float>(c) / kColumns, y = static_cast<float>(r) / kRows;
            const std::string id = std::to_string(r * kColumns + c);
            auto* cell = Panel("Cell" + id, root, {x + 0.005f, y + 0.004f}, {x + 1.0f / kColumns - 0.005f, y + 1.0f / kRows - 0.004f},
                               Color(1, 1, 1, 0.35f));
            cell->SetSprite(c % 2 ? "button_blue" : "button_orange");
            auto* label = Area("Label", cell->transform(), {0, 0}, {1, 1})->gameObject()->AddComponent<engine::Text>();
            label->SetText(id);
            label->SetFontSize(18);
        }
}

}  // namespace

void BuiltinScenes::Register() {
    engine::SceneManager::Register("DesktopCheck", [](engine::Scene) { BuildCheckUI(); });
    engine::SceneManager::Register("DesktopStress100", [](engine::Scene) { BuildStressUI(); });
    engine::SceneManager::Register("DesktopStress1000", [](engine::Scene) { BuildStressUI(); });
}

}  // namespace sidestrike
