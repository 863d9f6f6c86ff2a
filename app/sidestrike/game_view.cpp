#include "app/sidestrike/game_view.h"

#include <algorithm>
#include <cmath>

#include "engine/core/find.h"
#include "engine/render/screen.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "game/combat/character.h"
#include "game/enemies/enemy.h"
#include "game/enemies/thug_aim.h"
#include "game/enemies/warning_circle_tracker.h"
#include "game/flow/ftue_utility.h"
#include "game/ui/composition.h"
#include "game/ui/hud/button_super_punch.h"
#include "game/ui/screen.h"
#include "game/ui/ui_manager.h"

namespace sidestrike {
namespace {

// Faded below this, a button is not there for the eye even if it would take a tap.
constexpr float kVisibleAlpha = 0.5f;

bool Under(engine::GameObject* hit, engine::GameObject& button) {
    for (engine::Transform* t = hit ? hit->transform() : nullptr; t; t = t->parent())
        if (t->gameObject() == &button) return true;
    return false;
}

std::string ScreenOf(engine::GameObject& object) {
    for (engine::Transform* t = object.transform(); t; t = t->parent())
        if (t->gameObject()->GetComponent<Orvik::UI::Screen>()) return t->gameObject()->name();
    return {};
}

// A disabled canvas hides all below it.
bool OnAShownCanvas(engine::GameObject& object) {
    for (engine::Transform* t = object.transform(); t; t = t->parent())
        if (auto* canvas = t->gameObject()->GetComponent<engine::Canvas>();
            canvas && !canvas->isActiveAndEnabled())
            return false;
    return true;
}

// Where a finger would press it, when a person would see it: shown, not faded out and on the
// screen. Whether a press would reach it, not covered by a popup, a ray tells.
bool Visible(engine::GameObject& object, engine::Vector2& centre) {
    if (!object.activeInHierarchy()) return false;
    const auto group = engine::CanvasGroup::Of(object);
    if (group.alpha < kVisibleAlpha || !group.blocksRaycasts || !OnAShownCanvas(object)) return false;
    auto* rect = object.GetComponent<engine::RectTransform>();
    if (!rect) return false;
    const auto corners = rect->GetWorldCorners();
    centre = engine::Vector2((corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2);
    // A finger cannot press what lies beyond the edge of the screen.
    return centre.x >= 0 && centre.y >= 0 && centre.x <= static_cast<float>(engine::Screen::width()) &&
           centre.y <= static_cast<float>(engine::Screen::height());
}

}  // namespace

GameView GameView::Look(const std::function<bool(const std::string&)>& wanted) {
    // Each kind is found through the engine's index by type, not by walking the scene.
    const auto buttons = engine::FindObjectsOfType<engine::Button>();
    const auto supers = engine::FindObjectsOfType<ButtonSuperPunch>();
    const auto enemies = engine::FindObjectsOfType<Orvik::RuntimeFlow::Enemy>();
    const auto zones = engine::FindObjectsOfType<WarningCircleTracker>();
    const auto windUps = engine::FindObjectsOfType<ThugAim>();
    auto* hero = engine::FindObjectOfType<Orvik::RuntimeFlow::Character>();

    // The buttons in sight, then one ray each, all against one ordering of the UI.
    std::vector<engine::GameObject*> seen;
    std::vector<engine::Vector2> centres;
    for (engine::Button* button : buttons) {
        engine::Vector2 centre;
        if (wanted && !wanted(button->gameObject()->name())) continue;
        if (!button->IsInteractable() || !Visible(*button->gameObject(), centre)) continue;
        seen.push_back(button->gameObject());
        centres.push_back(centre);
    }
    // The super punch is a button to the eye only once its ready light is on.
    for (ButtonSuperPunch* super : supers) {
        engine::Vector2 centre;
        if ((wanted && !wanted(super->gameObject()->name())) || !super->isActiveAndEnabled() ||
            !super->punchReady || !super->punchReady->activeInHierarchy() ||
            !Visible(*super->gameObject(), centre))
            continue;
        seen.push_back(super->gameObject());
        centres.push_back(centre);
    }
    GameView view;
    const auto tops = engine::UISystem::RaycastTopEach(centres);
    for (size_t i = 0; i < seen.size(); ++i)
        if (Under(tops[i].gameObject.get(), *seen[i]))
            view.buttons.push_back({seen[i]->name(), centres[i].x, centres[i].y, ScreenOf(*seen[i])});

    view.heroAlive = hero && !hero->IsDead();
    if (hero) {
        const float heroX = hero->transform()->position().x;
        for (auto* enemy : enemies)
            if (!enemy->IsDead()) view.foes.push_back({enemy->Position().x - heroX});
        for (auto* zone : zones)
            if (zone->isActiveAndEnabled())
                view.dangers.push_back({zone->transform()->position().x - heroX, zone->radius()});
        // A wind-up's ground mark lies ahead of its enemy: the blow reaches from the enemy to as far
        // beyond the mark.
        for (auto* aim : windUps) {
            auto* mark = aim->Particle();
            if (!mark || !mark->gameObject()->activeInHierarchy()) continue;
            const float x = mark->transform()->position().x;
            float reach = 0;
            for (auto* enemy : enemies)
                if (!enemy->IsDead() && (reach == 0 || std::abs(enemy->Position().x - x) < reach))
                    reach = std::abs(enemy->Position().x - x);
            if (reach > 0) view.dangers.push_back({x - heroX, reach});
        }
    }
    // Looked up, not made: a scene without the overlay shows no finger.
    if (auto* overlay = engine::FindObjectOfType<FTUEUtility>(); overlay && overlay->isTapActive())
        if (engine::Transform* tap = overlay->_tapRoot.get()) {
            view.finger = true;
            view.fingerX = tap->position().x;
            if (auto* rect = tap->gameObject()->GetComponent<engine::RectTransform>()) {
                const auto corners = rect->GetWorldCorners();
                view.fingerX = (corners[0].x + corners[2].x) / 2;
            }
        }
    if (auto* overlay = engine::FindObjectOfType<FTUEUtility>())
        if (engine::GameObject* lifted = overlay->Highlighted()) {
            engine::Vector2 centre;
            if (Visible(*lifted, centre) &&
                Under(engine::UISystem::RaycastTopEach({centre})[0].gameObject.get(), *lifted)) {
                view.highlight = true;
                view.highlightX = centre.x;
                view.highlightY = centre.y;
            }
        }
    // Found, not made: a look must not make the game's services.
    if (auto* ui = engine::FindObjectOfType<Orvik::UI::UIManager>()) {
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

const GameView::Danger* GameView::DangerAtHero() const {
    for (const auto& d : dangers)
        if (std::abs(d.offset) < d.halfWidth) return &d;
    return nullptr;
}

const GameView::Button* GameView::FindButton(const std::string& name, const std::string& screen) const {
    for (const auto& b : buttons)
        if (b.name == name && b.screen == screen) return &b;
    return nullptr;
}

}  // namespace sidestrike
