/*
 * Runs the weekend offer: a gift for a rewarded video, a set of bundle cards and a countdown that
 * leaves the screen at the end. InitializeScreen binds the buttons and cards; a show restarts the
 * countdown, refreshes the gift and cards and subscribes to purchase events, which a hide drops.
 * The gift goes from GetRVWeekendOffer through the ad's callback to GiveFreeOffer, while card
 * events lock the back button and update the second card. The saved weekendOfferStatus tells the
 * time left and whether the gift can still be taken.
 */
#include "game/services/purchasing/weekend_offer_screen.h"

#include <algorithm>
#include <cstdint>

#include "engine/prefs/prefs.h"
#include "game/core/runtime.h"
#include "game/core/utility/time_manager.h"
#include "game/data/db.h"
#include "game/data/shared_game_data.h"
#include "game/data/table_purchases.h"
#include "game/save/inventory.h"
#include "game/save/saturated_sum.h"
#include "game/services/ads/ads_manager.h"
#include "game/services/analytics_aggregator.h"
#include "game/services/bundle_purchase_object.h"
#include "game/services/notifications/notification_manager.h"
#include "game/ui/results/widget_game_over_ui.h"
#include "game/ui/ui_manager.h"
#include "game/ui/widgets/button_ads_available.h"
#include "game/ui/widgets/button_scale_behaviour.h"
#include "game/ui/widgets/button_sound_behaviour.h"

namespace Orvik::UI {
namespace {

using Orvik::Data::PurchaseKey;

}  // namespace

void WeekendOfferScreen::Reflect(engine::Fields& f) {
    Screen::Reflect(f);
    f("_backBtn", _backBtn);
    f("_freeOffer", _freeOffer);
    f("_timer", _timer);
    f("_freeOfferCoinsText", _freeOfferCoinsText);
    f("_freeOfferTokensText", _freeOfferTokensText);
    f("_freeOfferPurchasedState", _freeOfferPurchasedState);
    f("_freeOfferEnabledState", _freeOfferEnabledState);
    f("_bundleCards", _bundleCards);
    f("coins", coins);
    f("coinsText", coinsText);
    f("tokens", tokens);
    f("tokensText", tokensText);
    f("rvAnimationCoinCount", rvAnimationCoinCount);
    f("rvAnimationTokenCount", rvAnimationTokenCount);
    f("openedFromLab", openedFromLab);
}

void WeekendOfferScreen::InitializeScreen() {
    screenType = ScreenType::SCREEN_WEEKEND_OFFER;
    // Both button listeners share this Ref, so a tap that comes after the screen is gone does
    // nothing.
    const engine::Ref<WeekendOfferScreen> self(this);
    if (engine::Button* gift = _freeOffer.get())
        gift->onClick.AddListener([self] {
            if (WeekendOfferScreen* screen = self.get()) screen->GetRVWeekendOffer();
        });
    if (engine::Button* back = _backBtn.get())
        back->onClick.AddListener([self] {
            if (WeekendOfferScreen* screen = self.get()) screen->Back();
        });
    // The buttons are bound before this test, so the back button works outside group 1 too; only
    // the bundles are skipped.
    if (Inventory::Instance()->ABGroupSprint20.Value() != 1) return;
    for (Orvik::Purchasing::BundlePurchaseObject* bundle :
         Orvik::Data::DB::Instance()->purchases()->GetWeekendOffers())
        _bundles.push_back(bundle);
    // Cards and bundles are paired by index up to the shorter list: with 3 bundles and 2 cards,
    // the third bundle gets none. UpdateSecondIAPState treats card 1 as WEEKEND_OFFER_BUNDLE2, so
    // the order of GetWeekendOffers matters.
    for (size_t i = 0; i < _bundles.size() && i < _bundleCards.size(); ++i)
        if (BundleCard* card = _bundleCards[i].get())
            if (auto* bundle = _bundles[i].get()) card->Init(bundle, this);
}

void WeekendOfferScreen::Show(Action onComplete) {
    Screen::Show(std::move(onComplete));
    ShowCommon();
}

void WeekendOfferScreen::ShowInstant() {
    Screen::ShowInstant();
    ShowCommon();
}

void WeekendOfferScreen::Hide(Action onComplete) {
    Screen::Hide(std::move(onComplete));
    HideCommon();
}

void WeekendOfferScreen::HideInstant() {
    Screen::HideInstant();
    HideCommon();
}

void WeekendOfferScreen::ShowCommon() {
    Inventory& save = *Inventory::Instance();
    // The field is changed in place, without SetValue, so the Save after it is what stores the
    // change.
    save.weekendOfferStatus.Value().seenAtLeastOnce = true;
    save.weekendOfferStatus.Save();
    // A show that follows another without a hide would otherwise leave two countdowns running, and
    // each could call Back.
    StopRoutine(countdown_);
    if (gameObject()->activeInHierarchy()) countdown_ = StartRoutine(Countdown());
    if (engine::Text* label = _freeOfferCoinsText.get()) label->SetText(coinsText);
    if (engine::Text* label = _freeOfferTokensText.get()) label->SetText(tokensText);
    // The gift's look is taken from the save on each show, so it follows a gift taken earlier or a
    // new weekend's status.
    SetRVOfferState(save.weekendOfferStatus.Value().FreeOfferAvailable() ? BundleCard::State::Enabled
                                                                         : BundleCard::State::Purchased);
    // Old subscriptions go first, or a repeated show would handle each card event twice.
    cardEvents_.clear();
    for (const engine::Ref<BundleCard>& ref : _bundleCards) {
        BundleCard* card = ref.get();
        if (!card) continue;
        card->OnShow();
        cardEvents_.push_back(
            card->onPurchaseInitiated.Subscribe([this](BundleCard* c) { OnPurchaseInitiated(c); }));
        cardEvents_.push_back(card->onPurchaseComplete.Subscribe(
            [this](BundleCard* c, bool success) { OnPurchaseComplete(c, success); }));
    }
    // Runs after the OnShow calls, so that the second card's lock has the last word over what they
    // set.
    UpdateSecondIAPState();
}

void WeekendOfferScreen::HideCommon() {
    StopRoutine(countdown_);
    for (const engine::Ref<BundleCard>& ref : _bundleCards)
        if (BundleCard* card = ref.get()) card->OnHide();
    // The card listeners capture a plain this, unlike the button listeners, so they are dropped as
    // soon as the screen hides.
    cardEvents_.clear();
}

engine::Routine WeekendOfferScreen::Countdown() {
    while (gameObject()->activeInHierarchy()) {
        const int64_t remaining = Inventory::Instance()->weekendOfferStatus.Value().GetRemainingTime();
        if (remaining <= 0) {
            // When the time is up the player leaves by the same path as with the back button, so
            // the menu is unlocked here too.
            Back();
            co_return;
        }
        if (engine::Text* label = _timer.get()) label->SetText(TimeManager::TimeToString(remaining));
        // Not co_await (cond ? a : b): g++ 12 frees that awaiter twice.
        if (remaining > 3600)
            co_await engine::Seconds(60);
        else
            co_await engine::Seconds(1);
    }
}

void WeekendOfferScreen::Back() {
    // The target is chosen before the flag is cleared. openedFromLab counts for one visit: unless
    // it is set again, the next Back leads to META_MAIN.
    const Composition to = openedFromLab ? Composition::META_LABORATORY : Composition::META_MAIN;
    openedFromLab = false;
    UIManager::UnlockMainMenuButtons();
    UIManager::Instance()->GoToComposition(to);
}

void WeekendOfferScreen::GetRVWeekendOffer() {
    auto* analytics = Orvik::Analytics::AnalyticsAggregator::Instance();
    analytics->LogToAF("af_weeklyoffer_rw_clicked");
    const engine::Ref<WeekendOfferScreen> self(this);
    // Only the first callback pays. The second does nothing with the ad's result, so the gift
    // stays available for another try. The Ref covers a screen that is gone by the time the video
    // ends.
    Orvik::Ads::AdsManager::Instance()->ShowRewardedVideo(
        [self] {
            if (WeekendOfferScreen* screen = self.get()) screen->GiveFreeOffer();
        },
        [](Orvik::Ads::AdResult) {}, Orvik::Ads::AdScreen::WEEKEND_OFFER);
}

void WeekendOfferScreen::GiveFreeOffer() {
    Inventory& save = *Inventory::Instance();
    // A second video that ends after the first was paid gives nothing more this week.
    if (!save.weekendOfferStatus.Value().FreeOfferAvailable()) return;
    const Orvik::Data::SharedGameData& shared = *Orvik::Data::DB::Instance()->sharedGameData();
    const float distance = openedFromLab ? shared.labTokenDistToCamera : shared.shopStarterTokenDistToCamera;
    {
        // Both flights' escrow and the week together: a kill in between leaves the gift to take.
        engine::PrefsBatch batch;
        WidgetGameOverUI* widget = UIManager::Instance()->GetScreen<WidgetGameOverUI>();
        Runtime* runtime = Runtime::Instance();
        // The flights carry the amounts themselves, so the direct add is for when the widget or
        // the runtime is missing. Doing both would pay the gift twice.
        if (widget && runtime) {
            widget->PlayGetCoinsAnimation(runtime->transform(),
                                          _freeOfferCoinsText ? _freeOfferCoinsText->gameObject() : nullptr,
                                          rvAnimationCoinCount, coins, distance);
            widget->PlayGetTokensAnimation(
                runtime->transform(), _freeOfferTokensText ? _freeOfferTokensText->gameObject() : nullptr,
                rvAnimationTokenCount, tokens, distance);
        } else {
            save.Coins.SetValue(SaturatedSum(save.Coins.Value(), coins));
            save.Tokens.SetValue(SaturatedSum(save.Tokens.Value(), tokens));
        }
        // This must stay in the batch with the payment: written after the commit, a kill between
        // the two would leave a paid gift that could be taken again.
        save.weekendOfferStatus.Value().SetFreeOfferAvailable(false);
        save.weekendOfferStatus.Save();
        batch.Commit();
    }
    SetRVOfferState(BundleCard::State::Purchased);
    Orvik::Analytics::AnalyticsAggregator::Instance()->LogToAF("af_weeklyoffer_rw_bought");
}

void WeekendOfferScreen::SetRVOfferState(BundleCard::State state) {
    _state = state;
    // Other states are remembered in _state but leave the gift's look and button as they were.
    if (state != BundleCard::State::Enabled && state != BundleCard::State::Purchased) return;
    const bool enabled = state == BundleCard::State::Enabled;
    if (engine::GameObject* look = _freeOfferEnabledState.get()) look->SetActive(enabled);
    if (engine::GameObject* look = _freeOfferPurchasedState.get()) look->SetActive(!enabled);
    engine::Button* gift = _freeOffer.get();
    if (!gift) return;
    engine::GameObject* go = gift->gameObject();
    if (auto* video = go->GetComponent<ButtonAdsAvailable>()) {
        video->SetEnabled(enabled);
        if (!enabled) video->SetInteractable(true);
    }
    // After the video check's look, which would make the button take presses again.
    gift->SetInteractable(enabled);
    // Scale and sound follow the button, so a taken gift does not respond to a press as if it
    // could still be claimed.
    if (auto* scale = go->GetComponent<ButtonScaleBehaviour>()) scale->allow = enabled;
    if (auto* sound = go->GetComponent<ButtonSoundBehaviour>()) sound->allow = enabled;
}

// Keeps the second bundle locked until the first is owned. Owning neither gives Disabled, the
// first alone gives Enabled, and the second gives Purchased whatever the first says, which is why
// it is tested first. With fewer than two cards there is nothing to lock.
void WeekendOfferScreen::UpdateSecondIAPState() {
    if (_bundleCards.size() < 2) return;
    BundleCard* second = _bundleCards[1].get();
    if (!second) return;
    if (BundleCard::Owned(PurchaseKey::WEEKEND_OFFER_BUNDLE2))
        second->SetState(BundleCard::State::Purchased);
    else if (!BundleCard::Owned(PurchaseKey::WEEKEND_OFFER_BUNDLE1))
        second->SetState(BundleCard::State::Disabled);
    else
        second->SetState(BundleCard::State::Enabled);
}

// The back button stays locked while a purchase runs, so the player cannot leave by it before the
// result arrives.
void WeekendOfferScreen::OnPurchaseInitiated(BundleCard* /*card*/) {
    if (engine::Button* back = _backBtn.get()) back->SetInteractable(false);
}

void WeekendOfferScreen::OnPurchaseComplete(BundleCard* /*card*/, bool success) {
    // Unlocked before success is looked at, so a failed or cancelled purchase does not trap the
    // player on the screen.
    if (engine::Button* back = _backBtn.get()) back->SetInteractable(true);
    if (!success) return;
    // Buying the first bundle opens the second at once, without waiting for the next show.
    UpdateSecondIAPState();
    // Both bundles must be owned before the notifications are cancelled; the free gift plays no
    // part. After one purchase alone they stay scheduled.
    if (BundleCard::Owned(PurchaseKey::WEEKEND_OFFER_BUNDLE1) &&
        BundleCard::Owned(PurchaseKey::WEEKEND_OFFER_BUNDLE2))
        Orvik::NotificationManager::Instance()->CancelAllScheduledNotifications();
}

}  // namespace Orvik::UI
