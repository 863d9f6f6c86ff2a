#pragma once

#include <map>

#include "engine/assets/fields.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/ui/button.h"
#include "engine/ui/horizontal_layout_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/data/skin_data.h"

class RuntimeSkinStatus;

namespace engine {
class PagedSlideScroller;
}

namespace Orvik::UI {

class NewScreenSkins;
class NotificationMark;
class SkinsTab;

// One card of a rarity tab on the skins screen, in one of four looks by the skin's saved status:
// covered (not found yet, naming the level that finds it), waiting for rewarded videos (counted
// across visits), for sale for coins, and owned. A tap on a found card tries it on the preview
// hero; an owned one is equipped at once, a locked one only shown.
//
// The card reads its saved status from the save on every use, by the skin's id, rather than
// keeping a pointer into the saved list, which a reset of the save would free.
class NewSkinScreenItem : public engine::Behaviour {
public:
    using Rarity = Orvik::Data::SkinRarityData::Rarity;
    using SkinData = Orvik::Data::SkinData;

    // The parts of the card that differ by rarity.
    class RarityWidgets {
    public:
        void Reflect(engine::Fields& f) {
            f("_frame", _frame);
            f("_hiddenStateCard", _hiddenStateCard);
            f("_reachLevelText", _reachLevelText);
            f("_selectionGlow", _selectionGlow);
        }

        engine::Ref<engine::GameObject> _frame;
        engine::Ref<engine::GameObject> _hiddenStateCard;
        engine::Ref<engine::Text> _reachLevelText;
        engine::Ref<engine::Image> _selectionGlow;
    };

    NewSkinScreenItem() { receivesFrameCallbacks_ = false; }
    void Reflect(engine::Fields& f);

    // Once, when the tab is built; the scroller is not used.
    void Setup(const SkinData& data, RuntimeSkinStatus& status, NewScreenSkins& screenSkins,
               SkinsTab& skinsTab, engine::PagedSlideScroller* scroller);
    void ScreenShown();
    void ScreenHidden();
    // A bundle granted the skin: the owned look, without the select button (it comes with the next
    // build).
    void UpdateInAppSkin();
    void UpdateSelectedState();
    void HideNotification();
    void AddAppropriateRarityVfx();
    void UpdateBuyBtnState();
    void CoinsChanged(int coins);

    // Bound to the card's controls.
    void SelectHidden();
    void ClaimByRewardedVideo();
    void Buy();
    void Select();
    void Preview();

    void Unpreview();
    void UnlockSkin();

    // The parts of the card's own rarity; null when its set has none.
    engine::GameObject* HiddenStateCard() const;
    engine::Image* SelectionGlow() const;

    // The skin's saved status; null when the save has none (then the card was never set up).
    RuntimeSkinStatus* Status() const;
    SkinData::ItemID SkinId() const { return _data.itemId; }

    engine::Ref<engine::Button> _hiddenState;
    engine::Ref<engine::RectTransform> _foundState;
    engine::Ref<engine::Image> _skinLockedImg;
    engine::Ref<engine::Image> _skinUnlockedImg;
    engine::Ref<NotificationMark> _notification;
    std::map<Rarity, RarityWidgets> _rarityWidgets;
    engine::Ref<engine::Button> _selectBtn;
    engine::Ref<engine::Image> _selectedFrame;
    engine::Ref<engine::RectTransform> _selectionIndicator;
    engine::Ref<engine::Button> _claimBtn;
    engine::Ref<engine::Text> _claimBtnText;
    engine::Ref<engine::Image> _claimBtnVideoIcon;
    engine::Ref<engine::HorizontalLayoutGroup> _claimButtonGroupRoot;
    engine::Ref<engine::Button> _watchAdBtn;
    engine::Ref<engine::Text> _watchAdBtnText;
    engine::Ref<engine::Button> _buyBtn;
    engine::Ref<engine::GameObject> _buyBtnEnabled;
    engine::Ref<engine::GameObject> _buyBtnDisabled;
    engine::Ref<engine::Text> _buyBtnEnabledText;
    engine::Ref<engine::Text> _buyBtnDisabledText;
    SkinData _data;
    engine::Ref<NewScreenSkins> _screenSkins;
    engine::Ref<SkinsTab> _skinsTab;

private:
    const RarityWidgets* OwnWidgets() const;
    void ShowBadge(bool show);
    void SaveStatuses();
    void SetWatchLabel(int watched);

    engine::Subscription coins_;
};

}  // namespace Orvik::UI
