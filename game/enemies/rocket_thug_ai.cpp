/*
 * Arms a launcher enemy with homing rockets: TemplateFault checks the template before use, and
 * Release fires one rocket at the hero's x or three spread around it.
 */
#include "game/enemies/rocket_thug_ai.h"

#include "game/enemies/enemy.h"
#include "game/enemies/rocket_thug_rocket.h"

namespace Orvik::RuntimeFlow {

std::string RocketThugAI::TemplateFault() const {
    if (!_rocketTemplate) return "gives its RocketThugAI no rocket (_rocketTemplate)";
    // Relies on the null check before it, as it looks inside the template.
    if (!_rocketTemplate->GetComponent<RocketThugRocket>())
        return "gives its RocketThugAI a rocket without a RocketThugRocket";
    return MuzzleFault();
}

void RocketThugAI::Release(Character& /*hero*/) {
    _shootFxPlay = true;
    Fire(0);
    if (!_needAdditionalRockets) return;
    Fire(_xOffset);
    Fire(-_xOffset);
}

// Init places the rocket, so the offset is handed over with the damage rather than applied here.
void RocketThugAI::Fire(float xOffset) {
    if (auto* rocket = TakeProjectile(_rocketTemplate.get())->GetComponent<RocketThugRocket>())
        rocket->Init(Enemy()->Damage().Value(), xOffset, Enemy());
}

}  // namespace Orvik::RuntimeFlow
