#pragma once

#include <map>
#include <string>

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

namespace Orvik::UI {

class NotificationMark;

// What the skin cards of both skins screens share: the parts of the card, its four looks by the
// skin's saved status (covered, waiting for videos, for sale for coins, owned), the new-skin badge,
// and the two ways to unlock: rewarded videos counted across visits, or a price in coins.
//
// The card reads its saved status from the save on every use, by the skin's id, rather than
// keeping a pointer into the saved list, which a reset of the save would free.
class SkinScreenItemBase : public engine::Behaviour {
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

    SkinScreenItemBase() { receivesFrameCallbacks_ = false; }
    // The parts, in the order both cards declare them.
    void ReflectParts(engine::Fields& f);

    void UpdateBuyBtnState();
    void CoinsChanged(int coins);
    void HideNotification();

    // The parts of the card's own rarity; null when its set has none.
    engine::GameObject* HiddenStateCard() const;
    engine::Image* SelectionGlow() const;

    // The skin's saved status, found now and saved when the completed levels reach its unlock level
    // (an in-app skin only by its purchase: found, it would sell for its coin price); null, with
    // the warning "Too early to get status", when the save has none.
    static RuntimeSkinStatus* StatusFoundByLevel(const SkinData& skin);
    // The skin's saved status; null when the save has none (then the card was never set up).
    RuntimeSkinStatus* Status() const;
    // Stops following the coins and drops the badge; a found skin counts as seen from now on.
    void ScreenHidden();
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

protected:
    // Keeps the skin; both icons, every rarity's set reset with the reach-level text, the own
    // frame on, then the covered or the found look by the status.
    void ShowStatusLooks(const SkinData& data, const RuntimeSkinStatus& status, const std::string& reachText);
    const RarityWidgets* OwnWidgets() const;
    void ShowBadge(bool show);
    void SaveStatuses();
    void SetWatchLabel(int watched);
    // The hero of the level on screen, if any, puts on the saved selected skin.
    static void DressLevelHero();
    void ListenToCoins();
    void StopListeningToCoins() { coins_.Reset(); }

    // The coins look: nothing for a video skin or with too few coins; otherwise the price and the
    // spending counters are paid and the skin unlocked, in one write.
    void PayAndUnlock();
    // One rewarded video towards the skin; its success counts it, reports it and unlocks the skin
    // once enough are watched, else shows what is still due.
    void WatchVideo();
    // The owned look and the saved unlock; the status turns unseen (written with the next save).
    void UnlockLooksAndSave();
    // Unlocks the skin the way the card's screen wants (called inside the payment's write).
    virtual void UnlockSkin() = 0;

private:
    engine::Subscription coins_;
};

}  // namespace Orvik::UI
