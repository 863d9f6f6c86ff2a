/*
 * Takes the player from a lost level to the menu. Show and ShowInstant call Fill, which reads the
 * reward, starts the counters and unlocks the ad offer's buttons in steps. The three button
 * handlers meet in AddMoney, which pays and, after fxDelay, leads through OnContinue and
 * OnContinueAfterInter to GoToMenu. The flags paid_, continued_, notified_ and wentToMenu_ each
 * let their step through once, because buttons, ads, the SDK and timers can answer in varying
 * order. Delayed callbacks hold a Ref to the screen and do nothing once it is gone.
 */
#include "game/ui/screen_defeat_result.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/core/enum_names.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tweens.h"
#include "engine/ui/ui_tweens.h"
#include "game/core/runtime.h"
#include "game/core/utility/time_manager.h"
#include "game/data/db.h"
#include "game/data/table_progression.h"
#include "game/enemies/enemy.h"
#include "game/flow/location.h"
#include "game/flow/node_begin_wave.h"
#include "game/save/inventory.h"
#include "game/save/saturated_sum.h"
#include "game/services/ads/ads_manager.h"
#include "game/services/analytics_aggregator.h"
#include "game/ui/result_screen_tools.h"
#include "game/ui/translated_text.h"
#include "game/ui/ui_manager.h"
#include "platform/publisher/publisher_sdk.h"

namespace Orvik::UI {

namespace {

using Orvik::Data::DB;
using namespace ResultScreenTools;

int GamePlus() {
    ::Runtime* runtime = ::Runtime::Instance();
    return runtime ? runtime->GamePlus() : 0;
}

int CurrentLevel() {
    ::Runtime* runtime = ::Runtime::Instance();
    return runtime ? runtime->CurrentLevel : 0;
}

Orvik::Analytics::AnalyticsAggregator& Analytics() {
    return *Orvik::Analytics::AnalyticsAggregator::Instance();
}

// The health left to the first live enemy of the boss's kind; "0" when none is left.
std::string BossHealth(const ::Runtime& runtime, Orvik::Data::EnemiesData::ItemID boss) {
    // Null and dead entries are passed over, so a boss kind with several live enemies is reported
    // by the first in the location's list.
    const Orvik::RuntimeFlow::Location* location = runtime.CurrentLocation();
    if (!location) return "0";
    for (const auto& ref : location->Enemies()) {
        Orvik::RuntimeFlow::Enemy* enemy = ref.get();
        if (enemy && !enemy->IsDead() && enemy->Key() == boss)
            return engine::Format("{0}", enemy->Health().CurrentValue());
    }
    return "0";
}

}  // namespace

void ScreenDefeatResult::Reflect(engine::Fields& f) {
    Screen::Reflect(f);
    f("fxDelay", fxDelay);
    f("_showGroup", _showGroup);
    f("_hideGroup", _hideGroup);
    f("_coinsLabel", _coinsLabel);
    f("_enemyLabel", _enemyLabel);
    f("_titleLabel", _titleLabel);
    f("_take2xButton", _take2xButton);
    f("_noThanksDelay", _noThanksDelay);
    f("_noThanksButton", _noThanksButton);
    f("getX2ScaleBehaviour", getX2ScaleBehaviour);
    f("_take2xButtonNoAds", _take2xButtonNoAds);
    f("getX2NoAdsScaleBehaviour", getX2NoAdsScaleBehaviour);
    f("adsRoot", adsRoot);
    f("noAdsRoot", noAdsRoot);
    // The check is deferred because it needs the object's name and both references after reading.
    // The path is taken now, since the reader may have moved on by then; ctx is held as a plain
    // pointer and must still be alive when the check runs.
    if (engine::ReadContext* ctx = f.reading())
        ctx->Defer([this, ctx, at = ctx->Path()] {
            const std::string name = gameObject() ? gameObject()->name() : std::string("?");
            for (const auto& [field, root] :
                 {std::pair{"adsRoot", &adsRoot}, std::pair{"noAdsRoot", &noAdsRoot}})
                if (!*root)
                    ctx->FailAt(at,
                                engine::Format("ScreenDefeatResult on \"{0}\": {1} is not set: the offer's "
                                               "buttons have no group to show",
                                               name, field));
        });
}

void ScreenDefeatResult::Start() {
    // The listeners keep a Ref instead of this, so a click that arrives after the screen is gone
    // does nothing. A button that is not set simply gets no listener.
    const engine::Ref<ScreenDefeatResult> self(this);
    auto bind = [self](engine::Button* button, void (ScreenDefeatResult::*handler)()) {
        if (button)
            button->onClick.AddListener([self, handler] {
                if (ScreenDefeatResult* screen = self.get()) (screen->*handler)();
            });
    };
    bind(_noThanksButton.get(), &ScreenDefeatResult::GetMoney);
    bind(_take2xButton.get(), &ScreenDefeatResult::GetX2Money);
    bind(_take2xButtonNoAds.get(), &ScreenDefeatResult::GetX2MoneyNoAds);
}

void ScreenDefeatResult::Show(Action onComplete) {
    // In canvas or object mode an unobstructed show calls onComplete inside this line, before Fill
    // has set the reward.
    Screen::Show(std::move(onComplete));
    const auto* shared = DB::Instance()->sharedGameData();
    // Chooses between the free offer and the video offer. With levelStartRV at 5, a saved level of
    // 3 gives 3 < 4 and the free button; a saved level of 4 gives the video and no-thanks buttons.
    const bool free = Inventory::Instance()->completion.Value().level < shared->levelStartRV - 1;
    SetActive(adsRoot.get(), !free);
    SetActive(noAdsRoot.get(), free);

    engine::Button* x3 = _take2xButton.get();
    // The video and no-thanks buttons start hidden and locked; Fill brings them back one after the
    // other.
    SetScale(x3, 0);
    SetInteractable(x3, false);
    engine::Button* noThanks = _noThanksButton.get();
    SetAlpha(GraphicOf(noThanks), 0);
    SetInteractable(noThanks, false);
    if (engine::Button* freeX3 = _take2xButtonNoAds.get()) {
        SetScale(freeX3, 0);
        freeX3->SetInteractable(false);
        // Grows between 1 s and 1.3 s after this call. SetUpdate(true) keeps it on unscaled time,
        // as the game's time scale is being brought down to 0 meanwhile.
        engine::TransformTweens::Scale(freeX3->transform(), 1, 0.3f).SetDelay(1).SetUpdate(true);
        freeX3->SetInteractable(true);
    }

    Fill();
    if (engine::TweenAnimationGroup* group = _showGroup.get()) {
        // A group shared with the hide may have been played backwards by Hide, so it is restarted
        // from its beginning.
        if (group == _hideGroup.get())
            group->Restart();
        else
            group->Play();
    }
    // Brings the time scale to 0 over 1.5 s. The tween itself runs on unscaled time, or it would
    // slow down along with the game it is stopping. It is kept so that OnContinueAfterInter can
    // kill it.
    timeTween = TimeManager::Instance()
                    ->TweenTimeScale("DefeatResult", 0, 1.5f)
                    .SetEase(engine::Ease::Linear)
                    .SetUpdate(true)
                    .SetTarget(this);
    ReportLoss();
}

void ScreenDefeatResult::ReportLoss() {
    ::Runtime* runtime = ::Runtime::Instance();
    if (!runtime) return;
    // CurrentWave counts from 0 and the report from 1: a loss in wave index 0 is sent as "1".
    Analytics().LogToAmp("Wave_lose", {{"wave_number", engine::Format("{0}", runtime->CurrentWave + 1)}});
    if (!Orvik::RuntimeFlow::NodeBeginWave::IsBossFight) return;
    const auto& script = DB::Instance()->progression()->GetLevel(runtime->CurrentLevel);
    const auto boss = Orvik::RuntimeFlow::NodeBeginWave::FirstBossKey(script);
    // The wave report has already gone out here; only the boss report is given up.
    if (!boss) {
        engine::Log::Error("ScreenDefeatResult: the level's boss wave spawns no enemy; no boss result sent");
        return;
    }
    // A boss value without an enum name is sent as "None".
    Analytics().LogToAmp("Boss_fight_result",
                         {{"boss_name", std::string(engine::EnumName(*boss).value_or("None"))},
                          {"boss_result", "lost"},
                          {"boss_win_hp", BossHealth(*runtime, *boss)}});
}

void ScreenDefeatResult::ShowInstant() {
    Screen::ShowInstant();
    Fill();
    // Jumps to the end of the show animation instead of playing it.
    if (engine::TweenAnimationGroup* group = _showGroup.get()) group->Complete();
}

void ScreenDefeatResult::Hide(Action onComplete) {
    Screen::Hide(std::move(onComplete));
    engine::TweenAnimationGroup* show = _showGroup.get();
    engine::TweenAnimationGroup* hide = _hideGroup.get();
    // One group may serve both directions, in which case hiding is the show animation in reverse.
    if (hide && hide == show)
        show->PlayBackwards();
    else if (hide)
        hide->Play();
}

void ScreenDefeatResult::HideInstant() {
    Screen::HideInstant();
    if (engine::TweenAnimationGroup* group = _hideGroup.get()) group->Complete();
}

int ScreenDefeatResult::PaidReward() const {
    return GamePlusScaled(reward, GamePlus());
}

void ScreenDefeatResult::Fill() {
    // The level index counts from 0, so the title gets level + 1: index 6 reads as level 7.
    const int level = CurrentLevel();
    const auto& script = DB::Instance()->progression()->GetLevel(level);
    const char* key = "popup_death_level_failed";
    if (script.type == Orvik::Data::LevelType::Bonus) key = "popup_result_bonus_level_failed_header";
    if (script.type == Orvik::Data::LevelType::Boss) key = "popup_result_boss_level_failed_header";
    if (engine::Text* title = _titleLabel.get())
        title->SetText(TranslatedLines(key, std::to_string(level + 1)));

    ValueCounter* coins = _coinsLabel.get();
    ValueCounter* kills = _enemyLabel.get();
    // The counters are reset first, so that DoValue counts up from 0 even when the screen is
    // filled again.
    if (coins) coins->SetValue(0);
    if (kills) kills->SetValue(0);
    // Kept as the plain table value. Game plus is applied when paying, after the multiplier, so
    // scaling it here would count twice.
    reward = DB::Instance()->locations()->GetDefeatReward(level);
    // The amount paid, not the table's: under game plus the two differ.
    if (coins) coins->DoValue(static_cast<float>(PaidReward()));
    ::Runtime* runtime = ::Runtime::Instance();
    if (kills) kills->DoValue(static_cast<float>(std::max(0, runtime ? runtime->KilledEnemiesAtLevel() : 0)));

    engine::Button* x3 = _take2xButton.get();
    if (!x3) return;
    const engine::Ref<ScreenDefeatResult> self(this);
    // The zero-length scale undoes the 0 set by Show, and its completion opens the offer. The
    // video button unlocks first; with _noThanksDelay at 0.5, no-thanks becomes clickable 0.5 s
    // later and fully opaque after 0.3 s more.
    engine::TransformTweens::Scale(x3->transform(), 1, 0).SetUpdate(true).OnComplete([self] {
        ScreenDefeatResult* screen = self.get();
        if (!screen || screen->paid_) return;
        SetInteractable(screen->_take2xButton.get(), true);
        screen->Wait(
            [self] {
                ScreenDefeatResult* later = self.get();
                engine::Button* noThanks = later ? later->_noThanksButton.get() : nullptr;
                // The video may have paid during the delay, and then no-thanks must stay hidden.
                if (!noThanks || later->paid_) return;
                if (engine::Graphic* graphic = GraphicOf(noThanks))
                    engine::UITweens::Fade(graphic, 1, 0.3f).SetUpdate(true);
                noThanks->SetInteractable(true);
            },
            screen->_noThanksDelay);
    });
}

void ScreenDefeatResult::GetMoney() {
    if (engine::Button* noThanks = _noThanksButton.get()) {
        noThanks->SetInteractable(false);
        SetAlpha(GraphicOf(noThanks), 0);
    }
    engine::Button* x3 = _take2xButton.get();
    // Locked before paying, so that no video can be started for a reward already taken.
    SetInteractable(x3, false);
    ShrinkButton(x3);
    AddMoney(1);
}

void ScreenDefeatResult::GetX2Money() {
    engine::Button* x3 = _take2xButton.get();
    // Blocks a second request while the video is loading or playing. The payment waits for the
    // success callback; a failure unlocks the button again unless no-thanks has paid meanwhile.
    SetInteractable(x3, false);
    const engine::Ref<ScreenDefeatResult> self(this);
    Orvik::Ads::AdsManager::Instance()->ShowRewardedVideo(
        [self] {
            ScreenDefeatResult* screen = self.get();
            if (!screen) return;
            if (ButtonScaleBehaviour* press = screen->getX2ScaleBehaviour.get()) press->SetEnabled(false);
            ShrinkButton(screen->_take2xButton.get());
            if (engine::Button* noThanks = screen->_noThanksButton.get()) {
                // The fade-in started by Fill may still be running and would raise the alpha again
                // after it is set to 0.
                engine::Tweens::Kill(GraphicOf(noThanks));
                SetAlpha(GraphicOf(noThanks), 0);
                noThanks->SetInteractable(false);
            }
            // The method's name says X2, but the multiplier paid is 3.
            screen->AddMoney(3);
        },
        [self](Orvik::Ads::AdResult result) {
            UIManager::OnAdManagerFailed(result);
            if (ScreenDefeatResult* screen = self.get())
                if (!screen->paid_) SetInteractable(screen->_take2xButton.get(), true);
        },
        Orvik::Ads::AdScreen::LOSE_3X);
}

void ScreenDefeatResult::GetX2MoneyNoAds() {
    engine::Button* button = _take2xButtonNoAds.get();
    if (!button) return;
    button->SetInteractable(false);
    if (ButtonScaleBehaviour* press = getX2NoAdsScaleBehaviour.get()) press->SetEnabled(false);
    // Stops the delayed growth started by Show, which would otherwise work against the shrinking.
    engine::Tweens::Kill(button->transform());
    const engine::Ref<engine::Button> ref(button);
    ShrinkButton(button, [ref] {
        if (engine::Button* gone = ref.get()) gone->gameObject()->SetActive(false);
    });
    AddMoney(3);
}

void ScreenDefeatResult::AddMoney(int multiplier) {
    // The offer is taken once: a no-thanks pressed while the video ran must not pay twice.
    if (paid_) return;
    // Set before any payment step, so a second handler entering later finds the reward taken.
    paid_ = true;
    const int gamePlus = GamePlus();
    Inventory& inventory = *Inventory::Instance();
    // Before game plus scaling, a reward of 100 taken at 3 records 200 as received for the ad and
    // 100 for the level, and adds 300 coins. At 1 the ad part is skipped.
    if (multiplier > 1) {
        inventory.analytics.Value().AddReceivedAdLose(GamePlusScaled(reward * (multiplier - 1), gamePlus));
        inventory.analytics.Save();
    }
    // The scaling is applied to the whole product, not to each share.
    const int total = GamePlusScaled(multiplier * reward, gamePlus);
    inventory.analytics.Value().AddReceivedLevelsLose(GamePlusScaled(reward, gamePlus));
    inventory.analytics.Save();
    inventory.Coins.SetValue(SaturatedSum(inventory.Coins.Value(), total));
    const engine::Ref<ScreenDefeatResult> self(this);
    Wait(
        [self] {
            if (ScreenDefeatResult* screen = self.get()) screen->OnContinue();
        },
        fxDelay);
}

void ScreenDefeatResult::Wait(Action action, float delay) {
    // The coroutine reads delay and action from the lambda's captures, so the lambda has to live
    // until the routine ends. The wait counts real time because the time scale is at or near 0 on
    // this screen.
    StartRoutine([delay, action = std::move(action)]() -> engine::Routine {
        co_await engine::SecondsRealtime(delay);
        if (action) action();
    });
}

void ScreenDefeatResult::OnContinue() {
    if (continued_) return;
    continued_ = true;
    const engine::Ref<ScreenDefeatResult> self(this);
    // Both outcomes lead on to OnContinueAfterInter, so an ad that fails or is not shown cannot
    // hold the player here; notified_ absorbs a second answer.
    Orvik::Ads::AdsManager::Instance()->ShowInterstitial(
        [self] {
            if (ScreenDefeatResult* screen = self.get()) screen->OnContinueAfterInter();
        },
        [self](Orvik::Ads::AdResult result) {
            UIManager::OnAdManagerFailed(result);
            if (ScreenDefeatResult* screen = self.get()) screen->OnContinueAfterInter();
        },
        Orvik::Ads::InterstitialScreen::RESULT_LOSE);
}

void ScreenDefeatResult::OnContinueAfterInter() {
    if (notified_) return;
    notified_ = true;
    // Where it stands: the "DefeatResult" request keeps its value until the reload.
    timeTween.Kill();
    Inventory& inventory = *Inventory::Instance();
    if (inventory.ftueState.Value() == Inventory::FTUEState::FIRST_SESSION) {
        // The tween was killed above, so it cannot change the time scale again after this reset.
        TimeManager::Instance()->Reset();
        inventory.ftueState.SetValue(Inventory::FTUEState::NONE);
    }
    const engine::Ref<ScreenDefeatResult> self(this);
    // An answer after the fall-back (the scene is gone by then) does nothing.
    platform::PublisherSdk::Instance().LevelFailed([self] {
        if (ScreenDefeatResult* screen = self.get()) screen->GoToMenu();
    });
    // The timer races the SDK's answer and the first to arrive wins. An answer after 2 s goes to
    // the menu and the timer then finds wentToMenu_ set; with no answer the timer logs the warning
    // and leaves after 5 s.
    Wait(
        [self] {
            ScreenDefeatResult* screen = self.get();
            if (!screen || screen->wentToMenu_) return;
            engine::Log::Warning(engine::Format(
                "ScreenDefeatResult: the publisher SDK did not answer the level's failure in {0} s; going to "
                "the menu",
                kMenuFallbackSeconds));
            screen->GoToMenu();
        },
        static_cast<float>(kMenuFallbackSeconds));
}

void ScreenDefeatResult::GoToMenu() {
    if (wentToMenu_) return;
    wentToMenu_ = true;
    if (::Runtime* runtime = ::Runtime::Instance()) runtime->GoToMenu();
}

}  // namespace Orvik::UI
