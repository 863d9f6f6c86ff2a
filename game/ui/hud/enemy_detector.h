#pragma once

#include "engine/assets/fields.h"
#include "engine/core/ref.h"
#include "engine/ui/canvas.h"
#include "game/ui/screen.h"

namespace Orvik::UI {

// The HUD's side arrows: an arrow lights while an enemy of the hero's queues stands beyond that
// screen edge, closer than visibleZone to it, about to come into view.
class EnemyDetector : public Screen {
public:
    void Reflect(engine::Fields& f) {
        Screen::Reflect(f);
        f("left", left);
        f("right", right);
        f("visibleZone", visibleZone);
    }

    ScreenType GetScreenType() const override { return ScreenType::ENEMY_DETECTOR; }
    void Update() override;

    engine::Ref<engine::Canvas> left;
    engine::Ref<engine::Canvas> right;
    float visibleZone = 5;  // world units from the screen edge
};

}  // namespace Orvik::UI
