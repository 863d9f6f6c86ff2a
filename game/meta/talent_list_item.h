#pragma once

#include <cstdint>

#include "engine/assets/fields.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/render/particle_system.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/data/talent_data.h"
#include "game/ui/widgets/button_scale_behaviour.h"

namespace Orvik::UI {

class TalentWidget;

// One talent's card: icon, name and level in an unlocked and a locked look, and the price in the
// look that fits: a coin price to pay, a video offer while coins are short, a grey price, the level
// it waits for, or the maximum. The card is its own button; coins pay whenever they suffice.
class TalentListItem : public engine::Behaviour {
public:
    using ItemID = Orvik::Data::TalentData::ItemID;

    void Reflect(engine::Fields& f) {
        f("_buyEffect", _buyEffect);
        f("_punchRoot", _punchRoot);
        f("talentImage_unlocked", talentImage_unlocked);
        f("talentName_unlocked", talentName_unlocked);
        f("levelLabel_unlocked", levelLabel_unlocked);
        f("talentImage_locked", talentImage_locked);
        f("talentName_locked", talentName_locked);
        f("levelLabel_locked", levelLabel_locked);
        f("upgradeGlow", upgradeGlow);
        f("btn", btn);
        f("buttonScaleBehaviour", buttonScaleBehaviour);
        f("priceRootUnlocked", priceRootUnlocked);
        f("priceRootLocked", priceRootLocked);
        f("priceLockedRoot", priceLockedRoot);
        f("priceLockedByLevelRoot", priceLockedByLevelRoot);
        f("maxLvlRoot", maxLvlRoot);
        f("buyUnlocked", buyUnlocked);
        f("adsButton", adsButton);
        f("priceText", priceText);
        f("priceLockedText", priceLockedText);
        f("lockedByLevelText", lockedByLevelText);
    }

    // Finds the widget above, binds the tap and follows the coin balance.
    void Awake() override;
    void Update() override;

    void Initialize(const Orvik::Data::TalentData& talentData);
    void Initialize2(const Orvik::Data::TalentData& talentData) { Initialize(talentData); }
    // The looks from the saved level, then CheckUpgrade.
    void Refresh();
    // The price, the locks, the video offer and which state objects show.
    void CheckUpgrade();
    void CoinsChanged(int value);
    void SetInteractable(bool interactable);
    // Presentation, analytics, then coins, spending counters and level in one write, the glow and a
    // refresh of every card.
    void FinishUpgrade(bool forAds);
    // The legacy screen's upgrade: on top, one level up, refreshed, with its effect and punch.
    void Upgraded();
    // Upgraded without raising the level: for an upgrade already saved.
    void ShowUpgraded();
    void Emerge();
    // The button's click.
    void OnTap();

    ItemID Type() const { return _type; }
    bool CanBeUpgraded() const { return canBeUpgraded; }
    bool HasAdButton() const;
    // The price shown; the last one at the maximum level.
    int NextUpgradeCost() const { return nextUpgradeCost; }
    bool EnoughMoney() const { return enoughMoney; }
    bool AdsActive() const { return adsActive; }
    bool MaxLvlReached() const { return maxLvlReached; }

    engine::Ref<engine::ParticleSystem> _buyEffect;
    engine::Ref<engine::Transform> _punchRoot;
    engine::Ref<engine::Image> talentImage_unlocked;
    engine::Ref<engine::Text> talentName_unlocked;
    engine::Ref<engine::Text> levelLabel_unlocked;
    engine::Ref<engine::Image> talentImage_locked;
    engine::Ref<engine::Text> talentName_locked;
    engine::Ref<engine::Text> levelLabel_locked;
    engine::Ref<engine::ParticleSystem> upgradeGlow;
    engine::Ref<engine::Button> btn;
    engine::Ref<ButtonScaleBehaviour> buttonScaleBehaviour;
    engine::Ref<engine::GameObject> priceRootUnlocked;
    engine::Ref<engine::GameObject> priceRootLocked;
    engine::Ref<engine::GameObject> priceLockedRoot;
    engine::Ref<engine::GameObject> priceLockedByLevelRoot;
    engine::Ref<engine::GameObject> maxLvlRoot;
    engine::Ref<engine::GameObject> buyUnlocked;
    engine::Ref<engine::GameObject> adsButton;
    engine::Ref<engine::Text> priceText;
    engine::Ref<engine::Text> priceLockedText;
    engine::Ref<engine::Text> lockedByLevelText;

private:
    // |now - the talent's saved video time|: a clock set back still counts.
    int64_t SecondsSinceVideo() const;
    void WatchVideo();

    ItemID _type = ItemID::HEALTH;
    bool canBeUpgraded = false;
    int nextUpgradeCost = 0;
    bool maxLvlReached = false;
    bool adsActive = false;
    int64_t adsCooldown = 0;
    bool enoughMoney = false;
    int64_t timeDiff = 0;
    engine::Ref<TalentWidget> talentWidjet;  // so spelled
    engine::Subscription coinsSubscription_;
};

}  // namespace Orvik::UI
