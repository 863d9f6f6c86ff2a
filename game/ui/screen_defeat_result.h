#pragma once

#include "engine/assets/fields.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_animation_group.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/ui/screen.h"
#include "game/ui/widgets/button_scale_behaviour.h"
#include "game/ui/widgets/value_counter.h"

namespace Orvik::UI {

// The lost level's screen. It stops the game world over 1.5 s, names the failed level, counts up
// the consolation coins of the locations table and the kills, and pays once: the coins (no
// thanks), or three times as much for a rewarded video or, early in the game, for free. Then it
// shows an interstitial when one is due, ends the first session, tells the publisher SDK that
// the level failed and goes back to the menu on its answer, or after kMenuFallbackSeconds of
// real time without one. It reports the lost wave, and during a boss wave the lost fight.
class ScreenDefeatResult : public Screen {
public:
    // Real seconds the way out waits for the publisher SDK's answer before it goes anyway.
    static constexpr double kMenuFallbackSeconds = 5.0;

    void Reflect(engine::Fields& f);

    ScreenType GetScreenType() const override { return ScreenType::SCREEN_DEFEAT_RESULT; }
    void Start() override;
    void Show(Action onComplete = {}) override;
    void ShowInstant() override;
    void Hide(Action onComplete = {}) override;
    void HideInstant() override;

    void Fill();
    void GetMoney();
    void GetX2Money();
    void GetX2MoneyNoAds();
    // Pays `multiplier` times the reward, once per showing; the way out follows after fxDelay.
    void AddMoney(int multiplier);
    void OnContinue();
    void OnContinueAfterInter();
    // Runs the action after `delay` seconds of real time.
    void Wait(Action action, float delay);

    // The reward as AddMoney pays it for x1 (the table's value under game plus).
    int PaidReward() const;

    float fxDelay = 0.5f;  // real seconds between paying and leaving
    engine::Ref<engine::TweenAnimationGroup> _showGroup;
    engine::Ref<engine::TweenAnimationGroup> _hideGroup;
    engine::Ref<ValueCounter> _coinsLabel;
    engine::Ref<ValueCounter> _enemyLabel;
    engine::Ref<engine::Text> _titleLabel;
    engine::Ref<engine::Button> _take2xButton;
    float _noThanksDelay = 0.5f;
    engine::Ref<engine::Button> _noThanksButton;
    engine::Ref<ButtonScaleBehaviour> getX2ScaleBehaviour;
    engine::Ref<engine::Button> _take2xButtonNoAds;
    engine::Ref<ButtonScaleBehaviour> getX2NoAdsScaleBehaviour;
    // The video and no-thanks buttons sit under adsRoot, the free one under noAdsRoot.
    engine::Ref<engine::GameObject> adsRoot;
    engine::Ref<engine::GameObject> noAdsRoot;
    engine::Tween timeTween;
    int reward = 0;

private:
    void ReportLoss();
    void GoToMenu();

    bool paid_ = false;
    bool continued_ = false;
    bool notified_ = false;
    bool wentToMenu_ = false;
};

}  // namespace Orvik::UI
