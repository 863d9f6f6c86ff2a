#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "engine/assets/fields.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/render/particle_system.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_animation_group.h"
#include "engine/ui/button.h"
#include "engine/ui/horizontal_layout_group.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/data/skin_data.h"
#include "game/data/superpower_data.h"
#include "game/ui/results/screen_new_skin.h"
#include "game/ui/screen.h"
#include "game/ui/widgets/button_scale_behaviour.h"
#include "game/ui/widgets/value_counter.h"

namespace Orvik::UI {

// The screen of a won level. It counts up the level's coins and kills, hands over to the new-skin
// panel when the level found a skin to show, fills the bar towards the next superpower (a full bar
// slides to the superpower's unlock panel, where it is taken or lost) and otherwise offers the
// coins once: the base amount, or twice as much for a rewarded video or, early in the game, for
// free. Then it shows an interstitial when one is due, tells the publisher SDK that the level was
// completed and goes back to the menu on its answer, or after kMenuFallbackSeconds of real time
// without one.
//
// Three panels side by side, one canvas width apart: the main panel, the new-skin panel and the
// superpower unlock panel; they change by sliding.
class ScreenWinResult : public Screen {
public:
    using SuperpowerID = Orvik::Data::SuperpowerData::ItemID;
    using SuperpowerProgression = Orvik::Data::SuperpowerData::SuperpowerProgression;
    using SkinData = Orvik::Data::SkinData;

    // Real seconds the way out waits for the publisher SDK's answer before it goes anyway.
    static constexpr double kMenuFallbackSeconds = 5.0;

    void Reflect(engine::Fields& f);

    ScreenType GetScreenType() const override { return ScreenType::SCREEN_WIN_RESULT; }
    void Start() override;
    void Show(Action onComplete = {}) override;
    // What opening the screen grants (a free superpower, the end of the first session), made
    // before it opens so that it is written with the level's result. Show makes it otherwise.
    void GrantOnWin();
    void ShowInstant() override;
    void Hide(Action onComplete = {}) override;
    void HideInstant() override;

    // Main panel.
    void Fill();
    void ShowButtons();
    void HideNoThanksBtn();
    void HideAdButton(engine::LayoutElement* element);
    // Slides `from` out to the left and `to` in; returns the slide of `to`.
    engine::Tween MoveToScreen(engine::RectTransform* from, engine::RectTransform* to);
    // Runs the action after `delay` seconds of real time.
    void Wait(float delay, Action action);
    void GetMoney(engine::Button* sender);
    void GetX2Money(engine::Button* sender, engine::Behaviour* scaleBehaviour, bool forAds);
    // Pays the level's coins times `multiplier`; with continuee the way out follows after fxDelay.
    void AddMoney(int multiplier, bool needFX, bool continuee);
    // The way out; runs once.
    void OnContinue();

    // Superpower progress.
    void MakeFill(float from, float to, Action onComplete);
    void BoostSuperpower();
    void MoveToNewSuperpower();
    void GetSuperpowerForAds();
    void GetSuperpowerNoAds();
    void LoseSuperpower();
    void UnlockSuperpower();
    void SelectUnlockedSuperpower();
    void LogGARewardEvent(bool picked);
    void LogGAUnlockedEvent();

    // The bar is full: the unlock panel follows instead of the money buttons.
    bool Full() const { return p >= 1; }
    // The level's reward scaled by game plus, as paid for x1.
    int LevelReward() const;

    float fxDelay = 3;
    engine::Ref<engine::TweenAnimationGroup> _showGroup;
    engine::Ref<engine::TweenAnimationGroup> _hideGroup;
    engine::Ref<engine::Text> _titleLabel;
    engine::Ref<engine::Text> _supwerpower_titleLabel;
    engine::Ref<engine::RectTransform> rewardsRoot;
    engine::Ref<ValueCounter> _coinsLabel;
    engine::Ref<ValueCounter> _enemyLabel;
    float rewardTime = 0.3f;
    float rewardDelay = 0.3f;
    engine::Ease rewardEase = engine::Ease::OutSine;
    float appearTime = 0.2f;
    float appearDelay = 0.5f;
    engine::Ease appear2Ease = engine::Ease::InOutElastic;
    engine::Ref<engine::Button> _take2xButton;
    engine::Ref<engine::LayoutElement> takeX2ButtonRoot;
    float _noThanksDelay = 0.5f;
    engine::Ref<engine::Button> _noThanksButton;
    engine::Ref<engine::Button> _getItSuperpowerButton;
    float _loseItSuperpowerDelay = 0.5f;
    engine::Ref<engine::Button> _loseItSuperpowerButton;
    engine::Ref<engine::Button> _getSuperpowerButtonNoAds;
    float fillTime = 1;
    float fillDelay = 0.5f;
    engine::Ease fillEase = engine::Ease::OutSine;
    float crossFadeTime = 0.3f;
    // Each fill image carries the canvas group that fades it.
    engine::Ref<engine::Image> progressFill;
    engine::Ref<engine::ParticleSystem> progressFX;
    float gettingSuperpowerScreenDelay = 1.7f;
    engine::Ref<engine::Image> progressCompleteFill;
    engine::Ref<engine::ParticleSystem> progressCompleteFX;
    std::vector<engine::Ref<engine::Text>> progressText;
    engine::Ref<engine::GameObject> progressBarRoot;
    float fillUnlockTime = 0.5f;
    float fillUnlockDelay = 0.5f;
    engine::Ease fillUnlockEase = engine::Ease::OutSine;
    engine::Ref<engine::RectTransform> screenRoot;
    engine::Ref<engine::RectTransform> unlockRoot;
    engine::Ref<engine::Image> unlockImageSlot;
    float superpowerWaitDelay = 0.5f;
    engine::Ref<ScreenNewSkin> newSkinRootScript;
    engine::Ref<engine::GameObject> adsRoot;
    engine::Ref<engine::GameObject> noAdsRoot;
    SuperpowerID nextUnlockedSuperpower = SuperpowerID::NONE;
    engine::Ref<engine::GameObject> moneyNoAdsRoot;
    engine::Ref<engine::GameObject> moneyAdsRoot;
    engine::Ref<engine::Button> getX2MoneyNoAds;
    bool moneyForAds = false;
    // Press animations of the two x2 buttons, switched off while a press is handled; optional.
    engine::Ref<ButtonScaleBehaviour> getX2NoAdsScaleBehaviour;
    engine::Ref<ButtonScaleBehaviour> getX2AdsScaleBeahviour;
    engine::Ref<engine::LayoutElement> boostSuperowerButtonRoot;
    engine::Ref<engine::Button> boostSuperowerButton;
    float appearDelayBoostSuperpowerButton = 0.2f;
    float hideAdBtnTime = 0.5f;
    engine::Ref<engine::Text> boostText;
    engine::Ref<engine::HorizontalLayoutGroup> horizontalLayout;
    bool superpowerBoostAvailable = false;
    bool moneyForAdsGet = false;
    bool getSuperpowerPressed = false;
    engine::Tween noThanksAppearTween;
    std::vector<SuperpowerProgression> superpowerProgression;
    std::optional<SuperpowerProgression> currentProgression;
    int superpowersShown = 0;
    int last = 0;
    int next = 0;
    int delta = 0;
    float p = 0;
    float lastP = 0;

    // The skins the level found that were not found before, and those of them to show.
    std::vector<const SkinData*> unlockedSkins;
    std::vector<const SkinData*> unlockedSkinsToShow;
    bool allSuperpowersOwned = false;

private:
    void SetUpSuperpower();
    void ComputeBar(int level);
    void CountUp();
    void HandOverToNewSkin();
    void ShowProgress(float fill);
    // The lose-it button fades in, once.
    void ShowLoseIt();
    // A superpower nobody owns yet, NONE when there is none to draw.
    static SuperpowerID DrawRandomSuperpower();
    void OnContinueAfterInter();
    void GoToMenu();
    float CanvasWidth() const;
    // The main panel in place, the others one screen to the right and inactive: a panel not
    // shown draws nothing and offers no button off the screen.
    void ParkPanels();

    bool boostBound_ = false;
    bool shownOnce_ = false;
    bool granted_ = false;
    bool continued_ = false;
    bool notified_ = false;
    bool wentToMenu_ = false;
    bool noThanksRemoved_ = false;
    bool superpowerDecided_ = false;
    bool loseItShown_ = false;
};

}  // namespace Orvik::UI
