/*
 * Switches between a one-time gift and rewarded videos on a single saved flag, laboratoryTokens.
 * Each show runs FTUECheck, which picks the button for that flag and, while the gift is untaken,
 * highlights it. A tap enters through GetTokens and FinishGetTokens: with the flag set, a video
 * must finish before tokens fly; otherwise the flag is saved, the highlight ends and the gift
 * flies at once. Both ways end in FlyTokens, and the gift also arms a wait that hands over to the
 * building tutorial on ScreenLaboratory.
 */
#include "game/meta/herobase/widget_laboratory_get_tokens_button.h"

#include <string>
#include <utility>

#include "engine/prefs/prefs.h"
#include "game/core/utility/waiters.h"
#include "game/data/db.h"
#include "game/flow/ftue_utility.h"
#include "game/meta/herobase/laboratory.h"
#include "game/meta/herobase/screen_laboratory.h"
#include "game/save/inventory.h"
#include "game/save/saturated_sum.h"
#include "game/services/ads/ads_manager.h"
#include "game/services/analytics_aggregator.h"
#include "game/ui/results/widget_game_over_ui.h"
#include "game/ui/ui_manager.h"

namespace Orvik::UI {

namespace {

void SetActive(const engine::Ref<engine::Button>& ref, bool on) {
    if (engine::Button* button = ref.get()) button->gameObject()->SetActive(on);
}

}  // namespace

void WidgetLaboratoryGetTokensButton::Reflect(engine::Fields& f) {
    Screen::Reflect(f);
    f("noADS", noADS);
    f("ADS", ADS);
    f("noADSPrice", noADSPrice);
    f("ADSPrice", ADSPrice);
    f("noADSTapPivot", noADSTapPivot);
    f("firstTimeTokens", firstTimeTokens);
    f("tokensReward", tokensReward);
    // The taps come in through this registered method; InitializeScreen adds no listener.
    f.Method("GetTokens", &WidgetLaboratoryGetTokensButton::GetTokens);
}

bool WidgetLaboratoryGetTokensButton::GiftTaken() {
    return Inventory::Instance()->ftueStages.Value().laboratoryTokens;
}

void WidgetLaboratoryGetTokensButton::InitializeScreen() {
    screenType = ScreenType::WIDGET_LABORATORY_GET_TOKENS;
    _btn = GiftTaken() ? ADS : noADS;
    // The labels are written once, from the amounts held at this moment: "+ 50" and "+ 10" with
    // the defaults.
    if (engine::Text* text = noADSPrice.get()) text->SetText("+ " + std::to_string(firstTimeTokens));
    if (engine::Text* text = ADSPrice.get()) text->SetText("+ " + std::to_string(tokensReward));
}

void WidgetLaboratoryGetTokensButton::Show(Action onComplete) {
    Screen::Show(std::move(onComplete));
    FTUECheck();
}

void WidgetLaboratoryGetTokensButton::ShowInstant() {
    Screen::ShowInstant();
    FTUECheck();
}

// Reads the flag afresh each time and keeps _btn in step with the visible button, which FTUECheck
// relies on when it highlights _btn.
void WidgetLaboratoryGetTokensButton::ShowButtonOfState() {
    const bool taken = GiftTaken();
    SetActive(ADS, taken);
    SetActive(noADS, !taken);
    _btn = taken ? ADS : noADS;
}

void WidgetLaboratoryGetTokensButton::FTUECheck() {
    ShowButtonOfState();
    if (GiftTaken()) return;
    FTUEUtility* ftue = FTUEUtility::Instance();
    if (engine::Button* button = _btn.get()) ftue->BeginHighlight(button->gameObject(), FTUEType::Default);
    engine::Transform* pivot = noADSTapPivot ? noADSTapPivot->transform() : transform();
    ftue->ShowTap(pivot, 0.3f);
    if (auto* base = UIManager::Instance()->GetScreen<ScreenLaboratory>()) base->ftueInProgress = true;
    // Sent on each check made while the gift is untaken, not just the first.
    Orvik::Analytics::AnalyticsAggregator::Instance()->SendFTUEStartEvent(Orvik::Analytics::FTUEType::lab);
}

void WidgetLaboratoryGetTokensButton::GetTokens() {
    if (!UIManager::Instance()->inputAllowed) return;
    FinishGetTokens();
}

void WidgetLaboratoryGetTokensButton::FinishGetTokens() {
    UIManager* ui = UIManager::Instance();
    if (GiftTaken()) {
        const engine::Ref<WidgetLaboratoryGetTokensButton> self(this);
        // The tokens fly only from the first callback, so a failed video grants nothing. The
        // widget is looked up again there because it may be gone when the video ends.
        Orvik::Ads::AdsManager::Instance()->ShowRewardedVideo(
            [self] {
                if (WidgetLaboratoryGetTokensButton* widget = self.get())
                    widget->FlyTokens(widget->tokensReward);
            },
            &UIManager::OnAdManagerFailed, Orvik::Ads::AdScreen::LAB_GEM);
        return;
    }
    // The taken gift and its tokens in flight are stored as one: a kill between them would lose
    // the gift for good and leave the building tutorial pointing at a button without tokens.
    engine::PrefsBatch batch;
    Inventory* inventory = Inventory::Instance();
    inventory->ftueStages.Value().laboratoryTokens = true;
    inventory->ftueStages.Save();
    FTUEUtility* ftue = FTUEUtility::Instance();
    // _btn is still the free button here. ShowButtonOfState below repoints it to the video button,
    // so ending the highlight after that call would act on the wrong object.
    if (engine::Button* button = _btn.get()) ftue->EndHighlight(button->gameObject());
    ftue->HideTap();

    // While this is off, GetTokens drops further taps, so a quick second tap does not start a
    // video during the gift's flight.
    ui->inputAllowed = false;
    auto* base = ui->GetScreen<ScreenLaboratory>();
    if (base)
        if (engine::Button* back = base->_backBtn.get()) back->SetInteractable(false);
    const engine::Ref<ScreenLaboratory> baseRef(base);
    // Waits for the balance itself, not for the flight to start, because the build buttons need a
    // token to spend. It also covers the path without an animation, where the balance goes from 0
    // to 50 directly.
    Waiters::WaitFor(
        *this, [] { return Inventory::Instance()->Tokens.Value() > 0; },
        [baseRef] {
            if (ScreenLaboratory* screen = baseRef.get()) screen->ShowBuidlingFTUE();
        });
    ShowButtonOfState();
    // Still inside the batch, which lasts until the function returns; moving this call out of its
    // scope would split the gift from its tokens.
    FlyTokens(firstTimeTokens);
}

void WidgetLaboratoryGetTokensButton::FlyTokens(int count) {
    auto* flights = UIManager::Instance()->GetScreen<WidgetGameOverUI>();
    // The gift starts from the video button too, which ShowButtonOfState has already made active;
    // without that button the widget's own object is the source.
    engine::Button* source = ADS.get();
    const float distance = Orvik::Data::DB::Instance()->sharedGameData()->labTokenDistToCamera;
    if (!flights) {
        // Nothing to fly with: the tokens are still the player's.
        Inventory* inventory = Inventory::Instance();
        inventory->Tokens.SetValue(SaturatedSum(inventory->Tokens.Value(), count));
        return;
    }
    flights->PlayGetTokensAnimation(Laboratory::Instance()->_tokenRoot.get(),
                                    source ? source->gameObject() : gameObject(), count, count, distance);
}

}  // namespace Orvik::UI
