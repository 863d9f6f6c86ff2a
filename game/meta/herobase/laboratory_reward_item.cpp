/*
 * Switches a rewards-bar entry between its built and not-built looks according to the item's
 * level, and restarts its particle effect after an upgrade; a scene reference that is not set is
 * skipped.
 */
#include "game/meta/herobase/laboratory_reward_item.h"

#include "game/data/db.h"

namespace Orvik::UI {

void LaboratoryRewardItem::Reflect(engine::Fields& f) {
    f("_fx", _fx);
    f("_hiddenState", _hiddenState);
    f("_unlockedState", _unlockedState);
    f("_itemLevel", _itemLevel);
    f("_itemIcon", _itemIcon);
    f("_itemId", _itemId);
}

void LaboratoryRewardItem::SetLevel(int level) {
    if (engine::GameObject* look = _unlockedState.get()) look->SetActive(level != 0);
    if (engine::GameObject* look = _hiddenState.get()) look->SetActive(level == 0);
    engine::Text* text = _itemLevel.get();
    if (!text) return;
    const auto& item = Orvik::Data::DB::Instance()->laboratory()->GetItem(_itemId);
    // The progression counts level 0 as an entry, so with 4 entries level 3 gives 3 + 1 == 4 and
    // reads "MAX", while level 2 reads "2".
    text->SetText(level + 1 == static_cast<int>(item.progression.size()) ? "MAX" : std::to_string(level));
}

void LaboratoryRewardItem::SetIcon(const std::string& sprite) {
    if (engine::Image* icon = _itemIcon.get()) icon->SetSprite(sprite);
}

void LaboratoryRewardItem::PlayUpgradeFx() {
    engine::ParticleSystem* fx = _fx.get();
    if (!fx) return;
    fx->gameObject()->SetActive(true);
    fx->Clear();
    fx->Play();
}

}  // namespace Orvik::UI
