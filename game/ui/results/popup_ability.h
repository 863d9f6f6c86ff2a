#pragma once

#include <memory>
#include <vector>

#include "engine/assets/fields.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_animation.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/data/ability_data.h"
#include "game/data/level_script.h"
#include "game/save/player_prefs_property.h"
#include "game/ui/screen.h"
#include "game/ui/widgets/button_ads_available.h"

namespace Orvik::UI {

class PopupAbility;

// One closed slot of the ability machine. The first tap on any slot opens it for free; the
// others then open for a rewarded video through their ad button.
class SecretItem : public engine::Behaviour {
public:
    void Reflect(engine::Fields& f);

    void Prepare();
    void Setup(PopupAbility* popupAbility);
    void Show();
    void ShowAdsButton();
    void HideAdsButton();
    void ActiveAsAbility(const Orvik::Data::AbilityData& data);
    void ActiveAsMoney(int money);
    void ActiveAsTokens(int tokens);
    void Dispose();
    engine::Transform* FTUEPosition();
    // The slot's own button.
    void OnClick();
    bool IsOpen() const { return _isOpen; }

    engine::Ref<engine::Button> button;  // the slot itself
    engine::Ref<engine::CanvasGroup> _group;
    engine::Ref<engine::GameObject> _abilityRoot;
    engine::Ref<engine::Text> _abilityLabel;
    engine::Ref<engine::Image> _abilityIcon;
    engine::Ref<engine::Image> _abilityBackground;
    engine::Ref<engine::GameObject> _moneyRoot;
    engine::Ref<engine::Text> _moneyLabel;
    engine::Ref<engine::GameObject> _tokenRoot;
    engine::Ref<engine::Text> _tokenLabel;
    engine::Ref<engine::GameObject> _check;
    engine::Ref<engine::GameObject> _fxOpen;
    engine::Ref<engine::TweenAnimation> _question;
    engine::Ref<engine::Button> adsButton;
    engine::Ref<ButtonAdsAvailable> buttonAdsAvailable;
    float showAdsBtnDuration = 0.5f;
    float hideAdsBtnDuration = 0.5f;
    bool adsBtnAppear = false;
    bool adsBtnClicked = false;
    bool _isOpen = false;

private:
    void OnAdsClick();
    void Opened();

    engine::Ref<PopupAbility> _popupAbility;
};

// The ability machine at the end of an ability level: the best reward above three closed slots.
// The n-th slot opened reveals the reward of order n, whichever slot it is; the first pick is free
// and books the level as won, the two others cost a rewarded video each. The caller sets the
// rewards, subscribes to the four events and switches to the machine's composition.
class PopupAbility : public Screen {
public:
    using Reward = Orvik::Data::ContainerAbility::Reward;
    using AbilityID = Orvik::Data::AbilityData::ItemID;

    void Reflect(engine::Fields& f);

    ScreenType GetScreenType() const override { return ScreenType::SCREEN_CHOOSE_ABILITIES; }
    void InitializeScreen() override;
    void Show(Action onComplete = {}) override;
    void ShowInstant() override;
    void Hide(Action onComplete = {}) override;

    void SelectSecret(SecretItem* abilityItem, bool withAd);
    void OnTap();
    // The reward the next pick reveals: that of order selectedCount + 1. A list without that
    // order gives its largest coin reward, with a warning naming level and order.
    Reward NextReward() const;

    engine::Ref<engine::Transform> _content;
    engine::Ref<engine::CanvasGroup> _bestAbilityRewardGroup;
    engine::Ref<engine::Image> _bestAbilityRewardImage;
    engine::Ref<SecretItem> _abilityItemPrefab;
    std::vector<engine::Ref<SecretItem>> _abilityItems;
    AbilityID RewardAbility = AbilityID::NONE;
    int RewardTokens = 0;
    std::vector<Reward> OrderedRewards;
    engine::Ref<engine::GameObject> _choiceAbilityRoot;
    float _tapDelay = 1;
    engine::Ref<engine::CanvasGroup> _tapGroup;
    engine::Ref<engine::Button> _tapToContinueButton;
    engine::Event<int> OnOpenMoney;
    engine::Event<const Orvik::Data::AbilityData&, bool> OnOpenAbility;
    engine::Event<SecretItem*, int, bool> OnOpenTokens;
    engine::Event<> OnTapToContinue;
    int selectedCount = 0;
    engine::Ref<engine::Text> chooseText;
    engine::Ref<engine::GameObject> bestRewardMoneyRoot;
    engine::Ref<engine::Text> bestRewardMoneyText;
    engine::Ref<engine::GameObject> bestRewardTokenRoot;
    engine::Ref<engine::Text> bestRewardTokenText;
    engine::Ref<engine::GameObject> bestRewardAbilityRoot;
    int thirdReward = 0;
    float inputDelay = 1;
    engine::Ref<engine::Text> noThanksText;
    std::unique_ptr<PlayerPrefsProperty<bool>> FTUEAbilityPopup;
    engine::Tween noThanksBtnTween;

private:
    void Fill();
    engine::Routine ShowAnimate();
    void LogAppear();
    void BookLevel();
    friend class SecretItem;
};

}  // namespace Orvik::UI
