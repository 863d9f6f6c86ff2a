#include "game/flow/wave_flow.h"

#include "game/abilities/ability.h"
#include "game/combat/character.h"
#include "game/data/db.h"
#include "game/data/shared_game_data.h"
#include "game/enemies/enemy.h"
#include "game/flow/location.h"

namespace Orvik::RuntimeFlow {

bool AnyEnemyAlive(const Location& location) {
    for (const engine::Ref<Enemy>& enemy : location.Enemies())
        if (enemy.get() && !enemy->IsDead()) return true;
    return false;
}

engine::Routine WhileGraphPaused(engine::Ref<Location> location) {
    while (location && location->IsPaused()) co_await engine::NextFrame();
}

namespace {

bool AnyAbilityBusy(Character& hero) {
    for (const auto& ability : hero.Abilities())
        if (ability && ability->Busy) return true;
    return false;
}

}  // namespace

engine::Routine WaitUntilCanFlyAway(engine::Ref<Character> hero, bool noDelay) {
    if (!noDelay) co_await engine::Seconds(Orvik::Data::DB::Instance()->sharedGameData()->characterFlyDelay);
    while (hero && AnyAbilityBusy(*hero)) co_await engine::NextFrame();
    while (hero && hero->IsDead()) co_await engine::NextFrame();
}

}  // namespace Orvik::RuntimeFlow
