/*
 * Creates a group's enemies one per frame, scales their stats by the owner wave's overrides and
 * checks a group's data for faults. Launch walks the three per-enemy lists with one index and no
 * bounds test, so it depends on the equal lengths that Fault checks. It passes itself to
 * CreateEnemy, which ties each new enemy to the node whose Modify holds its wave's overrides. The
 * location is held through a Ref because it may go between two frames.
 */
#include "game/flow/node_spawn_group_enemy.h"

#include <cmath>

#include "engine/core/enum_names.h"
#include "engine/core/find.h"
#include "engine/core/format.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/math/random.h"
#include "game/core/runtime.h"
#include "game/data/db.h"
#include "game/data/table_enemies.h"
#include "game/data/table_game_plus.h"
#include "game/enemies/enemy.h"
#include "game/flow/ftue_backdash.h"
#include "game/flow/location.h"
#include "game/save/inventory.h"
#include "game/services/analytics_aggregator.h"

namespace Orvik::RuntimeFlow {

namespace {

using Orvik::Data::EnemiesData;

// Bikers keep to a lane of their own, whatever their template says.
constexpr int kBikerLayer = 10;

// Gives the index of the one enemy that carries a drop, or -1, which equals no loop index, so
// nobody carries it. The count test keeps an empty group from drawing out of an empty range.
int DrawIndex(bool drop, int count) {
    return drop && count > 0 ? engine::Random::Range(0, count) : -1;
}

// The search keeps a second tutorial object from being added while one exists; the start event is
// sent either way.
void StartBackdashTutorial(::Runtime* runtime) {
    if (!engine::FindObjectOfType<FTUEBackdash>()) {
        engine::GameObject* tutorial =
            engine::GameObject::Create("FTUEBackdash", runtime ? runtime->transform() : nullptr);
        tutorial->AddComponent<FTUEBackdash>();
    }
    Orvik::Analytics::AnalyticsAggregator::Instance()->SendFTUEStartEvent(Orvik::Analytics::FTUEType::dash);
}

}  // namespace

engine::Routine NodeSpawnGroupEnemy::Launch(engine::Flow&, Location* graph) {
    const engine::Ref<Location> level(graph);
    const int n = static_cast<int>(enemies.size());
    // The three draws are independent, so one enemy can carry several drops: with heart 2 and
    // weapon 2 the third enemy carries both. They are made once, before the loop, so a drop goes
    // to one enemy at most.
    const int heart = DrawIndex(dropHeart, n);
    const int berserk = DrawIndex(dropBerserk, n);
    const int weapon = DrawIndex(dropWeapon, n);

    for (int i = 0; i < n; ++i) {
        Location* location = level.get();
        if (!location) co_return;
        const EnemyEntry& entry = enemies[static_cast<size_t>(i)];
        // The offset is measured outward from the chosen edge, at height 0. The position is worked
        // out anew for each enemy, so a camera that moves while the group appears is followed.
        const engine::Vector3 position = location->Space().FromSpace(
            engine::Vector2(offsets[static_cast<size_t>(i)], 0), directions[static_cast<size_t>(i)]);
        const int layer = entry.key == EnemiesData::ItemID::Biker ? kBikerLayer : -1;
        Enemy* enemy = location->CreateEnemy(entry.key, position, layer, this, entry.isHard, entry.name);
        if (!enemy) {
            engine::Log::Error(
                engine::Format("NodeSpawnGroupEnemy: the level has no template for {0}; skipped", entry.key));
        } else {
            enemy->IsHasHeart = i == heart;
            enemy->IsHasBerserk = i == berserk;
            enemy->IsHasWeapon = i == weapon;
            enemy->isGoldMoney = entry.key == bossID;
            // Scales the values the enemy holds by now, on top of whatever changed them before: a
            // stat of 50 with a multiplier of 1.5 becomes 75.
            if (enemy->IsHard) {
                auto& table = *Orvik::Data::DB::Instance()->enemies();
                for (Parametr* p : enemy->Parametrs())
                    p->Change(p->Value() * table.GetHardEnemyMultiplier(entry.key, p->ParametrType()));
            }
            if (entry.key == EnemiesData::ItemID::BigFighter &&
                !Inventory::Instance()->ftueStages.Value().backdash)
                StartBackdashTutorial(location->Runtime());
        }
        // The wait also follows a skipped enemy and the last one, so a group of 3 takes three
        // frame ends before the next command starts.
        co_await engine::EndOfFrame();
    }
}

void NodeSpawnGroupEnemy::Modify(Enemy& enemy) {
    if (!owner) return;
    const Orvik::Data::EnemyModificator* overrides = nullptr;
    // The first entry for the kind wins; a later duplicate in the wave is ignored.
    for (const auto& modificator : owner->modificators)
        if (modificator.enemy == enemy.Key()) {
            overrides = &modificator;
            break;
        }
    if (!overrides) return;
    auto& table = *Orvik::Data::DB::Instance()->enemies();
    const bool hard = owner->level && owner->level->IsHard;
    ::Runtime* runtime = ::Runtime::Instance();
    const int cycle = runtime ? runtime->GamePlus() : 0;
    for (Parametr* p : enemy.Parametrs()) {
        const ::ParametrType type = p->ParametrType();
        const Orvik::Data::ParametrModificator* m = nullptr;
        for (const auto& candidate : overrides->parametrModificators)
            if (candidate.parametr == type) {
                m = &candidate;
                break;
            }
        // The factors multiply in turn. An overridden 100 with a hard factor of 1.5 and a
        // game-plus factor of 1.2 ends at 180; a stat of 40 without an override ends at 60.
        float v = m ? m->value : p->Value();
        if (hard) v *= table.GetHardLvlMultiplier(enemy.Key(), type);
        if (m && cycle > 0 && runtime) {
            float factor = 1;
            if (Orvik::Data::DB::Instance()->gamePlus()->GetEnemyModify(runtime->currentLocationID,
                                                                        enemy.Key(), type, cycle, factor))
                v *= factor;
        }
        p->Change(v);
    }
}

// Returns the first fault found as text, or an empty string. The group size is checked even
// without a table; the other checks run only with one.
std::string NodeSpawnGroupEnemy::Fault(const Orvik::Data::TableEnemies* table) const {
    // Metres beyond the screen edge an enemy may start: short of one that never arrives.
    constexpr float kMaxSpawnOffset = 1000;
    if (enemies.size() > static_cast<size_t>(Orvik::Data::LevelLimits::kMaxGroupSize))
        return engine::Format("a spawn command of {0} enemies, more than {1}", enemies.size(),
                              Orvik::Data::LevelLimits::kMaxGroupSize);
    if (!table) return {};
    if (directions.size() != enemies.size() || offsets.size() != enemies.size())
        return engine::Format("has a spawn command with {0} enemies, {1} directions and {2} offsets",
                              enemies.size(), directions.size(), offsets.size());
    // Written as a negated <= so that NaN, which fails every comparison, is reported too. Both
    // -1000 and 1000 pass.
    for (size_t i = 0; i < offsets.size(); ++i)
        if (!(std::abs(offsets[i]) <= kMaxSpawnOffset))
            return engine::Format("has a spawn command with offsets[{0}] {1}, outside -{2} to {2}", i,
                                  offsets[i], kMaxSpawnOffset);
    // A direction outside the enum would get the zero vector from FromSpace and put the enemy at
    // the world's origin.
    for (size_t i = 0; i < directions.size(); ++i)
        if (!engine::EnumName(directions[i]))
            return engine::Format("has a spawn command with directions[{0}] {1}, which names no screen edge",
                                  i, static_cast<int>(directions[i]));
    for (const auto& entry : enemies) {
        bool found = false;
        for (const Orvik::Data::EnemiesData& record : table->Items())
            if (record.id == entry.key) found = true;
        if (!found) return engine::Format("spawns {0}, which has no record in the enemies table", entry.key);
    }
    return {};
}

}  // namespace Orvik::RuntimeFlow
