#pragma once

#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "engine/assets/asset_ref.h"
#include "engine/assets/fields.h"
#include "engine/core/ref.h"
#include "engine/math/vector.h"
#include "game/combat/drop_berserk.h"
#include "game/combat/drop_coin.h"
#include "game/combat/drop_heart.h"
#include "game/combat/drop_weapon.h"
#include "game/core/utility/resources_singleton.h"
#include "game/data/laboratory_item_data.h"
#include "game/flow/location.h"

namespace Orvik::RuntimeFlow {

// The service that puts pickups into the level and settles the coins of each wave: it launches
// coins, tokens and keys when enemies die, and hearts, berserk pickups and weapons once the hero
// base has their item built; it keeps the wave's coins, tokens and keys until the wave ends, then
// shares the wave's pay (its escrow) over the coins in the street and sends everything flying to
// its counter.
//
// Packaged at "Services/[Drop]" and copied into the game scene on first use; it goes with the
// scene, so every level gets a fresh manager bound to the level then running.
class Drop : public ResourcesSingleton<Drop> {
public:
    using LabItem = Orvik::Data::LaboratoryItemData::ItemID;

    void Reflect(engine::Fields& f);

    // Empty lists, bound to the game state's current level.
    void Setup() override;

    // Coins of one killed enemy; a count of -1 is drawn from the location's range. Coins beyond
    // the location's cap take the oldest coins of the street away, which carry nothing yet.
    void DropMoney(engine::Vector3 from, bool golden, int dropObjectCount);
    // cashFromBoss golden coins, outside the cap's count.
    void DropBossMoney(engine::Vector3 from);
    // Nothing for a count of 0 or less.
    void DropTokens(engine::Vector3 from, int dropObjectCount);
    void DropKeys(engine::Vector3 from, int dropObjectCount);
    // One pickup when the hero base has the item at a level above 0; it lives on its own.
    void DropHeart(engine::Vector3 dropPos);
    void DropBerserk(engine::Vector3 dropPos);
    void DropWeapon(engine::Vector3 dropPos);

    // The coins the running wave pays when collected (replaced, not added).
    void InitWave(int goldWillEarn) { currentWaveEscrow = goldWillEarn; }
    void CollectWaveDrops();
    // Shares the escrow over the wave's coins and sends them to the coins counter. With no coin
    // in the street the escrow goes to the save at once, so a wave's pay is never lost.
    void CollectWaveGold();
    void CollectWaveKeys();
    void CollectWaveTokens();
    // Seconds: the longest counter flight among the wave's coins; read it before collecting.
    float WaveDelay() const;

    // Editor-set. Each template loads at its first drop: most levels drop coins alone.
    engine::AssetRef<DropCoin> dropCoinTemplate;
    engine::AssetRef<DropCoin> dropGoldenCoinTemplate;
    engine::AssetRef<DropCoin> dropTokenTemplate;
    engine::AssetRef<DropCoin> dropKeyTemplate;
    // Entry i for hero-base level i + 1 of the item.
    std::vector<engine::AssetRef<RuntimeFlow::DropHeart>> dropHeartTemplate;
    std::vector<engine::AssetRef<RuntimeFlow::DropBerserk>> dropBerserkTemplate;
    std::vector<engine::AssetRef<RuntimeFlow::DropWeapon>> dropWeaponTemplate;
    engine::Vector2Int coinsCountFromEnemyRange{0, 0};  // both ends included
    engine::Vector2Int coinsCountFromEnemyBonusRange{0, 0};
    int maxCashInWorld = 30;
    int maxCashInBonusWorld = 100;
    bool droppingHearts = false;
    bool droppingBerserk = false;
    bool droppingWeapon = false;
    int cashFromBoss = 120;
    float endWaveBonusDelay = 1;      // seconds of real time
    float endWaveBossLevelDelay = 2;  // seconds of real time

    // Escrows of the waves collected since the manager was made.
    int sessionEscrow = 0;
    int currentWaveEscrow = 0;
    // Coins from DropMoney since the last collection, less those the cap took away.
    int cashInWorldCount = 0;
    // Launched and not yet credited; each lowers its count when it reaches its counter.
    int tokensInWorldCount = 0;
    int keysInWorldCount = 0;
    // The running wave's drops in launch order; the objects belong to the object pool.
    std::vector<engine::Ref<DropCoin>> droppedCoins;
    std::vector<engine::Ref<DropCoin>> droppedTokens;
    std::vector<engine::Ref<DropCoin>> droppedKeys;
    engine::Ref<Location> location;

private:
    // A pooled copy of the template under the game state, placed at `from` and launched; a coin
    // turns with `spin` once landed.
    template <class T>
    T* Launch(const engine::AssetRef<T>& objectTemplate, engine::Vector3 from,
              std::shared_ptr<CoinSpin> spin = nullptr);
    // The template for the item's saved level, or null below level 1. A level past the end of
    // the array takes the last template, logged once per item and level.
    template <class T>
    const engine::AssetRef<T>* TemplateFor(LabItem item, const std::vector<engine::AssetRef<T>>& templates);
    void CollectToCounter(std::vector<engine::Ref<DropCoin>>& dropped, bool keys);

    std::set<std::pair<LabItem, int>> reportedLevels_;
};

}  // namespace Orvik::RuntimeFlow

// Compiled once, in drop.cpp, not again in every unit that asks for the service.
extern template class Orvik::ResourcesSingleton<Orvik::RuntimeFlow::Drop>;
