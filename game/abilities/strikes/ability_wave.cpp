/*
 * Answers an attack by damaging the enemies of one side within reach, then shows the wave effect
 * and plays its sound. Influnce takes only the hero from the attack: the struck enemy and the
 * damage passed in play no part. It stores the hero first, because transform() reports the hero's
 * place to whoever is told that this ability is the attacker.
 */
#include "game/abilities/strikes/ability_wave.h"

#include "engine/assets/field_context.h"
#include "engine/assets/instantiate.h"
#include "engine/audio/audio_manager.h"
#include "engine/math/quaternion.h"
#include "game/abilities/strikes/strike_steps.h"
#include "game/core/runtime.h"
#include "game/data/db.h"
#include "game/data/table_damage.h"

namespace Orvik::RuntimeFlow {

void AbilityWave::Reflect(engine::Fields& f) {
    AbilityStackable::Reflect(f);
    f("_distance", _distance);
    f("_fxPrefab", _fxPrefab);
    f("isReverse", isReverse);
    if (engine::ReadContext* ctx = f.reading())
        ctx->Defer([this, ctx] {
            if (!_fxPrefab) ctx->FailAt("_fxPrefab", "the force wave needs its wave template");
        });
}

engine::Transform* AbilityWave::transform() const {
    Character* hero = character.get();
    return hero ? hero->transform() : nullptr;
}

void AbilityWave::Influnce(Character& hero, Enemy&, float) {
    character = &hero;
    const float special =
        Orvik::Data::DB::Instance()->damage()->GetSpecialDamage(hero.CurrentAttackId(), hero);
    // One value serves the whole wave: a special damage of 200 at level value 25 gives 50 to each
    // enemy reached.
    const float damage = special * CurrentLevelData() / 100;
    const int side = isReverse ? -hero.Direction().x : hero.Direction().x;
    const engine::Vector3 origin = hero.transform()->position();
    StrikeSteps::WalkSide(hero, side, [&](Enemy& enemy) {
        if (engine::Distance(enemy.transform()->position(), origin) > _distance) return;
        enemy.AddDamage(damage, this, AttackType::NORMAL, true, true);
    });
    if (_fxPrefab) {
        Runtime* runtime = Runtime::Instance();
        // The template is used unturned for the right side and turned half round for the left.
        const engine::Quaternion turn = side < 0 ? engine::Euler(0, 180, 0) : engine::Euler(0, 0, 0);
        engine::Instantiate(_fxPrefab.get(), runtime ? runtime->transform() : nullptr, origin, turn);
    }
    engine::AudioManager::PlaySound(kSound);
}

}  // namespace Orvik::RuntimeFlow
