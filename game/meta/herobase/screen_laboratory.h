#pragma once

#include <functional>
#include <vector>

#include "engine/assets/fields.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/math/vector.h"
#include "engine/ui/button.h"
#include "engine/ui/event_interfaces.h"
#include "game/data/laboratory_item_data.h"
#include "game/ui/screen.h"

namespace Orvik::UI {

class LaboratoryUnlockItem;
class LaboratoryUpgradeItem;
class WidgetLaboratoryLevelProgressBar;
class WidgetLaboratoryRewardsBar;

// The UI layer over the hero-base room: over every placed item a build button (level 0) or an
// upgrade button, each tap investing one token; all of them in their locked look while the
// balance is 0. A press in the room on an item's model opens its description; the back button
// leaves the base.
class ScreenLaboratory : public Screen, public engine::IPointerDownHandler {
public:
    using ItemID = Orvik::Data::LaboratoryItemData::ItemID;

    // The room's colliders lie on layer 14; a press reaches this far into the room.
    static constexpr int kClickableLayerMask = 1 << 14;
    static constexpr float kClickDistance = 100;

    void Reflect(engine::Fields& f);

    ScreenType GetScreenType() const override { return ScreenType::WIDGET_LABORATORY_SCREEN; }
    // The back button's listener and the two bars. The build and upgrade buttons (one of each
    // per table record, in table order) are made when first shown or asked for.
    void InitializeScreen() override;
    void Show(Action onComplete = {}) override;
    void ShowInstant() override;
    void Hide(Action onComplete = {}) override;
    void HideInstant() override;
    // A press outside the buttons: the item whose model lies under it, if any, is described.
    void OnPointerDown(engine::PointerEventData& eventData) override;

    // Ignored while UI input is off. Once the transition covers the scene: the room goes, the
    // main-menu buttons come back, the level's hero returns to its lobby idle (the booster pose on
    // a hard level), and the weekend offer shows when it is due, else the main menu.
    void Back();
    void InitRewardBar();
    // 0 locks every button, anything else unlocks them all.
    void OnTokensChanged(int value);
    // Both buttons of the item at that canvas point, the one that fits its saved level shown.
    void SetItemUIPos(ItemID itemId, engine::Vector3 pos);
    // After a level-up of the item (nothing for a hidden one): its rewards entry and the level
    // bar follow, the upgrade button replaces the build one, and the room model changes.
    void ItemLevelChanged(ItemID item, int level, std::function<void()> onComplete);
    // The button at the id's position; null past the table.
    LaboratoryUnlockItem* GetUnlockItem(ItemID id);
    LaboratoryUpgradeItem* GetUpgradeItem(ItemID id);
    void LockButtons();
    void UnlockButtons();
    // The building tutorial's turn, once the free tokens have begun to land.
    void ShowBuidlingFTUE();
    // The item's description popup; a marker left at NONE logs a warning and opens nothing.
    void OpenDescription(ItemID item);

    engine::Ref<engine::Button> _backBtn;
    engine::Ref<engine::GameObject> _contentRoot;
    engine::Ref<LaboratoryUnlockItem> _unlockItemPfb;
    engine::Ref<LaboratoryUpgradeItem> _upgradeItemPfb;
    engine::Ref<WidgetLaboratoryLevelProgressBar> _levelProgress;
    engine::Ref<WidgetLaboratoryRewardsBar> _rewardsBar;
    std::vector<engine::Ref<LaboratoryUnlockItem>> _unlockItems;
    std::vector<engine::Ref<LaboratoryUpgradeItem>> _upgradeItems;
    // A base tutorial step runs: build buttons then never lead to the weekend offer.
    bool ftueInProgress = false;

private:
    void BeforeShow();
    void SetButtonsInteractable(bool on);
    void MakeItems();

    bool made_ = false;

    engine::Subscription tokensChanged_;
};

}  // namespace Orvik::UI
