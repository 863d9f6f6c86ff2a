#pragma once

#include <string>
#include <vector>

#include "engine/assets/fields.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/services/purchasing/bundle_card.h"
#include "game/ui/screen.h"

namespace Orvik::UI {

// The weekend offer of A/B group 1: a free gift of coins and tokens for a rewarded video, once a
// week, and two bundles of which the second opens once the first is bought. A countdown to
// Monday 00:00 closes the screen when the weekend ends. Bought together, the two bundles cancel
// the weekly notifications.
class WeekendOfferScreen : public Screen {
public:
    void Reflect(engine::Fields& f);

    ScreenType GetScreenType() const override { return ScreenType::SCREEN_WEEKEND_OFFER; }
    void InitializeScreen() override;
    void Show(Action onComplete = {}) override;
    void ShowInstant() override;
    void Hide(Action onComplete = {}) override;
    void HideInstant() override;

    // To the hero base when it opened the screen (and clears the mark), else the main menu.
    void Back();
    // The free gift's tap.
    void GetRVWeekendOffer();
    void OnPurchaseInitiated(BundleCard* card);
    void OnPurchaseComplete(BundleCard* card, bool success);
    // The gift's look: Enabled or Purchased; other values are only stored.
    void SetRVOfferState(BundleCard::State state);
    // Bundle 2: Purchased when bought, Disabled until bundle 1 is, else Enabled.
    void UpdateSecondIAPState();

    BundleCard::State giftState() const { return _state; }

    engine::Ref<engine::Button> _backBtn;
    engine::Ref<engine::Button> _freeOffer;
    engine::Ref<engine::Text> _timer;
    engine::Ref<engine::Text> _freeOfferCoinsText;
    engine::Ref<engine::Text> _freeOfferTokensText;
    engine::Ref<engine::GameObject> _freeOfferPurchasedState;
    engine::Ref<engine::GameObject> _freeOfferEnabledState;
    std::vector<engine::Ref<BundleCard>> _bundleCards;
    int coins = 1000;
    std::string coinsText = "+1K";
    int tokens = 10;
    std::string tokensText = "+10";
    int rvAnimationCoinCount = 10;
    int rvAnimationTokenCount = 10;
    std::vector<engine::Ref<Orvik::Purchasing::BundlePurchaseObject>> _bundles;
    // Set by the hero base's buttons when they open the offer; Back returns there then.
    bool openedFromLab = false;

private:
    void ShowCommon();
    void HideCommon();
    // The gift granted: both flights parked and the week marked, in one write.
    void GiveFreeOffer();
    engine::Routine Countdown();

    BundleCard::State _state = BundleCard::State::None;
    engine::RoutineHandle countdown_;
    std::vector<engine::Subscription> cardEvents_;
};

}  // namespace Orvik::UI
