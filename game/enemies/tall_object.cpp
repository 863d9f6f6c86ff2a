/*
 * Hands the ends of a platform's two enemy jump paths to enemies queued nearby. Update finds the
 * street span under each path end once, caches it on the Spot, and from then on asks AssignEnd to
 * fill that end. OnEnable drops the cached spans, and Start must have run before Update has any
 * spots to visit.
 */
#include "game/enemies/tall_object.h"

#include "engine/core/transform.h"
#include "game/core/runtime.h"
#include "game/enemies/ai.h"
#include "game/enemies/enemy.h"
#include "game/flow/location.h"

void TallObject::Start() {
    spotEnemies = {&leftSpotEnemy, &rightSpotEnemy};
}

void TallObject::OnEnable() {
    for (Spot* spot : {&leftSpotHero, &rightSpotHero, &leftSpotEnemy, &rightSpotEnemy}) {
        spot->fromDomain = nullptr;
        spot->toDomain = nullptr;
    }
}

World* TallObject::Street() const {
    if (World* own = GetComponentInParent<World>()) return own;
    Runtime* runtime = Runtime::Instance();
    Orvik::RuntimeFlow::Location* level = runtime ? runtime->CurrentLocation() : nullptr;
    return level ? level->World() : nullptr;
}

void TallObject::Update() {
    World* street = nullptr;
    const float x = X();
    for (size_t i = 0; i < spotEnemies.size(); ++i) {
        Spot* spot = spotEnemies[i];
        if (!spot || spot->FlyPoints.empty()) continue;
        const float ground = x + spot->FlyPoints.front().x;
        const float top = x + spot->FlyPoints.back().x;
        // Index 0 is the left spot: its left end is the ground end; the right spot's is its top.
        const float leftEnd = i == 0 ? ground : top;
        const float rightEnd = i == 0 ? top : ground;
        if (!spot->fromDomain) {
            // With no street yet the frame ends here; the span stays null and the lookup is tried
            // again next frame.
            if (!street && !(street = Street())) return;
            spot->fromDomain = street->GetVerticalDomain(leftEnd);
        } else {
            AssignEnd(*spot, *spot->fromDomain, spot->fromDomain->IsGround ? ground : top, true);
        }
        if (!spot->toDomain) {
            if (!street && !(street = Street())) return;
            spot->toDomain = street->GetVerticalDomain(rightEnd);
            continue;
        }
        AssignEnd(*spot, *spot->toDomain, spot->toDomain->IsGround ? ground : top, false);
    }
}

void TallObject::AssignEnd(Spot& spot, World::VerticalDomain& span, float point, bool fromLeft) {
    engine::Ref<Orvik::RuntimeFlow::Enemy>& end = span.IsGround ? spot.groundSpotEnemy : spot.upperSpotEnemy;
    // A held end is left alone, so its holder keeps it until the Ref is empty.
    if (end) return;
    for (const auto& layer : span._layers) {
        if (end) return;
        if (!layer || layer->enemies.empty()) continue;
        const bool front = fromLeft ? layer->direction > 0 : layer->direction < 0;
        Orvik::RuntimeFlow::Enemy* candidate = (front ? layer->enemies.front() : layer->enemies.back()).get();
        if (!candidate) continue;
        const float c = candidate->Position().x;
        const float reach = 2 * candidate->Radius();
        // With point = 10 and a radius of 0.5, reach is 1: searching from the left takes an enemy
        // beyond x = 11, from the right one below x = 9.
        if (fromLeft ? c - reach > point : c + reach < point) {
            end = candidate;
            // The link runs both ways: the spot knows its enemy, and the enemy's AI knows the spot
            // and the platform.
            if (Orvik::RuntimeFlow::AI* ai = candidate->AI()) {
                ai->activeSpot = &spot;
                ai->activeTall = this;
            }
        }
    }
}

float TallObject::X() const {
    return transform()->position().x;
}
