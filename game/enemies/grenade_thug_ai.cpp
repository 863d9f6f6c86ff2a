/*
 * Turns one throw into landing points and grenades. The shared launcher loop calls Release once
 * per attack; Release picks the points from the hero's position, and Throw takes a pooled grenade
 * for each and starts it there. TemplateFault checks the template that Throw relies on.
 */
#include "game/enemies/grenade_thug_ai.h"

#include <cmath>

#include "game/combat/character.h"
#include "game/enemies/enemy.h"
#include "game/enemies/grenade_thug_grenade.h"

namespace Orvik::RuntimeFlow {

std::string GrenadeThugAI::TemplateFault() const {
    if (!_grenadeTemplate) return "gives its GrenadeThugAI no grenade (_grenadeTemplate)";
    if (!_grenadeTemplate->GetComponent<GrenadeThugGrenade>())
        return "gives its GrenadeThugAI a grenade without a GrenadeThugGrenade";
    return MuzzleFault();
}

void GrenadeThugAI::Release(Character& hero) {
    class Enemy* enemy = Enemy();
    const engine::Vector3 h = hero.Position();
    const float sx = enemy->Position().x;
    const float dx = h.x - sx;
    const float R = _explosionRadius + enemy->Radius();
    const float s = dx > 0 ? 1.0f : -1.0f;
    // With a blast of 2 and a body radius of 0.5, R is 2.5: a thrower at x 10 and a hero at 11
    // give a landing at 12.5. At equal x the side is the left.
    const bool tooClose = std::abs(dx) < R;
    // From too close the thrower keeps itself outside its own blast.
    const float x = tooClose ? sx + s * R : h.x;
    // One flag for the whole volley, so three grenades still make one launch effect.
    _shootFxPlay = true;
    Throw({x, 0, h.z});
    if (!_needAdditionalGrenades) return;
    if (tooClose) {
        // A line running away from the thrower on the hero's side.
        Throw({x + s * _xOffset, 0, h.z});
        Throw({x + 2 * s * _xOffset, 0, h.z});
    } else {
        Throw({x + _xOffset, 0, h.z});
        Throw({x - _xOffset, 0, h.z});
    }
}

void GrenadeThugAI::Throw(engine::Vector3 at) {
    if (auto* grenade = TakeProjectile(_grenadeTemplate.get())->GetComponent<GrenadeThugGrenade>())
        grenade->Init(Enemy()->Damage().Value(), Enemy(), at, _explosionRadius);
}

}  // namespace Orvik::RuntimeFlow
