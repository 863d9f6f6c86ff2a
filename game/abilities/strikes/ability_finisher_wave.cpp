/*
 * Answers a finisher's hit by launching a wave from the hero's position, with its damage fixed at
 * launch and handed over through Init.
 */
#include "game/abilities/strikes/ability_finisher_wave.h"

#include "engine/assets/field_context.h"
#include "engine/assets/instantiate.h"
#include "game/combat/character.h"
#include "game/core/runtime.h"
#include "game/data/db.h"
#include "game/data/table_damage.h"

namespace Orvik::RuntimeFlow {

void AbilityFinisherWave::Reflect(engine::Fields& f) {
    AbilityStackable::Reflect(f);
    f("_wavePrefab", _wavePrefab);
    if (engine::ReadContext* ctx = f.reading())
        ctx->Defer([this, ctx] {
            if (!_wavePrefab) ctx->FailAt("_wavePrefab", "the finisher wave needs its wave template");
        });
}

void AbilityFinisherWave::Influnce(Character& hero, Enemy&, float) {
    if (!hero.IsCurrentAttackFinisher() || !_wavePrefab) return;
    // The level value is a percent: 25 on a special damage of 80 gives 20.
    const float damage =
        Orvik::Data::DB::Instance()->damage()->GetSpecialDamage(hero.CurrentAttackId(), hero) *
        CurrentLevelData() / 100;
    Runtime* runtime = Runtime::Instance();
    auto* wave = engine::Instantiate(_wavePrefab.get(), runtime ? runtime->transform() : nullptr, true);
    // Init only turns the wave and never places it, and the wave travels on from wherever it
    // stands, so its start has to be set here.
    wave->transform()->SetPosition(hero.transform()->position());
    wave->Init(damage, hero.Direction(), &hero);
}

}  // namespace Orvik::RuntimeFlow
