/*
 * Runs a dropped mine from fuse to blast. Update counts the fuse down and looks for a close enemy
 * in the hero's queues; whichever comes first starts Explode, which shows the effect, deals the
 * damage and destroys the object. PlayBlastEffect chooses between a blast on the spot and one held
 * at the screen edge. Setup has to come first, since without a hero only the fuse works and the
 * blast strikes nobody.
 */
#include "game/abilities/strikes/ability_backdash_mine_mine.h"

#include "engine/math/geometry.h"
#include "engine/math/random.h"
#include "engine/render/camera.h"
#include "engine/render/geometry_utility.h"
#include "game/abilities/strikes/strike_steps.h"
#include "game/combat/fx_item.h"
#include "game/combat/fx_pool.h"
#include "game/flow/location.h"

namespace Orvik::RuntimeFlow {

void AbilityBackdashMineMine::Reflect(engine::Fields& f) {
    f("_fxExplode", _fxExplode);
    f("_fxOffScreenExplode", _fxOffScreenExplode);
    f("_fxOffScreenOffset", _fxOffScreenOffset);
    f("radiusTrigger", radiusTrigger);
    f("radiusDamage", radiusDamage);
    f("physicForce", physicForce);
    f("directionForceX", directionForceX);
    f("directionForceZ", directionForceZ);
    f("offsets", offsets);
}

void AbilityBackdashMineMine::Setup(Character& character) {
    _character = &character;
}

void AbilityBackdashMineMine::Update() {
    // The flag is set before the routine starts, so an Update that still comes before the object
    // is gone cannot set off a second blast.
    if (_isExplode) return;
    // The fuse is tested before it is reduced, so the blast comes one Update after the timer
    // reaches zero.
    if (timer <= 0) {
        _isExplode = true;
        StartRoutine(Explode());
        return;
    }
    timer -= StrikeSteps::DeltaTime();
    Character* hero = _character.get();
    if (!hero) return;
    const engine::Vector3 at = transform()->position();
    // No side is filtered out: an enemy in any of the hero's queues can trigger the mine,
    // whichever way the hero faces.
    for (const auto& layer : hero->Layers()) {
        if (!layer) continue;
        for (const auto& ref : layer->enemies)
            if (Enemy* enemy = ref.get(); enemy && enemy->DistanceTo(at) < radiusTrigger) {
                _isExplode = true;
                StartRoutine(Explode());
                return;
            }
    }
}

engine::Routine AbilityBackdashMineMine::Explode() {
    PlayBlastEffect();
    if (Character* hero = _character.get()) {
        const engine::Vector3 at = transform()->position();
        StrikeSteps::WalkSide(*hero, 0, [&](Enemy& enemy) {
            // The range is open: with radiusDamage 2, an enemy at exactly 2 is spared.
            if (!(enemy.DistanceTo(at) < radiusDamage)) return;
            enemy.AddDamage(damage, this, AttackType::NORMAL, true, true);
            if (!enemy.IsDead()) return;
            // Only x and z are random; y is fixed at 1, so every fling has an upward part, for
            // example (15, 1, -10).
            const engine::Vector3 fling(engine::Random::Range(-directionForceX, directionForceX), 1,
                                        engine::Random::Range(-directionForceZ, directionForceZ));
            enemy.AddForce(fling, physicForce, BoneType::Body, this);
        });
    }
    engine::Destroy(gameObject());
    co_return;
}

void AbilityBackdashMineMine::PlayBlastEffect() {
    Orvik::FX::FXPool* pool = Orvik::FX::FXPool::Instance();
    const engine::Vector3 at = transform()->position();
    engine::Camera* camera = engine::Camera::main();
    const bool seen = !camera || engine::GeometryUtility::TestPlanesAABB(
                                     engine::GeometryUtility::CalculateFrustumPlanes(*camera),
                                     engine::Bounds(at, engine::Vector3One * radiusTrigger));
    Character* hero = _character.get();
    Location* location = hero ? hero->GetLocation() : nullptr;
    // No camera counts as seen, and without a location there is no screen space to anchor to, so
    // both cases play the plain blast at the mine. Past this point the camera is therefore set.
    if (seen || !location) {
        pool->Play(_fxExplode, at, engine::QuaternionIdentity);
        return;
    }
    Orvik::FX::FXItem* fx = pool->Play(_fxOffScreenExplode, at, engine::QuaternionIdentity);
    if (!fx) return;
    // With the camera at x = 10, a mine at 25 shows at the right edge shifted by offsets.y, and
    // one at 2 at the left edge shifted by offsets.x.
    const bool right = at.x > camera->transform()->position().x;
    const ScreenSpaceAnchor anchor = right ? ScreenSpaceAnchor::Right : ScreenSpaceAnchor::Left;
    // Worked out into locals because the routine below outlives the mine, which Explode destroys
    // right after the damage.
    const engine::Vector3 shift(right ? offsets.y : offsets.x, 0, 0);
    const engine::Vector2 point(_fxOffScreenOffset, 0);
    // On the effect itself: the following ends as the effect goes back to the pool.
    fx->StartRoutine([item = engine::Ref<Orvik::FX::FXItem>(fx), where = engine::Ref<Location>(location),
                      anchor, shift, point]() -> engine::Routine {
        for (;;) {
            // Both are looked up again after each wait, since either may have gone between frames.
            Location* live = where.get();
            Orvik::FX::FXItem* shown = item.get();
            if (!live || !shown) co_return;
            shown->transform()->SetPosition(live->Space().FromSpace(point, anchor) + shift);
            co_await engine::NextFrame();
        }
    });
}

}  // namespace Orvik::RuntimeFlow
