/*
 * Grants a bundle's contents to the save and, as a separate step, plays the flight of its coins
 * and tokens on the game-over widget. Both grants start with the same currency step. The instant
 * one then also selects and announces what it gave, while the restoring one stops at ownership.
 * Running a grant twice adds the currencies twice, though the ability and superpower lists take no
 * second copy of an id. The starter pack adds a countdown computed from times kept in the save,
 * and ContentsFault checks the configured ids against the data tables without touching the save.
 */
#include "game/services/bundle_purchase_object.h"

#include <algorithm>

#include "engine/core/exception.h"
#include "engine/core/find.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "game/combat/character.h"
#include "game/core/runtime.h"
#include "game/core/utility/time_manager.h"
#include "game/data/db.h"
#include "game/data/shared_game_data.h"
#include "game/data/table_abilities.h"
#include "game/data/table_skins.h"
#include "game/data/table_superpowers.h"
#include "game/flow/location.h"
#include "game/meta/abilities_preview_scene.h"
#include "game/save/inventory.h"
#include "game/save/saturated_sum.h"
#include "game/ui/results/widget_game_over_ui.h"
#include "game/ui/ui_manager.h"

namespace Orvik::Purchasing {
namespace {

// Coins fly as 50 pieces whatever the amount; for tokens this is only the upper limit.
constexpr int kFlyingPieces = 50;

template <class TTable, class TKey>
bool HasRecord(const TTable& table, TKey key) {
    const auto& items = table.Items();
    return std::any_of(items.begin(), items.end(), [key](const auto& item) { return item.Key() == key; });
}

template <class T>
bool Holds(const std::vector<T>& list, const T& value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

// A zero amount skips SetValue, so a bundle without that currency leaves the balance unwritten.
// The sum goes through SaturatedSum because plain signed addition past the int range is undefined.
void AddTo(PlayerPrefsData<int>& balance, int amount) {
    if (amount != 0) balance.SetValue(SaturatedSum(balance.Value(), amount));
}

// The saved status is edited in place through the pointer. A skin without a status throws before
// either flag changes, so SetSkinUnlocked is never reached for it.
void FindAndUnlockSkin(Orvik::Data::SkinData::ItemID id) {
    Inventory& save = *Inventory::Instance();
    RuntimeSkinStatus* status = save.GetSkinStatus(id);
    if (!status)
        throw engine::Exception(engine::Format("BundlePurchaseObject: skin {0} has no saved status", id));
    status->found = true;
    status->seen = false;
    save.SetSkinUnlocked(id);
}

}  // namespace

void BundlePurchaseObject::ApplyPurchaseEffect() {
    Orvik::UI::UIManager* ui = engine::FindObjectOfType<Orvik::UI::UIManager>();
    Orvik::UI::WidgetGameOverUI* widget = ui ? ui->GetScreen<Orvik::UI::WidgetGameOverUI>() : nullptr;
    Runtime* runtime = Runtime::Instance();
    // Leaving here costs the player nothing but the animation, since the amounts are already in
    // the save.
    if (!widget || !runtime) return;
    const Orvik::Data::SharedGameData& shared = *Orvik::Data::DB::Instance()->sharedGameData();
    const float distance =
        purchasedFromLab ? shared.labTokenDistToCamera : shared.shopStarterTokenDistToCamera;
    if (coins.value != 0 && coinsRoot)
        widget->PlayGetCoinsAnimation(runtime->transform(), coinsRoot.get(), kFlyingPieces, coins.value,
                                      distance, false);
    // One piece per token up to the limit: 20 tokens fly as 20 pieces, 200 as 50. The full amount
    // is passed beside the piece count.
    if (tokens.value != 0 && tokensRoot)
        widget->PlayGetTokensAnimation(runtime->transform(), tokensRoot.get(),
                                       std::min(tokens.value, kFlyingPieces), tokens.value, distance, false);
}

void BundlePurchaseObject::AddCurrencies() {
    Inventory& save = *Inventory::Instance();
    AddTo(save.Coins, coins.value);
    AddTo(save.Tokens, tokens.value);
}

void BundlePurchaseObject::ApplyPurchaseEffectInstant() {
    AddCurrencies();
    ApplyPurchaseEffectCommon();
}

void BundlePurchaseObject::ApplyPurchaseEffectCommon() {
    Inventory& save = *Inventory::Instance();
    for (size_t i = 0; i < skins.size(); ++i) {
        FindAndUnlockSkin(skins[i]);
        // Later skins are unlocked only. With skins {A, B} both are unlocked and A alone is
        // selected, after its own unlocking.
        if (i != 0) continue;
        save.SetSelectedSkin(skins[i]);
        // Runtime, location and character may each be null, for instance with no hero in play; the
        // selection above stands and only the visual refresh is skipped.
        if (Runtime* runtime = Runtime::Instance())
            if (RuntimeFlow::Location* location = runtime->CurrentLocation())
                if (RuntimeFlow::Character* hero = location->Character()) hero->UpdateSkin();
        if (auto* stage = engine::FindObjectOfType<Orvik::UI::AbilitiesPreviewScene>())
            stage->SetSkin(Orvik::Data::DB::Instance()->skins()->GetItem(skins[i]));
    }
    // Read once before the loop, so every ability of the bundle gets the same treatment.
    const bool abilitiesTaught = save.ftueStages.Value().abilityScreenSelect;
    for (Orvik::Data::AbilityData::ItemID id : abilities) {
        // The list is changed in place through Value(), which is why Save() has to follow once the
        // loop is done.
        if (!Holds(save.abilities.Value(), id)) save.abilities.Value().push_back(id);
        if (!abilitiesTaught) continue;
        // Each pass overwrites the selection, so with abilities {A, B} the last one, B, stays
        // selected, whereas among skins the first wins.
        save.selectedAbility.SetValue(id);
        save.AbilitySetUsed(id);
        save.notifyAbilities.Value().push_back(id);
        save.notifyAbilities.Save();
    }
    save.abilities.Save();
    // A bundle without a superpower ends here, leaving the superpower lists neither changed nor
    // saved.
    if (superPower == Orvik::Data::SuperpowerData::ItemID::NONE) return;
    if (!Holds(save.superpowers.Value(), superPower)) save.superpowers.Value().push_back(superPower);
    // This stage is separate from the ability one, so a player can have abilities selected while
    // the superpower is only added to the owned list.
    if (save.ftueStages.Value().superpowerScreenSelect) {
        save.selectedSuperpower.SetValue(superPower);
        save.SuperpowerSetused(superPower);
        save.notifySuperpower.Value().push_back(superPower);
        save.notifySuperpower.Save();
    }
    save.superpowers.Save();
}

void BundlePurchaseObject::ApplyPurchaseEffectRestoreAndroid() {
    Inventory& save = *Inventory::Instance();
    AddCurrencies();
    // No index is checked here: the first skin is unlocked like the rest and the player's current
    // choice stays.
    for (Orvik::Data::SkinData::ItemID id : skins) FindAndUnlockSkin(id);
    for (Orvik::Data::AbilityData::ItemID id : abilities)
        if (!Holds(save.abilities.Value(), id)) save.abilities.Value().push_back(id);
    save.abilities.Save();
    if (superPower == Orvik::Data::SuperpowerData::ItemID::NONE) return;
    if (!Holds(save.superpowers.Value(), superPower)) save.superpowers.Value().push_back(superPower);
    save.superpowers.Save();
}

// starterPackStartedTime is read as the moment the first window ends. With a first end of 1000, a
// last-chance end of 1600 and a last login at 1200, a clock at 900 gives 100, 1300 gives 300 and
// 1700 gives 0. Had the last login been at 950, 1300 would give 0. The result is never negative.
int64_t StarterPackPurchaseObject::GetRemainingTime() const {
    const Inventory& save = *Inventory::Instance();
    const int64_t now = TimeManager::getTimeSecondsNow();
    const int64_t firstEnd = save.starterPackStartedTime.Value();
    if (now < firstEnd) return firstEnd - now;
    if (firstEnd >= save.lastLoginTime.Value()) return 0;
    const int64_t lastChanceEnd = save.starterPackLastChanceTime.Value();
    return now < lastChanceEnd ? lastChanceEnd - now : 0;
}

// Returns the first mismatch in the order skins, abilities, superpower, or an empty string when
// there is none. A null table skips its own check, so callers may pass just the tables they have.
std::string BundlePurchaseObject::ContentsFault(const Orvik::Data::TableSkins* skinTable,
                                                const Orvik::Data::TableAbilities* abilityTable,
                                                const Orvik::Data::TableSuperpowers* superpowerTable) const {
    const auto fault = [](const char* field, const std::string& value, const char* table) {
        return engine::Format("{0} {1}: the {2} table has no such record", field, value, table);
    };
    if (skinTable)
        for (Orvik::Data::SkinData::ItemID id : skins)
            if (!HasRecord(*skinTable, id)) return fault("skins", engine::EnumToString(id), "skins");
    if (abilityTable)
        for (Orvik::Data::AbilityData::ItemID id : abilities)
            if (!HasRecord(*abilityTable, id))
                return fault("abilities", engine::EnumToString(id), "abilities");
    if (superpowerTable && superPower != Orvik::Data::SuperpowerData::ItemID::NONE &&
        !HasRecord(*superpowerTable, superPower))
        return fault("superPower", engine::EnumToString(superPower), "superpowers");
    return {};
}

}  // namespace Orvik::Purchasing
