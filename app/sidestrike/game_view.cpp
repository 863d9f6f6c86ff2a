#include "app/sidestrike/game_view.h"

#include <algorithm>
#include <cmath>

#include "engine/core/find.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "game/combat/character.h"
#include "game/enemies/enemy.h"
#include "game/ui/composition.h"
#include "game/ui/ui_manager.h"

namespace sidestrike {
namespace {

bool Under(engine::GameObject* hit, engine::GameObject& button) {
    for (engine::Transform* t = hit ? hit->transform() : nullptr; t; t = t->parent())
        if (t->gameObject() == &button) return true;
    return false;
}

}  // namespace

GameView GameView::Look() {
    GameView view;
    for (engine::Button* button : engine::FindObjectsOfType<engine::Button>()) {
        if (!button->enabled() || !button->interactable()) continue;
        auto* rect = button->gameObject()->GetComponent<engine::RectTransform>();
        if (!rect) continue;
        const auto corners = rect->GetWorldCorners();
        const engine::Vector2 centre((corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2);
        // Covered by a popup or off the screen, a button is not there for a finger.
        const auto top = engine::UISystem::RaycastTop(centre);
        if (!Under(top.gameObject.get(), *button->gameObject())) continue;
        view.buttons.push_back({button->gameObject()->name(), centre.x, centre.y});
    }

    auto* hero = engine::FindObjectOfType<Orvik::RuntimeFlow::Character>();
    view.heroAlive = hero && !hero->IsDead();
    if (hero) {
        const float heroX = hero->transform()->position().x;
        for (auto* enemy : engine::FindObjectsOfType<Orvik::RuntimeFlow::Enemy>())
            if (!enemy->IsDead()) view.foes.push_back({enemy->Position().x - heroX});
    }
    if (auto* ui = Orvik::UI::UIManager::Instance()) {
        const auto c = ui->CurrentComposition();
        view.fighting =
            c == Orvik::UI::Composition::GAME_HUD_MAIN || c == Orvik::UI::Composition::GAME_HUD_FTUE;
    }
    return view;
}

const GameView::Button* GameView::FindButton(const std::string& name) const {
    for (const auto& b : buttons)
        if (b.name == name) return &b;
    return nullptr;
}

}  // namespace sidestrike
