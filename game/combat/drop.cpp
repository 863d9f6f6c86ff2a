/*
 * Launches pickups as pooled copies of templates and settles a wave's coins, tokens and keys.
 * Money, token and key drops are recorded in one list per kind; collecting starts their counter
 * flights and empties the lists. A coin gets its value only at collection, from the escrow that
 * InitWave stored, so InitWave has to run before CollectWaveGold. Hearts, berserk pickups and
 * weapons are chosen by the saved item level and are not tracked after launch.
 */
#include "game/combat/drop.h"

#include <algorithm>
#include <memory>
#include <type_traits>

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/math/quaternion.h"
#include "engine/math/random.h"
#include "game/core/runtime.h"
#include "game/core/utility/pool.h"
#include "game/save/inventory.h"
#include "game/save/saturated_sum.h"
#include "game/ui/keys_counter.h"
#include "game/ui/tokens_counter.h"
#include "game/ui/ui_manager.h"

namespace Orvik::RuntimeFlow {

void Drop::Reflect(engine::Fields& f) {
    f("dropCoinTemplate", dropCoinTemplate);
    f("dropGoldenCoinTemplate", dropGoldenCoinTemplate);
    f("dropTokenTemplate", dropTokenTemplate);
    f("dropKeyTemplate", dropKeyTemplate);
    f("dropHeartTemplate", dropHeartTemplate);
    f("dropBerserkTemplate", dropBerserkTemplate);
    f("dropWeaponTemplate", dropWeaponTemplate);
    f("coinsCountFromEnemyRange", coinsCountFromEnemyRange);
    f("coinsCountFromEnemyBonusRange", coinsCountFromEnemyBonusRange);
    f("maxCashInWorld", maxCashInWorld);
    f("maxCashInBonusWorld", maxCashInBonusWorld);
    f("droppingHearts", droppingHearts);
    f("droppingBerserk", droppingBerserk);
    f("droppingWeapon", droppingWeapon);
    f("cashFromBoss", cashFromBoss);
    f("endWaveBonusDelay", endWaveBonusDelay);
    f("endWaveBossLevelDelay", endWaveBossLevelDelay);
}

// Without a runtime the location is null, and DropMoney then uses the ordinary range and cap.
void Drop::Setup() {
    droppedCoins.clear();
    droppedTokens.clear();
    droppedKeys.clear();
    Runtime* runtime = Runtime::Instance();
    location = runtime ? runtime->CurrentLocation() : nullptr;
}

template <class T>
T* Drop::Launch(const engine::AssetRef<T>& objectTemplate, engine::Vector3 from,
                std::shared_ptr<CoinSpin> spin) {
    // With no template the result is null, and the callers then neither list nor count anything.
    const T* source = objectTemplate.get();
    if (!source) return nullptr;
    Runtime* runtime = Runtime::Instance();
    engine::GameObject* copy = Pool::Instance()->Get(
        source->gameObject(), runtime ? runtime->transform() : nullptr, from, engine::QuaternionIdentity);
    T* pickup = copy->GetComponent<T>();
    // Set before the launch, so that on landing the coin joins the spin of its drop; a coin
    // without one makes its own in StartRotate.
    if constexpr (std::is_same_v<T, DropCoin>) pickup->spin = std::move(spin);
    pickup->Launch(from);
    return pickup;
}

void Drop::DropMoney(engine::Vector3 from, bool golden, int dropObjectCount) {
    const bool bonus = location && location->isBonus;
    const engine::Vector2Int range = bonus ? coinsCountFromEnemyBonusRange : coinsCountFromEnemyRange;
    const int cap = bonus ? maxCashInBonusWorld : maxCashInWorld;
    // The integer draw excludes its upper bound, so the + 1 makes range.y reachable: a range of 2
    // to 4 gives 2, 3 or 4.
    if (dropObjectCount == -1) dropObjectCount = engine::Random::Range(range.x, range.y + 1);
    // With a cap of 30 and 28 coins counted, 5 new ones find room for 2, so the 3 oldest go and
    // the count ends at 30. From exactly 30, 5 more make 35; the next 5 find a room of -5, remove
    // 10 and bring the count back to 30.
    const int room = cap - cashInWorldCount;
    // With the street holding exactly the cap nothing goes: the next kill takes the whole excess.
    if (dropObjectCount > 0 && dropObjectCount > room && room != 0) {
        int excess = dropObjectCount - room;
        while (excess > 0 && !droppedCoins.empty()) {
            if (DropCoin* oldest = droppedCoins.front().get()) oldest->ReturnToPool();
            droppedCoins.erase(droppedCoins.begin());
            --cashInWorldCount;
            --excess;
        }
    }
    const engine::AssetRef<DropCoin>& coin = golden ? dropGoldenCoinTemplate : dropCoinTemplate;
    const auto spin = std::make_shared<CoinSpin>();
    for (int i = 0; i < dropObjectCount; ++i)
        if (DropCoin* launched = Launch(coin, from, spin)) {
            droppedCoins.emplace_back(launched);
            ++cashInWorldCount;
        }
}

// Boss coins join droppedCoins and so take part in sharing the wave's escrow, but cashInWorldCount
// stays as it was.
void Drop::DropBossMoney(engine::Vector3 from) {
    const auto spin = std::make_shared<CoinSpin>();
    for (int i = 0; i < cashFromBoss; ++i)
        if (DropCoin* launched = Launch(dropGoldenCoinTemplate, from, spin))
            droppedCoins.emplace_back(launched);
}

void Drop::DropTokens(engine::Vector3 from, int dropObjectCount) {
    const auto spin = std::make_shared<CoinSpin>();
    for (int i = 0; i < dropObjectCount; ++i)
        if (DropCoin* launched = Launch(dropTokenTemplate, from, spin)) {
            droppedTokens.emplace_back(launched);
            ++tokensInWorldCount;
        }
}

void Drop::DropKeys(engine::Vector3 from, int dropObjectCount) {
    const auto spin = std::make_shared<CoinSpin>();
    for (int i = 0; i < dropObjectCount; ++i)
        if (DropCoin* launched = Launch(dropKeyTemplate, from, spin)) {
            droppedKeys.emplace_back(launched);
            ++keysInWorldCount;
        }
}

// At level 5 with three templates, index 4 is cut to 2 and the template of level 3 drops. The set
// accepts an item and level pair once, which keeps a repeated drop from filling the log.
template <class T>
const engine::AssetRef<T>* Drop::TemplateFor(LabItem item,
                                             const std::vector<engine::AssetRef<T>>& templates) {
    const int level = Inventory::Instance()->laboratoryStatus.Value().GetItem(item)._level();
    if (level <= 0) return nullptr;
    if (templates.empty()) {
        if (reportedLevels_.emplace(item, level).second)
            engine::Log::Error(engine::Format("Drop: no template for {0} at level {1}", item, level));
        return nullptr;
    }
    size_t index = static_cast<size_t>(level - 1);
    if (index >= templates.size()) {
        index = templates.size() - 1;
        if (reportedLevels_.emplace(item, level).second)
            engine::Log::Error(
                engine::Format("Drop: no template for {0} at level {1}; the one of level {2} drops", item,
                               level, index + 1));
    }
    return &templates[index];
}

void Drop::DropHeart(engine::Vector3 dropPos) {
    if (const auto* objectTemplate = TemplateFor(LabItem::HEARTS, dropHeartTemplate))
        Launch(*objectTemplate, dropPos);
}

void Drop::DropBerserk(engine::Vector3 dropPos) {
    if (const auto* objectTemplate = TemplateFor(LabItem::BERSERK, dropBerserkTemplate))
        Launch(*objectTemplate, dropPos);
}

void Drop::DropWeapon(engine::Vector3 dropPos) {
    if (const auto* objectTemplate = TemplateFor(LabItem::WEAPONS, dropWeaponTemplate))
        Launch(*objectTemplate, dropPos);
}

void Drop::CollectWaveDrops() {
    CollectWaveGold();
    CollectWaveKeys();
    CollectWaveTokens();
}

void Drop::CollectWaveGold() {
    // Coins another owner destroyed (a scene going) carry nothing and fly nowhere.
    std::erase_if(droppedCoins, [](const engine::Ref<DropCoin>& coin) { return !coin; });
    // Counted after the destroyed coins are gone, so that no share is given to a coin that cannot
    // deliver it.
    const int n = static_cast<int>(droppedCoins.size());
    const int escrow = currentWaveEscrow;
    // Does here what DropCoin::Arrive would do for a coin: adds to the balance and books the
    // amount in the analytics.
    if (n == 0 && escrow > 0) {
        Inventory* save = Inventory::Instance();
        save->Coins.SetValue(SaturatedSum(save->Coins.Value(), escrow));
        save->analytics.Value().AddReceivedEnemies(escrow);
        save->analytics.Save();
    } else if (n == 1) {
        droppedCoins[0]->amountPerCoin = escrow;
    } else if (n > 1 && escrow < n - 1) {
        // Too little for one unit per full share: an escrow of 2 over 4 coins gives 1, 1, 0, 0.
        for (int i = 0; i < n; ++i) droppedCoins[i]->amountPerCoin = i < escrow ? 1 : 0;
    } else if (n > 1) {
        // One coin more than there are shares: the first takes only the remainder.
        const int share = escrow / (n - 1);
        // An escrow of 10 over 4 coins gives a share of 3 and a remainder of 1: 1 + 3 + 3 + 3 =
        // 10, so the integer division loses nothing.
        droppedCoins[0]->amountPerCoin = escrow % (n - 1);
        for (int i = 1; i < n; ++i) droppedCoins[i]->amountPerCoin = share;
    }
    // The amounts must be set by now, because each coin pays its amountPerCoin when its flight
    // ends.
    for (const auto& coin : droppedCoins) coin->FlyToCounter();
    droppedCoins.clear();
    // Clearing the escrow makes a second collection before the next InitWave pay nothing.
    sessionEscrow += escrow;
    currentWaveEscrow = 0;
    cashInWorldCount = 0;
}

void Drop::CollectToCounter(std::vector<engine::Ref<DropCoin>>& dropped, bool keys) {
    std::erase_if(dropped, [](const engine::Ref<DropCoin>& item) { return !item; });
    if (!dropped.empty()) {
        auto* ui = Orvik::UI::UIManager::Instance();
        // The cast gives both branches of the conditional one type, Screen*; two different counter
        // pointers would not convert to each other.
        Orvik::UI::Screen* counter =
            keys ? static_cast<Orvik::UI::Screen*>(ui->GetScreen<Orvik::UI::KeysCounter>())
                 : ui->GetScreen<Orvik::UI::TokensCounter>();
        // The counter is shown only when something will fly to it, and before the flights start.
        if (counter) counter->Show();
    }
    for (const auto& item : dropped) item->FlyToCounter();
    dropped.clear();
}

void Drop::CollectWaveKeys() {
    CollectToCounter(droppedKeys, true);
}

void Drop::CollectWaveTokens() {
    CollectToCounter(droppedTokens, false);
}

// Gives 0 when no coin is left. FlyToCounter keeps a flight time that is already drawn, so the
// value read here still fits those coins once they are collected.
float Drop::WaveDelay() const {
    float delay = 0;
    for (const auto& coin : droppedCoins)
        if (coin) delay = std::max(delay, coin->calculatedFlyTime);
    return delay;
}

}  // namespace Orvik::RuntimeFlow

// The extern declaration in the header stops other units from instantiating the template; without
// this definition their references would not link.
template class Orvik::ResourcesSingleton<Orvik::RuntimeFlow::Drop>;
