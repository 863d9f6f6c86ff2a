/*
 * Moves the starter-pack offer through its stages by times kept in the save. ShowBtn checks the
 * gates, then the first window, then the last chance, and ends in StartCountdown or HideBtn;
 * Countdown hides the button when the time is up. A saved end of 0 means that the window was not
 * opened yet, and a stage is reported when its value is first written.
 */
#include "game/services/purchasing/starter_pack_button.h"

#include <algorithm>
#include <cstdint>

#include "game/core/utility/time_manager.h"
#include "game/data/db.h"
#include "game/data/table_purchases.h"
#include "game/save/inventory.h"
#include "game/services/analytics_aggregator.h"
#include "game/services/bundle_purchase_object.h"
#include "game/services/purchasing/bundle_card.h"
#include "game/ui/ui_manager.h"

namespace Orvik::UI {
namespace {

using Orvik::Data::PurchaseKey;

// Minutes in single precision, truncated to whole seconds.
int64_t WindowSeconds(float minutes) {
    // For example, 1.5 minutes give 90 seconds, and 0.99 minutes give 59, as 59.4 is cut.
    return static_cast<int64_t>(minutes * 60.0f);
}

void SendStatus(const char* status) {
    Orvik::Analytics::AnalyticsAggregator::Instance()->SendStoreStarterPackStatusEvent(status);
}

}  // namespace

void StarterPackButton::InitializeScreen() {
    screenType = ScreenType::WIDGET_OFFER_BTN;
    OfferButton::InitializeScreen();
}

void StarterPackButton::ShowBtn() {
    Inventory& save = *Inventory::Instance();
    Orvik::Data::TablePurchases& table = *Orvik::Data::DB::Instance()->purchases();
    const bool bought = BundleCard::Owned(PurchaseKey::STARTER_PACK);
    auto* pack = table.GetStarterPackPurchaseObject(PurchaseKey::STARTER_PACK);
    // The level gate is one below the table's value: with 5 in the table, a saved level of 4
    // passes and 3 does not.
    if (save.completion.Value().level < table.LevelShowStarterPack() - 1 || bought || !pack) {
        HideBtn();
        return;
    }
    const int64_t now = TimeManager::getTimeSecondsNow();
    // The field holds the end of the first window, not its start: at now = 1000 with a lifeTime of
    // 10 minutes it becomes 1600.
    if (save.starterPackStartedTime.Value() == 0) {
        save.starterPackStartedTime.SetValue(now + WindowSeconds(pack->lifeTime));
        SendStatus("first_appearance");
        StartCountdown(Countdown());
        return;
    }
    if (now < save.starterPackStartedTime.Value()) {
        StartCountdown(Countdown());
        return;
    }
    // The first window is over here. The last chance needs a login at or after that end, so a
    // session that outlasts the window shows no button until then.
    if (save.lastLoginTime.Value() < save.starterPackStartedTime.Value()) {
        HideBtn();
        return;
    }
    // The last chance is counted from this show and not from the first window's end, so a late
    // return still gets its full length.
    if (save.starterPackLastChanceTime.Value() == 0) {
        save.starterPackLastChanceTime.SetValue(now + WindowSeconds(pack->lastChanceTime));
        SendStatus("last_chanse");
        StartCountdown(Countdown());
        return;
    }
    if (now < save.starterPackLastChanceTime.Value()) {
        StartCountdown(Countdown());
        return;
    }
    // The saved flag keeps offer_off from being sent again on later shows.
    if (!save.starterPackHidden.Value()) {
        save.starterPackHidden.SetValue(true);
        SendStatus("offer_off");
    }
    HideBtn();
}

engine::Routine StarterPackButton::Countdown() {
    auto* pack =
        Orvik::Data::DB::Instance()->purchases()->GetStarterPackPurchaseObject(PurchaseKey::STARTER_PACK);
    while (gameObject()->activeInHierarchy()) {
        // Read anew each round, so late wakes do not add up; a missing pack counts as 0 and hides
        // the button. With 121 seconds left the next look comes at about 61, and from there each
        // second.
        const int64_t remaining = pack ? pack->GetRemainingTime() : 0;
        if (remaining <= 0) {
            Hide();
            co_return;
        }
        // Not co_await (cond ? a : b): g++ 12 frees that awaiter twice.
        if (remaining > 120)
            co_await engine::Seconds(60);
        else
            co_await engine::Seconds(1);
    }
}

void StarterPackButton::OnClick() {
    Orvik::Analytics::AnalyticsAggregator::Instance()->LogToAF("af_showtimeicon_clicked");
    UIManager::Instance()->GoToComposition(Composition::BUNDLE_OFFER);
}

}  // namespace Orvik::UI
