/*
 * Scans the hero's enemy layers and decides for both screen edges whether an enemy is waiting just
 * outside. Without a hero, Update leaves early and the arrows keep their last state.
 */
#include "game/ui/hud/enemy_detector.h"

#include <optional>

#include "engine/math/vector.h"
#include "engine/render/camera.h"
#include "game/combat/character.h"
#include "game/core/runtime.h"
#include "game/enemies/enemy.h"
#include "game/flow/location.h"

namespace Orvik::UI {

void EnemyDetector::Update() {
    using Orvik::RuntimeFlow::ScreenSpace;
    using Orvik::RuntimeFlow::ScreenSpaceAnchor;
    ::Runtime* runtime = ::Runtime::Instance();
    Orvik::RuntimeFlow::Location* location = runtime ? runtime->CurrentLocation() : nullptr;
    Orvik::RuntimeFlow::Character* hero = location ? location->Character() : nullptr;
    if (!hero) return;
    ScreenSpace& space = location->Space();
    space.Calculate();
    bool wantLeft = false;
    bool wantRight = false;
    // The edge points, looked up once a frame and only when an enemy stands beyond that edge.
    std::optional<engine::Vector3> leftEdge, rightEdge;
    // Fills the edge point on first use and reuses it for later enemies. The comparison is strict
    // and the distance counts height and depth too: with visibleZone 5, an enemy 4.9 units from
    // the edge point lights the arrow and one at exactly 5 does not.
    auto near = [this, &space](std::optional<engine::Vector3>& edge, ScreenSpaceAnchor anchor,
                               engine::Vector3 at) {
        if (!edge) edge = space.FromSpace({0, 0}, anchor, engine::Camera::main());
        return engine::Distance(at, *edge) < visibleZone;
    };
    for (const auto& layer : hero->Layers()) {
        if (!layer) continue;
        for (const auto& ref : layer->enemies) {
            const Orvik::RuntimeFlow::Enemy* enemy = ref.get();
            if (!enemy) continue;
            const engine::Vector3 at = enemy->transform()->position();
            const ScreenSpace::Align align = space.GetAlign(at);
            // Skipping the test once wantLeft is true saves work and keeps a later, farther enemy
            // from setting it back to false.
            if (align == ScreenSpace::Align::Left && !wantLeft)
                wantLeft = near(leftEdge, ScreenSpaceAnchor::Left, at);
            if (align == ScreenSpace::Align::Right && !wantRight)
                wantRight = near(rightEdge, ScreenSpaceAnchor::Right, at);
        }
    }
    if (engine::Canvas* arrow = left.get()) arrow->SetEnabled(wantLeft);
    if (engine::Canvas* arrow = right.get()) arrow->SetEnabled(wantRight);
}

}  // namespace Orvik::UI
