/*
 * Runs the three-slot reward picker at the end of a level. PopupAbility::Fill builds the slots and
 * the best-reward panel from fields set beforehand, and ShowAnimate fades them in before it opens
 * input. A free tap goes through SecretItem::OnClick, a watched ad through OnAdsClick, and both
 * end in PopupAbility::SelectSecret, which picks the reward, tells the slot what to show and
 * raises an event for the subscriber. The shared state is selectedCount: it decides between free
 * and ad picks, the reward order and the ad placement. InitializeScreen has to run first, since it
 * creates the FTUEAbilityPopup flag that later steps read unchecked.
 */
#include "game/ui/results/popup_ability.h"

#include <algorithm>
#include <string>

#include "engine/assets/instantiate.h"
#include "engine/core/enum_names.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/i18n/localisation.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tweens.h"
#include "engine/ui/ui_tweens.h"
#include "game/core/runtime.h"
#include "game/data/db.h"
#include "game/flow/ftue_utility.h"
#include "game/flow/result_sequence.h"
#include "game/save/inventory.h"
#include "game/services/ads/ads_manager.h"
#include "game/services/analytics_aggregator.h"
#include "game/ui/ui_manager.h"
#include "game/ui/widgets/button_scale_behaviour.h"
#include "game/ui/widgets/button_sound_behaviour.h"

namespace Orvik::UI {

namespace {

using Orvik::Data::ContainerAbility;

void SetActive(const engine::Ref<engine::GameObject>& go, bool active) {
    if (go) go->SetActive(active);
}

void SetText(const engine::Ref<engine::Text>& text, const std::string& value) {
    if (text) text->SetText(value);
}

UIManager& UI() {
    return *UIManager::Instance();
}

}  // namespace

// Only layout references and durations go through Fields. The owner and the flags _isOpen,
// adsBtnAppear and adsBtnClicked are run-time state and stay out, so a slot starts with their
// defaults.
void SecretItem::Reflect(engine::Fields& f) {
    f("button", button);
    f("_group", _group);
    f("_abilityRoot", _abilityRoot);
    f("_abilityLabel", _abilityLabel);
    f("_abilityIcon", _abilityIcon);
    f("_abilityBackground", _abilityBackground);
    f("_moneyRoot", _moneyRoot);
    f("_moneyLabel", _moneyLabel);
    f("_tokenRoot", _tokenRoot);
    f("_tokenLabel", _tokenLabel);
    f("_check", _check);
    f("_fxOpen", _fxOpen);
    f("_question", _question);
    f("adsButton", adsButton);
    f("buttonAdsAvailable", buttonAdsAvailable);
    f("showAdsBtnDuration", showAdsBtnDuration);
    f("hideAdsBtnDuration", hideAdsBtnDuration);
}

// Called on the prefab, not on the copies: they inherit the inactive object, the zero alpha and
// the hidden reward parts. Setup then activates a copy, which stays invisible until Show fades its
// group in.
void SecretItem::Prepare() {
    gameObject()->SetActive(false);
    if (_group) _group->SetAlpha(0);
    SetActive(_abilityRoot, false);
    SetActive(_moneyRoot, false);
    SetActive(_tokenRoot, false);
    SetActive(_fxOpen, false);
    SetActive(_check, false);
}

void SecretItem::Setup(PopupAbility* popupAbility) {
    _popupAbility = popupAbility;
    gameObject()->SetActive(true);
    if (button) button->onClick.AddListener([this] { OnClick(); });
    if (engine::Button* ads = adsButton.get()) {
        // The ad button starts at zero scale and without input, with its availability check off,
        // until ShowAdsButton reverses all three after the first pick.
        ads->SetInteractable(false);
        if (buttonAdsAvailable) buttonAdsAvailable->enableCheck = false;
        ads->transform()->SetLocalScale(engine::Vector3Zero);
        ads->onClick.AddListener([this] { OnAdsClick(); });
    }
}

void SecretItem::Show() {
    if (_group) engine::UITweens::Fade(_group.get(), 1, 0.2f).SetUpdate(true);
}

void SecretItem::ShowAdsButton() {
    engine::Button* ads = adsButton.get();
    if (!ads) return;
    if (buttonAdsAvailable) buttonAdsAvailable->enableCheck = true;
    // Stays true while the button grows. Input is granted only in the completion callback, which
    // tests its Ref first because Fill can dispose of the slot while the tween is still running.
    adsBtnAppear = true;
    engine::Ref<SecretItem> self(this);
    engine::TransformTweens::Scale(ads->transform(), 1, showAdsBtnDuration)
        .SetUpdate(true)
        .OnComplete([self] {
            if (!self) return;
            self->adsBtnAppear = false;
            if (self->adsButton) self->adsButton->SetInteractable(true);
        });
}

void SecretItem::HideAdsButton() {
    if (adsButton)
        engine::TransformTweens::Scale(adsButton->transform(), 0, hideAdsBtnDuration).SetUpdate(true);
}

// Common end of the three ActiveAs methods. Setting _isOpen makes OnClick and OnAdsClick ignore
// this slot from then on, so one slot cannot take two rewards.
void SecretItem::Opened() {
    _isOpen = true;
    SetActive(_fxOpen, true);
    SetActive(_check, true);
    if (_question) _question->Play();
}

void SecretItem::ActiveAsAbility(const Orvik::Data::AbilityData& data) {
    SetActive(_abilityRoot, true);
    SetText(_abilityLabel, engine::Localisation::GetTranslation(data.Title));
    if (_abilityIcon) _abilityIcon->SetSprite(data.Icon);
    if (_abilityBackground) _abilityBackground->SetEnabled(true);
    Opened();
}

void SecretItem::ActiveAsMoney(int money) {
    SetActive(_moneyRoot, true);
    SetText(_moneyLabel, engine::Format("+{0}", money));
    // The background is part of the ability look only, so coins and tokens switch it off and
    // ActiveAsAbility switches it on.
    if (_abilityBackground) _abilityBackground->SetEnabled(false);
    Opened();
}

void SecretItem::ActiveAsTokens(int tokens) {
    SetActive(_tokenRoot, true);
    SetText(_tokenLabel, engine::Format("+{0}", tokens));
    if (_abilityBackground) _abilityBackground->SetEnabled(false);
    Opened();
}

void SecretItem::Dispose() {
    engine::Destroy(gameObject());
}

engine::Transform* SecretItem::FTUEPosition() {
    return _question ? _question->transform() : transform();
}

void SecretItem::OnClick() {
    PopupAbility* owner = _popupAbility.get();
    if (!owner || !UI().inputAllowed || _isOpen) return;
    // Once a pick has been made, a tap on the slot body counts as a press on its ad button, and
    // does nothing while that button is not interactable. Only with selectedCount at 0 does the
    // code below open the slot for free.
    if (adsBtnAppear || owner->selectedCount != 0) {
        if (adsButton && adsButton->interactable()) {
            adsButton->Press();
            adsBtnClicked = true;
        }
        return;
    }
    // This is the only path that books the level. Ad picks call SelectSecret directly, so opening
    // further slots does not advance the saved level again.
    owner->SelectSecret(this, false);
    owner->BookLevel();
}

void SecretItem::OnAdsClick() {
    PopupAbility* owner = _popupAbility.get();
    if (!owner || adsBtnClicked || _isOpen) return;
    // Set before the video is requested, so further clicks are ignored while it is pending. The
    // failure callback clears it to let the player try again; after a success _isOpen blocks the
    // slot instead.
    adsBtnClicked = true;
    engine::Log::Info("click ads btn");
    // Chosen by how many slots are already open, not by which slot was clicked: with one open the
    // placement is ABILITY_SLOT_1, with two it is ABILITY_SLOT_2.
    const auto placement = owner->selectedCount == 1 ? Orvik::Ads::AdScreen::ABILITY_SLOT_1
                                                     : Orvik::Ads::AdScreen::ABILITY_SLOT_2;
    engine::Ref<SecretItem> self(this);
    Orvik::Ads::AdsManager::Instance()->ShowRewardedVideo(
        [self] {
            SecretItem* item = self.get();
            // The video takes time, and both the slot and its popup may be gone when it ends, so
            // both are tested before the reward is opened.
            if (!item || !item->_popupAbility) return;
            if (engine::Button* ads = item->adsButton.get()) ads->SetInteractable(false);
            item->HideAdsButton();
            item->_popupAbility->SelectSecret(item, true);
            if (engine::Button* ads = item->adsButton.get()) {
                ads->onClick.RemoveAllListeners();
                if (auto* scale = ads->GetComponent<ButtonScaleBehaviour>()) scale->allow = false;
                if (auto* sound = ads->GetComponent<ButtonSoundBehaviour>()) sound->SetEnabled(false);
            }
        },
        [self](Orvik::Ads::AdResult) {
            if (self) self->adsBtnClicked = false;
        },
        placement);
}

void PopupAbility::Reflect(engine::Fields& f) {
    Screen::Reflect(f);
    f("_content", _content);
    f("_bestAbilityRewardGroup", _bestAbilityRewardGroup);
    f("_bestAbilityRewardImage", _bestAbilityRewardImage);
    f("_abilityItemPrefab", _abilityItemPrefab);
    f("_choiceAbilityRoot", _choiceAbilityRoot);
    f("_tapDelay", _tapDelay);
    f("_tapGroup", _tapGroup);
    f("_tapToContinueButton", _tapToContinueButton);
    f("chooseText", chooseText);
    f("bestRewardMoneyRoot", bestRewardMoneyRoot);
    f("bestRewardMoneyText", bestRewardMoneyText);
    f("bestRewardTokenRoot", bestRewardTokenRoot);
    f("bestRewardTokenText", bestRewardTokenText);
    f("bestRewardAbilityRoot", bestRewardAbilityRoot);
    f("inputDelay", inputDelay);
    f("noThanksText", noThanksText);
}

// The prefab is hidden here and serves only as a template. The stored flag created at the end is
// dereferenced in ShowAnimate and SelectSecret without a null test.
void PopupAbility::InitializeScreen() {
    if (_abilityItemPrefab) _abilityItemPrefab->Prepare();
    if (_bestAbilityRewardGroup) _bestAbilityRewardGroup->SetAlpha(0);
    if (_tapToContinueButton) _tapToContinueButton->onClick.AddListener([this] { OnTap(); });
    if (_tapGroup) _tapGroup->SetAlpha(0);
    FTUEAbilityPopup = std::make_unique<PlayerPrefsProperty<bool>>("FTUE_ABILITY_POPUP");
}

void PopupAbility::Show(Action onComplete) {
    Screen::Show(std::move(onComplete));
    Fill();
    LogAppear();
}

void PopupAbility::ShowInstant() {
    Screen::ShowInstant();
    Fill();
}

void PopupAbility::Hide(Action onComplete) {
    Screen::Hide(std::move(onComplete));
    // Subscribers last for one showing only: whoever shows the popup again has to subscribe again.
    // A delayed OnTap that fires after this point reaches none of the old ones.
    OnOpenMoney.Clear();
    OnOpenAbility.Clear();
    OnOpenTokens.Clear();
    OnTapToContinue.Clear();
    UI().SetMultipleTouchEnabled(true);
    // The test looks at the inventory, not at what the slots revealed. An ability won here must
    // therefore be in the inventory before Hide runs, or it is logged as ignored.
    const auto& owned = Inventory::Instance()->abilities.Value();
    if (std::find(owned.begin(), owned.end(), RewardAbility) == owned.end())
        Orvik::Analytics::AnalyticsAggregator::Instance()->LogGADesignEvent(
            engine::Format("Reward:Content:Ability:{0}:Ignored", engine::EnumToString(RewardAbility)));
}

void PopupAbility::Fill() {
    SetActive(_choiceAbilityRoot, true);
    if (_tapGroup) engine::UITweens::Fade(_tapGroup.get(), 1, 0.3f).SetUpdate(true);
    if (_tapToContinueButton) _tapToContinueButton->SetInteractable(false);
    // Exactly one of the three best-reward roots is chosen: the ability if there is one, else
    // tokens if RewardTokens is not 0, else coins.
    const bool ability = RewardAbility != AbilityID::NONE;
    SetActive(bestRewardMoneyRoot, !ability && RewardTokens == 0);
    SetActive(bestRewardAbilityRoot, ability);
    SetActive(bestRewardTokenRoot, !ability && RewardTokens != 0);
    SetText(bestRewardTokenText, std::to_string(RewardTokens));
    if (!ability) {
        // Worked out for the token case as well as for coins, because SelectSecret pays
        // thirdReward for an ability entry without tokens whenever RewardAbility is NONE.
        int largest = 0;
        for (const Reward& reward : OrderedRewards)
            if (reward.type == ContainerAbility::RewardType::Money)
                largest = std::max(largest, reward.amount);
        const ::Runtime* runtime = ::Runtime::Instance();
        const float multiplier =
            runtime && runtime->locationData ? runtime->locationData->thirdArcadeMultiplier : 1.5f;
        // The cast drops the fraction: a largest coin reward of 25 with the fallback multiplier
        // 1.5 gives 37.5, stored and shown as 37. With no coin entry in the list the result is 0.
        thirdReward = static_cast<int>(multiplier * static_cast<float>(largest));
        engine::Log::Info(engine::Format("Third reward - {0}", thirdReward));
        SetText(bestRewardMoneyText, std::to_string(thirdReward));
    } else if (_bestAbilityRewardImage) {
        _bestAbilityRewardImage->SetSprite(
            Orvik::Data::DB::Instance()->abilities()->GetItem(RewardAbility).Icon);
    }
    // Fill runs on each showing, so the slots of an earlier one are destroyed before new ones are
    // made; otherwise they would pile up under _content.
    for (const auto& item : _abilityItems)
        if (item) item->Dispose();
    _abilityItems.clear();
    if (SecretItem* prefab = _abilityItemPrefab.get()) {
        prefab->Prepare();
        for (int i = 0; i < 3; ++i) {
            auto* copy = engine::Instantiate(prefab->gameObject(), _content ? _content.get() : transform());
            copy->SetName(prefab->gameObject()->name());  // the automatic player presses by name
            auto* item = copy->GetComponent<SecretItem>();
            item->Setup(this);
            _abilityItems.emplace_back(item);
        }
    }
    StartRoutine(ShowAnimate());
}

// On real time, as every wait of the level-end screens: the game's time scale may stand at 0.
engine::Routine PopupAbility::ShowAnimate() {
    co_await engine::SecondsRealtime(0.3);
    if (_bestAbilityRewardGroup)
        engine::UITweens::Fade(_bestAbilityRewardGroup.get(), 1, 0.2f).SetUpdate(true);
    co_await engine::SecondsRealtime(0.2);
    // Each fade lasts as long as the wait after it, so the slots appear one after another. With
    // three slots and an inputDelay of 1, input opens about 0.3 + 0.2 + 0.6 + 1 = 2.1 seconds
    // after the start.
    for (const auto& item : _abilityItems) {
        if (item) item->Show();
        co_await engine::SecondsRealtime(0.2);
    }
    // The hint points at index 1, the middle of the three slots, and is shown only until the first
    // pick has set the stored flag.
    if (!FTUEAbilityPopup->Value() && _abilityItems.size() > 1 && _abilityItems[1])
        if (auto* ftue = FTUEUtility::Instance()) ftue->ShowTap(_abilityItems[1]->FTUEPosition());
    co_await engine::SecondsRealtime(inputDelay);
    // OnClick and OnTap both return early while this is false, so it is set last, when the slots
    // have been faded in.
    UI().inputAllowed = true;
    if (_tapGroup) _tapGroup->gameObject()->SetActive(true);
}

void PopupAbility::LogAppear() {
    const auto& owned = Inventory::Instance()->abilities.Value();
    const size_t rows = Orvik::Data::DB::Instance()->abilities()->Items().size();
    engine::Log::Info(engine::Format("Count:{0} of {1}", owned.size(), rows));
    Orvik::Analytics::AnalyticsAggregator::Instance()->LogToAmp(
        "Ability_machine_screen_appear",
        {{"best_reward",
          RewardAbility == AbilityID::NONE ? std::string("gems") : engine::EnumToString(RewardAbility)},
         {"ability_bung", owned.size() == rows ? "True" : "False"}});
}

PopupAbility::Reward PopupAbility::NextReward() const {
    const int order = selectedCount + 1;
    // If two entries share an order, the first in the list wins.
    for (const Reward& reward : OrderedRewards)
        if (reward.order == order) return reward;
    // Some shipped machines lack an order: the best coin reward stands in, so a pick never
    // reveals nothing.
    Reward largest(ContainerAbility::RewardType::Money, 0, AbilityID::NONE, order, false);
    // With entries of order 1 for 20 coins and order 3 for 50, the second pick looks for order 2,
    // finds none and gets 50. Without coin entries the amount stays 0.
    for (const Reward& reward : OrderedRewards)
        if (reward.type == ContainerAbility::RewardType::Money && reward.amount > largest.amount)
            largest.amount = reward.amount;
    const ::Runtime* runtime = ::Runtime::Instance();
    engine::Log::Warning(
        engine::Format("PopupAbility: level {0} has no reward of order {1}; {2} coins instead",
                       runtime ? runtime->CurrentLevel : -1, order, largest.amount));
    return largest;
}

void PopupAbility::SelectSecret(SecretItem* abilityItem, bool withAd) {
    // The first pick ends the tap hint for good: the flag is saved, and ShowAnimate checks it
    // before showing the hint.
    if (!FTUEAbilityPopup->Value()) {
        if (auto* ftue = FTUEUtility::Instance()) ftue->HideTap();
        FTUEAbilityPopup->SetValue(true);
    }
    // Must be read before selectedCount goes up below, as NextReward looks for order selectedCount
    // + 1.
    Reward reward = NextReward();
    // With no best ability to give, an ability entry not marked as tokens turns into coins. If
    // Fill found a largest coin reward of 40 and a multiplier of 1.5, the slot gives 60.
    if (RewardAbility == AbilityID::NONE && reward.type == ContainerAbility::RewardType::Ability &&
        !reward.tokens)
        reward =
            Reward(ContainerAbility::RewardType::Money, thirdReward, AbilityID::NONE, reward.order, false);
    const std::string pick = std::string("PickUP_") + (withAd ? "ad" : "free");
    auto* analytics = Orvik::Analytics::AnalyticsAggregator::Instance();
    if (reward.type == ContainerAbility::RewardType::Ability) {
        // An ability entry that gets here with RewardAbility at NONE must be marked as tokens,
        // since the others were replaced by coins above. The ability given is RewardAbility, not
        // one named by the entry.
        if (RewardAbility == AbilityID::NONE) {
            OnOpenTokens.Invoke(abilityItem, reward.amount, withAd);
            abilityItem->ActiveAsTokens(reward.amount);
            analytics->LogGADesignEvent("Reward:Content:Tokens:" + pick);
        } else {
            const auto& record = Orvik::Data::DB::Instance()->abilities()->GetItem(RewardAbility);
            abilityItem->ActiveAsAbility(record);
            OnOpenAbility.Invoke(record, withAd);
            analytics->LogGADesignEvent(
                engine::Format("Reward:Content:Ability:{0}:{1}", engine::EnumToString(RewardAbility), pick));
        }
    } else {
        abilityItem->ActiveAsMoney(reward.amount);
        OnOpenMoney.Invoke(reward.amount);
    }
    selectedCount += 1;
    if (selectedCount == 1) {
        // Only the first pick brings up the ad buttons, on the two slots still closed. Later picks
        // leave them as they are.
        for (const auto& item : _abilityItems)
            if (item && item.get() != abilityItem) item->ShowAdsButton();
        if (noThanksText) {
            engine::Ref<PopupAbility> self(this);
            // The continue button becomes usable when this fade starts, after _tapDelay, so the
            // offer to leave does not compete at once with the ad buttons. Without the text the
            // button is enabled immediately.
            noThanksBtnTween =
                engine::UITweens::Fade(noThanksText.get(), 1, 0.3f).SetDelay(_tapDelay).OnStart([self] {
                    if (self && self->_tapToContinueButton) self->_tapToContinueButton->SetInteractable(true);
                });
        } else if (_tapToContinueButton) {
            _tapToContinueButton->SetInteractable(true);
        }
        if (chooseText) chooseText->gameObject()->SetActive(false);
    }
    if (selectedCount == 3) {
        SetActive(_choiceAbilityRoot, false);
        engine::Ref<PopupAbility> self(this);
        // With all three slots open nothing is left to choose, so the popup continues by itself
        // after one second of real time, long enough to see the last reward.
        engine::Tweens::DelayedCall(1, [self] {
            if (self) self->OnTap();
        }).SetUpdate(true);
    }
}

void PopupAbility::BookLevel() {
    Inventory& save = *Inventory::Instance();
    const ::Runtime* runtime = ::Runtime::Instance();
    const bool died = runtime && runtime->hasDied;
    Orvik::RuntimeFlow::ResultSequence::LogLevelResult(
        died ? Orvik::Analytics::GAProgressionStatus::Fail : Orvik::Analytics::GAProgressionStatus::Complete,
        "win");
    save.ClearLevelTime();
    // The level just played is stored as the next one: 7 becomes 8. Without a Runtime the count
    // goes on from the level already in the save.
    const int level = runtime ? runtime->CurrentLevel : save.completion.Value().level;
    save.SetCompletion(level + 1, 0, Orvik::RuntimeFlow::ResultSequence::SuperPunchFill());
}

void PopupAbility::OnTap() {
    if (!UI().inputAllowed) return;
    // The fade is brought to its end before it is killed, so the text is not left half transparent
    // when the player continues early.
    if (noThanksBtnTween.IsActive()) noThanksBtnTween.Complete();
    noThanksBtnTween.Kill();
    if (engine::Button* tap = _tapToContinueButton.get()) {
        tap->SetInteractable(false);
        if (auto* scale = tap->GetComponent<ButtonScaleBehaviour>()) scale->allow = false;
    }
    OnTapToContinue.Invoke();
}

}  // namespace Orvik::UI
