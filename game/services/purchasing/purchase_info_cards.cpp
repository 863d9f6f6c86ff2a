/*
 * Fills a bundle's small info cards from the abilities and superpowers tables. The single cards
 * look up one record and write its icon and title into whichever image and label are set, while
 * the pack card fits its list to the children already under its root.
 */
#include "game/services/purchasing/purchase_info_cards.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "game/data/db.h"
#include "game/data/table_abilities.h"
#include "game/data/table_superpowers.h"

namespace Orvik::UI {

void AbilityPurchaseInfoCard::Init(Orvik::Data::AbilityData::ItemID id) {
    const Orvik::Data::AbilityData& record = Orvik::Data::DB::Instance()->abilities()->GetItem(id);
    if (engine::Image* image = ability.get()) image->SetSprite(record.Icon);
    if (engine::Text* label = abilityName.get()) label->SetText(record.Title);
}

void AbilityPackPurchaseInfoCard::Init(const std::vector<Orvik::Data::AbilityData::ItemID>& ids) {
    engine::GameObject* root = abilityPackRoot.get();
    if (!root) return;
    engine::Transform* parent = root->transform();
    const size_t slots = parent->childCount();
    // Too few slots is logged but does not stop the fill: with 3 slots and 5 ids, the first three
    // abilities are shown and the last two are left out.
    if (slots < ids.size())
        engine::Log::Error("AbilityPackPurchaseInfoCard: " + root->name() + " has " + std::to_string(slots) +
                           " slots for " + std::to_string(ids.size()) + " abilities");
    auto& table = *Orvik::Data::DB::Instance()->abilities();
    // The loop walks the slots and not the ids, so surplus children are reached too: with 4 slots
    // and 2 ids, children 0 and 1 are on, 2 and 3 off.
    for (size_t i = 0; i < slots; ++i) {
        engine::GameObject* slot = parent->GetChild(i)->gameObject();
        if (i >= ids.size()) {
            slot->SetActive(false);
            continue;
        }
        // An earlier Init with a shorter list may have switched this slot off.
        slot->SetActive(true);
        if (auto* image = slot->GetComponent<engine::Image>()) image->SetSprite(table.GetItem(ids[i]).Icon);
    }
}

void SuperpowerPurchaseInfoCard::Init(Orvik::Data::SuperpowerData::ItemID id) {
    const Orvik::Data::SuperpowerData& record = Orvik::Data::DB::Instance()->superpowers()->GetItem(id);
    if (engine::Image* image = superpower.get()) image->SetSprite(record.Icon());
    if (engine::Text* label = superpowerName.get()) label->SetText(record.Title());
}

}  // namespace Orvik::UI
