/*
 * Draws for a series of mines and lays them as the hero backs off. ActionAbility starts a series
 * only when none is pending and no mine of the last one still exists, then DropMine spends one
 * mine per backdash and hands it the hero, the damage and the fuse. Damage relies on the hero
 * stored by OnAdd and gives 0 without one.
 */
#include "game/abilities/strikes/ability_backdash_mine.h"

#include <algorithm>

#include "engine/assets/field_context.h"
#include "engine/assets/instantiate.h"
#include "engine/math/random.h"
#include "game/combat/character.h"
#include "game/core/runtime.h"
#include "game/data/db.h"
#include "game/data/table_damage.h"

namespace Orvik::RuntimeFlow {

void AbilityBackdashMine::Reflect(engine::Fields& f) {
    AbilityStackable::Reflect(f);
    f("_countMines", _countMines);
    f("_timerExplosion", _timerExplosion);
    f("_minePrefab", _minePrefab);
    if (engine::ReadContext* ctx = f.reading())
        ctx->Defer([this, ctx] {
            if (!_minePrefab) ctx->FailAt("_minePrefab", "the backdash mines need their mine template");
        });
}

void AbilityBackdashMine::OnAdd(Character& character, bool playAddFx) {
    _character = &character;
    AbilityStackable::OnAdd(character, playAddFx);
}

void AbilityBackdashMine::ActionAbility(engine::Vector2Int direction, Character& character) {
    // A back-off moves towards the tap while the hero keeps facing the other way.
    if (direction == character.DirectionLook()) return;
    // Mines that went off read as null here. Without this sweep the list would never be empty
    // again and no second series could start.
    std::erase_if(_mines, [](const engine::Ref<AbilityBackdashMineMine>& mine) { return !mine; });
    if (_currentCountMines == 0 && _mines.empty()) {
        // The comparison is strict: with a chance of 25, a draw of 24 starts a series and a draw
        // of 25 does not.
        const int draw = engine::Random::Range(0, 100);
        if (CurrentLevelData().chance > static_cast<float>(draw)) _currentCountMines = _countMines;
    }
    // Runs whatever the draw gave: the backdash that wins it also lays the first mine, and with
    // none left DropMine returns at once.
    DropMine(character);
}

void AbilityBackdashMine::DropMine(Character& character) {
    if (_currentCountMines <= 0 || !_minePrefab) return;
    Runtime* runtime = Runtime::Instance();
    auto* mine = engine::Instantiate(_minePrefab.get(), runtime ? runtime->transform() : nullptr,
                                     character.transform()->position(), engine::QuaternionIdentity);
    mine->Setup(character);
    mine->damage = Damage();
    mine->timer = _timerExplosion;
    --_currentCountMines;
    _mines.emplace_back(mine);
}

// The multiplier is a percent: 150 on a special damage of 40 gives 60.
float AbilityBackdashMine::Damage() const {
    Character* hero = _character.get();
    if (!hero) return 0;
    return Orvik::Data::DB::Instance()->damage()->GetSpecialDamage(hero->CurrentAttackId(), *hero) *
           CurrentLevelData().multiplier / 100;
}

}  // namespace Orvik::RuntimeFlow
