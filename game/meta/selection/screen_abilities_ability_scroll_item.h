#pragma once

#include "engine/assets/fields.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/data/ability_data.h"
#include "game/meta/selection/i_selectable_item.h"

namespace Orvik::UI {

class ScreenAbilities;

// One ability of the ability screen: its icon, a badge for what is new, the shine while selected,
// and the one way it can be had while not owned: rewarded videos from its level on ("reach lvl N"
// before), coins when it takes no videos, the shop for an in-app one.
class ScreenAbilitiesAbilityScrollItem : public engine::Behaviour, public ISelectableItem {
public:
    using AbilityID = Orvik::Data::AbilityData::ItemID;

    void Reflect(engine::Fields& f) {
        f("unlockedIcon", unlockedIcon);
        f("selectBtn", selectBtn);
        f("notification", notification);
        f("selectedShine", selectedShine);
        f("_watchAdBtn", _watchAdBtn);
        f("_watchAdBtnText", _watchAdBtnText);
        f("_buyBtn", _buyBtn);
        f("_buyBtnEnabled", _buyBtnEnabled);
        f("_buyBtnDisabled", _buyBtnDisabled);
        f("_buyBtnEnabledText", _buyBtnEnabledText);
        f("_buyBtnDisabledText", _buyBtnDisabledText);
        f("_reachLvlBtn", _reachLvlBtn);
        f("_reachLvlBtnText", _reachLvlBtnText);
    }

    void Init(const Orvik::Data::AbilityData& record, ScreenAbilities& screen);

    engine::Transform* Transform() override { return transform(); }
    bool Selected() const override { return selected; }
    void SetSelected(bool value) override;
    void Refresh() override;

    void Buy();
    void WatchAd();
    // The end of the tutorial's first pick, then the screen's Unselect and ManualSelect.
    void ButtonPressed();
    // A tap on the slot: an owned ability not selected yet is picked; otherwise only the badge is
    // decided again.
    void OnTap();
    bool coinsCompare() const;

    AbilityID Id() const { return data.itemId; }

    engine::Ref<engine::Image> unlockedIcon;
    Orvik::Data::AbilityData data;
    bool unlocked = false;
    bool selected = false;
    engine::Ref<engine::Button> selectBtn;
    engine::Ref<engine::GameObject> notification;
    bool used = false;
    engine::Ref<engine::GameObject> selectedShine;
    engine::Ref<engine::Button> _watchAdBtn;
    engine::Ref<engine::Text> _watchAdBtnText;
    engine::Ref<engine::Button> _buyBtn;
    engine::Ref<engine::GameObject> _buyBtnEnabled;
    engine::Ref<engine::GameObject> _buyBtnDisabled;
    engine::Ref<engine::Text> _buyBtnEnabledText;
    engine::Ref<engine::Text> _buyBtnDisabledText;
    engine::Ref<engine::Button> _reachLvlBtn;
    engine::Ref<engine::Text> _reachLvlBtnText;
    engine::Ref<ScreenAbilities> screenAbilities;

private:
    void ShowBadge(bool show);
    // The saved video count of this ability; an ability the list lacks gets an entry at 0.
    int& WatchedAds();
};

}  // namespace Orvik::UI
