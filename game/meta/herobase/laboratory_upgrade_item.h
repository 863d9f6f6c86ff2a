#pragma once

#include <array>

#include "engine/assets/fields.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/ui/text.h"
#include "game/meta/herobase/laboratory_item_button.h"
#include "game/ui/widgets/radial_progress.h"

namespace Orvik::UI {

// The upgrade button of a built item; at the item's last level it keeps its info look, the
// current level's description toggled by its info control.
class LaboratoryUpgradeItem : public LaboratoryItemButton {
public:
    void Reflect(engine::Fields& f);

    // Placed at the origin, hidden, in the look of the balance.
    void Init(ItemID item, ScreenLaboratory* owner);
    void Show();
    // At the last level the info look, whatever the state.
    void SetState(LaboratoryItemState state);
    void ShowInfoButton();
    void SetInfo();
    void ShowInfo();
    void TryInvestToken() { TryInvest(); }
    void InvestToken() { Invest(); }
    // The level-up above level 0 that a token has just made.
    void Upgrade();

    engine::Ref<engine::Text> _lockedUpgradeText;
    engine::Ref<engine::Text> _unlockedUpgradeText;
    engine::Ref<RadialProgress> _lockedUpgradeProgress;
    engine::Ref<RadialProgress> _unlockedUpgradeProgress;
    engine::Ref<engine::GameObject> _descriptionRoot;
    engine::Ref<engine::Text> _descriptionText;
    bool _infoShown = false;

protected:
    std::array<engine::Text*, 2> Texts() const override {
        return {_lockedUpgradeText.get(), _unlockedUpgradeText.get()};
    }
    std::array<RadialProgress*, 2> Progresses() const override {
        return {_lockedUpgradeProgress.get(), _unlockedUpgradeProgress.get()};
    }
    bool MayOfferWeekend() const override { return true; }
    void LevelledUp() override { Upgrade(); }

private:
    void ShowDescription();
};

}  // namespace Orvik::UI
