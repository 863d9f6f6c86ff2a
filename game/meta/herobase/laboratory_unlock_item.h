#pragma once

#include <array>

#include "engine/assets/fields.h"
#include "engine/core/ref.h"
#include "engine/ui/text.h"
#include "game/meta/herobase/laboratory_item_button.h"
#include "game/ui/widgets/radial_progress.h"

namespace Orvik::UI {

// The build button of an item at level 0. Its first tap on the first visit ends the building
// tutorial; the token that completes the price builds the item and opens its description.
class LaboratoryUnlockItem : public LaboratoryItemButton {
public:
    void Reflect(engine::Fields& f);

    void Init(ItemID item, ScreenLaboratory* owner) { InitButton(item, owner); }
    void Show();
    void SetState(LaboratoryItemState state);
    // Input back on; on the first visit, once the free tokens are in, the finger over the
    // building tutorial's item 0.3 s later.
    void ShowFTUE();
    void HideFTUE();
    void TryInvestToken() { TryInvest(); }
    void InvestToken() { Invest(); }
    // The level-up from 0 to 1 that a token has just made.
    void Unlock();
    void ShowInfoPopup();

    engine::Ref<engine::Text> _lockedUnlockText;
    engine::Ref<engine::Text> _unlockedUnlockText;
    engine::Ref<RadialProgress> _lockedUnlockProgress;
    engine::Ref<RadialProgress> _unlockedUnlockProgress;
    float _infoPopupDelay = 1;  // seconds from the build to the description

protected:
    std::array<engine::Text*, 2> Texts() const override {
        return {_lockedUnlockText.get(), _unlockedUnlockText.get()};
    }
    std::array<RadialProgress*, 2> Progresses() const override {
        return {_lockedUnlockProgress.get(), _unlockedUnlockProgress.get()};
    }
    bool MayOfferWeekend() const override;
    void BeforeInvest() override;
    void LevelledUp() override { Unlock(); }

private:
    // The building tutorial's item, while its step is due.
    bool TutorialItem() const;
};

}  // namespace Orvik::UI
