/*
 * Runs the screen after a won level, from its grants to the return to the menu. Show grants and
 * resets the controls; Fill works out the title, the found skins and the superpower bar; CountUp
 * then hands over, through tween callbacks, to the skin panel, the bar and the money buttons or
 * the superpower panel. The paths meet in OnContinue, which leads through an interstitial and the
 * publisher SDK to GoToMenu. SetUpSuperpower has to run before ComputeBar, which reads its
 * members. Video answers, timers and presses can overlap, so flags such as moneyForAdsGet and
 * continued_ settle which counts.
 */
#include "game/ui/results/screen_win_result.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "engine/core/enum_names.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/i18n/localisation.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tweens.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/ui_tweens.h"
#include "game/abilities/ability.h"
#include "game/core/runtime.h"
#include "game/data/db.h"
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

using Orvik::Ads::AdResult;
using Orvik::Ads::AdScreen;
using Orvik::Data::DB;
using namespace ResultScreenTools;

// Dereferences the instance directly, so the aggregator must exist before this screen grants or
// logs.
Orvik::Analytics::AnalyticsAggregator& Analytics() {
    return *Orvik::Analytics::AnalyticsAggregator::Instance();
}

// Null for a missing image as well as for an image without a group, so callers need a single test
// before they fade.
engine::CanvasGroup* GroupOf(engine::Image* image) {
    return image ? image->gameObject()->GetComponent<engine::CanvasGroup>() : nullptr;
}

void SetGroupAlpha(engine::Image* image, float alpha) {
    if (engine::CanvasGroup* group = GroupOf(image)) group->SetAlpha(alpha);
}

// Without a Runtime the reward is worked out for game plus 0.
int GamePlus() {
    Runtime* runtime = Runtime::Instance();
    return runtime ? runtime->GamePlus() : 0;
}

// Counts from 0: Fill adds 1 both for the number in the title and for the comparison with a skin's
// levelToUnlock.
int CurrentLevel() {
    Runtime* runtime = Runtime::Instance();
    return runtime ? runtime->CurrentLevel : 0;
}

}  // namespace

// Each key is spelled exactly like its member, odd spellings included, so a rename has to change
// both sides. The base class reflects its own fields first.
void ScreenWinResult::Reflect(engine::Fields& f) {
    Screen::Reflect(f);
    f("fxDelay", fxDelay);
    f("_showGroup", _showGroup);
    f("_hideGroup", _hideGroup);
    f("_titleLabel", _titleLabel);
    f("_supwerpower_titleLabel", _supwerpower_titleLabel);
    f("rewardsRoot", rewardsRoot);
    f("_coinsLabel", _coinsLabel);
    f("_enemyLabel", _enemyLabel);
    f("rewardTime", rewardTime);
    f("rewardDelay", rewardDelay);
    f("rewardEase", rewardEase);
    f("appearTime", appearTime);
    f("appearDelay", appearDelay);
    f("appear2Ease", appear2Ease);
    f("_take2xButton", _take2xButton);
    f("takeX2ButtonRoot", takeX2ButtonRoot);
    f("_noThanksDelay", _noThanksDelay);
    f("_noThanksButton", _noThanksButton);
    f("_getItSuperpowerButton", _getItSuperpowerButton);
    f("_loseItSuperpowerDelay", _loseItSuperpowerDelay);
    f("_loseItSuperpowerButton", _loseItSuperpowerButton);
    f("_getSuperpowerButtonNoAds", _getSuperpowerButtonNoAds);
    f("fillTime", fillTime);
    f("fillDelay", fillDelay);
    f("fillEase", fillEase);
    f("crossFadeTime", crossFadeTime);
    f("progressFill", progressFill);
    f("progressFX", progressFX);
    f("gettingSuperpowerScreenDelay", gettingSuperpowerScreenDelay);
    f("progressCompleteFill", progressCompleteFill);
    f("progressCompleteFX", progressCompleteFX);
    f("progressText", progressText);
    f("progressBarRoot", progressBarRoot);
    f("fillUnlockTime", fillUnlockTime);
    f("fillUnlockDelay", fillUnlockDelay);
    f("fillUnlockEase", fillUnlockEase);
    f("screenRoot", screenRoot);
    f("unlockRoot", unlockRoot);
    f("unlockImageSlot", unlockImageSlot);
    f("superpowerWaitDelay", superpowerWaitDelay);
    f("newSkinRootScript", newSkinRootScript);
    f("adsRoot", adsRoot);
    f("noAdsRoot", noAdsRoot);
    f("moneyNoAdsRoot", moneyNoAdsRoot);
    f("moneyAdsRoot", moneyAdsRoot);
    f("getX2MoneyNoAds", getX2MoneyNoAds);
    f("getX2NoAdsScaleBehaviour", getX2NoAdsScaleBehaviour);
    f("getX2AdsScaleBeahviour", getX2AdsScaleBeahviour);
    f("boostSuperowerButtonRoot", boostSuperowerButtonRoot);
    f("boostSuperowerButton", boostSuperowerButton);
    f("appearDelayBoostSuperpowerButton", appearDelayBoostSuperpowerButton);
    f("hideAdBtnTime", hideAdBtnTime);
    f("boostText", boostText);
    f("horizontalLayout", horizontalLayout);
}

// ParkPanels and MoveToScreen use this width as the distance that puts a panel just outside the
// view. It must not be 0, or a parked panel would lie on top of the main one, hence the chain of
// fall-backs.
float ScreenWinResult::CanvasWidth() const {
    UIManager* manager = UIManager::Instance();
    engine::RectTransform* canvas = manager ? manager->canvasTransform.get() : nullptr;
    if (canvas && canvas->rect().width > 0) return canvas->rect().width;
    // Before the first layout the root canvas has no size yet; the screen's own canvas has the
    // same width once shown, and the layout's reference width before that.
    if (auto* own = engine::RectTransform::Of(*gameObject()); own && own->rect().width > 0)
        return own->rect().width;
    return 1080;
}

// Puts the panels where a show starts: the main one at 0, the skin and superpower panels one width
// to the right and inactive. An earlier show may have left them slid away, so Show and ShowInstant
// call this again before anything moves.
void ScreenWinResult::ParkPanels() {
    const float width = CanvasWidth();
    if (engine::RectTransform* root = screenRoot.get()) root->SetAnchoredPosition({0, 0});
    if (ScreenNewSkin* panel = newSkinRootScript.get()) {
        panel->_RT()->SetAnchoredPosition({width, 0});
        panel->gameObject()->SetActive(false);
    }
    if (engine::RectTransform* root = unlockRoot.get()) {
        root->SetAnchoredPosition({width, 0});
        root->gameObject()->SetActive(false);
    }
}

// Binds the buttons whose handlers don't depend on a show; the boost button is bound in Show. The
// listeners keep a Ref and test it at each press instead of capturing this, so a listener that
// outlives the screen does nothing.
void ScreenWinResult::Start() {
    const engine::Ref<ScreenWinResult> self(this);
    // For handlers without parameters. The money buttons are bound by hand because their handlers
    // also take the button pressed and, for the double reward, the behaviour to stop and whether a
    // video is needed.
    auto bind = [self](engine::Button* button, void (ScreenWinResult::*handler)()) {
        if (button)
            button->onClick.AddListener([self, handler] {
                if (ScreenWinResult* screen = self.get()) (screen->*handler)();
            });
    };
    if (engine::Button* button = _noThanksButton.get())
        button->onClick.AddListener([self] {
            if (ScreenWinResult* screen = self.get()) screen->GetMoney(screen->_noThanksButton.get());
        });
    if (engine::Button* button = _take2xButton.get())
        button->onClick.AddListener([self] {
            if (ScreenWinResult* screen = self.get())
                screen->GetX2Money(screen->_take2xButton.get(), screen->getX2AdsScaleBeahviour.get(), true);
        });
    if (engine::Button* button = getX2MoneyNoAds.get())
        button->onClick.AddListener([self] {
            if (ScreenWinResult* screen = self.get())
                screen->GetX2Money(screen->getX2MoneyNoAds.get(), screen->getX2NoAdsScaleBehaviour.get(),
                                   false);
        });
    bind(_getItSuperpowerButton.get(), &ScreenWinResult::GetSuperpowerForAds);
    bind(_getSuperpowerButtonNoAds.get(), &ScreenWinResult::GetSuperpowerNoAds);
    bind(_loseItSuperpowerButton.get(), &ScreenWinResult::LoseSuperpower);
    // Not once the show has begun: a panel may be on its way in.
    if (!shownOnce_) ParkPanels();
}

// --- show ---

ScreenWinResult::SuperpowerID ScreenWinResult::DrawRandomSuperpower() {
    // Returns NONE when the table has nothing left to draw for this player; MoveToNewSuperpower
    // takes NONE as "no offer" and leaves the screen.
    auto& table = *DB::Instance()->superpowers();
    const auto& owned = Inventory::Instance()->superpowers.Value();
    if (!table.CanDrawRandomSuperpower(owned)) return SuperpowerID::NONE;
    return table.GetRandomSuperpower(owned);
}

// Picks the progression entry that the bar is filling towards. superpowersShown is a snapshot:
// UnlockSuperpower and LoseSuperpower raise the saved counter, while ComputeBar goes on reading
// the entry chosen here.
void ScreenWinResult::SetUpSuperpower() {
    Inventory& inventory = *Inventory::Instance();
    superpowersShown = inventory.superpowersShown.Value();
    superpowerProgression = DB::Instance()->superpowers()->superpowerProgressions;
    // Once the counter has reached the end of the list there is no entry to take, and ComputeBar
    // draws a random superpower for its repeating cycle instead.
    if (superpowersShown >= 0 && superpowersShown < static_cast<int>(superpowerProgression.size())) {
        currentProgression = superpowerProgression[superpowersShown];
        // A random entry with nothing left to draw offers nothing.
        nextUnlockedSuperpower =
            currentProgression->random ? DrawRandomSuperpower() : currentProgression->itemID;
    }
    getSuperpowerPressed = false;
}

// Does the part of a win that needs no choice from the player: ends the first session state and
// unlocks an entry that asks for no video. It sets granted_ so that a call made ahead of Show
// isn't repeated there.
void ScreenWinResult::GrantOnWin() {
    granted_ = true;
    SetUpSuperpower();
    Inventory& inventory = *Inventory::Instance();
    // The state is moved to NONE before the event goes out, so the finish of the first session is
    // reported for one win only.
    if (inventory.ftueState.Value() == Inventory::FTUEState::FIRST_SESSION) {
        inventory.ftueState.SetValue(Inventory::FTUEState::NONE);
        Analytics().SendFTUEFinishEvent(Orvik::Analytics::FTUEType::control);
    }
    // An entry opened for ads waits for the superpower panel, and NONE means that the random draw
    // came back empty.
    if (currentProgression && !currentProgression->openedForAds &&
        nextUnlockedSuperpower != SuperpowerID::NONE) {
        UnlockSuperpower();
        // A player with no superpower chosen fires the first one they own.
        if (inventory.selectedSuperpower.Value() == SuperpowerID::NONE) SelectUnlockedSuperpower();
    }
}

// Prepares the hidden screen and plays the base class's show; the contents are filled in only when
// that show has ended.
void ScreenWinResult::Show(Action onComplete) {
    // A second grant would read the superpowersShown that the first one raised and could give away
    // the next entry too. The flag is cleared straight after, so the next show grants again.
    if (!granted_) GrantOnWin();
    granted_ = false;
    ParkPanels();
    shownOnce_ = true;
    if (ComboCounter* combo = UIManager::Instance()->comboCounter.get()) combo->Hide();

    // These buttons come in by scale, so they start at 0 and disabled; ShowButtons and
    // MoveToNewSuperpower bring them back. The two buttons in the next loop come in by a fade and
    // therefore start at alpha 0.
    for (engine::Button* button :
         {_take2xButton.get(), getX2MoneyNoAds.get(), _getItSuperpowerButton.get()}) {
        if (!button) continue;
        SetScale(button, 0);
        button->SetEnabled(false);
    }
    for (engine::Button* button : {_noThanksButton.get(), _loseItSuperpowerButton.get()}) {
        if (!button) continue;
        SetAlpha(GraphicOf(button), 0);
        button->SetEnabled(false);
    }

    Inventory& inventory = *Inventory::Instance();
    // Decides whether the double reward costs a video. With levelStartRV at 3, a saved level of 2
    // shows the free root and a saved level of 3 shows the one with the video and the refusal.
    moneyForAds = inventory.completion.Value().level >= DB::Instance()->sharedGameData()->levelStartRV;
    SetActive(moneyAdsRoot.get(), moneyForAds);
    SetActive(moneyNoAdsRoot.get(), !moneyForAds);

    if (engine::RectTransform* rewards = rewardsRoot.get()) rewards->transform()->SetLocalScale({0, 0, 0});
    if (engine::RectTransform* root = screenRoot.get()) root->gameObject()->SetActive(false);
    if (engine::Button* boost = boostSuperowerButton.get()) {
        boost->SetInteractable(false);
        SetScale(boost, 0);
        // Bound once: a second show must not ask for two videos per press.
        if (!boostBound_) {
            boostBound_ = true;
            const engine::Ref<ScreenWinResult> self(this);
            boost->onClick.AddListener([self] {
                if (ScreenWinResult* screen = self.get()) screen->BoostSuperpower();
            });
        }
    }

    const engine::Ref<ScreenWinResult> self(this);
    Screen::Show([self, onComplete = std::move(onComplete)] {
        // The caller's callback runs first and may take the screen down, so the Ref is read after
        // it and not before.
        if (onComplete) onComplete();
        ScreenWinResult* screen = self.get();
        if (!screen) return;
        if (engine::RectTransform* root = screen->screenRoot.get()) root->gameObject()->SetActive(true);
        screen->Fill();
    });
}

// Fill still starts its own reward tween here; only the show group is brought to its end at once.
void ScreenWinResult::ShowInstant() {
    Screen::ShowInstant();
    ParkPanels();
    shownOnce_ = true;
    Fill();
    if (engine::TweenAnimationGroup* group = _showGroup.get()) group->Complete();
}

void ScreenWinResult::Hide(Action onComplete) {
    Screen::Hide(std::move(onComplete));
}

void ScreenWinResult::HideInstant() {
    Screen::HideInstant();
    if (engine::TweenAnimationGroup* group = _hideGroup.get()) group->Complete();
}

// Computes what this level shows and then starts the animated part. Skins and bar are settled
// before the first tween, because CountUp chooses its path from unlockedSkinsToShow and Full().
void ScreenWinResult::Fill() {
    DB& db = *DB::Instance();
    Inventory& inventory = *Inventory::Instance();
    Runtime* runtime = Runtime::Instance();
    const int level = CurrentLevel();
    auto& progression = *db.progression();
    const Orvik::Data::LevelScript& script = progression.GetLevel(level);
    auto& locations = *db.locations();
    const auto location = runtime ? runtime->currentLocationID : Orvik::Data::LocationData::ItemID{};

    if (engine::Text* title = _supwerpower_titleLabel.get())
        title->SetText(TranslatedLines("popup_result_newsuper_header"));

    // The scan keeps the highest index whose location is the current one: with levels at locations
    // 0, 0, 1 and the player in the first, it ends at 1. It stays -1 if nothing matches, which is
    // no level's index. The range check skips a level whose location isn't in the table.
    int lastOfLocation = -1;
    const auto& records = locations.Items();
    for (size_t i = 0; i < progression.levels.size(); ++i) {
        const int at = progression.levels[i].location;
        if (at >= 0 && at < static_cast<int>(records.size()) && records[at].itemId == location)
            lastOfLocation = static_cast<int>(i);
    }
    std::string title;
    // Bonus is tested first, so a bonus level that also closes a location gets the bonus title.
    if (script.type == Orvik::Data::LevelType::Bonus) {
        title = TranslatedLines("popup_result_bonus_level_completed_header");
    } else if (level == lastOfLocation) {
        // The stored title serves as the translation key and also as the text shown when there is
        // no translation for it.
        std::string name = locations.GetItem(location).Title();
        std::string translated;
        if (engine::Localisation::TryGetTranslation(name, translated)) name = translated;
        title = ReplaceAll(engine::Localisation::GetTranslation("popup_result_location_compleated_header"),
                           "%VALUE%", name);
        title = ReplaceAll(title, "%NEWLINE%", "\n");
    } else {
        // The index counts from 0, so level 4 is shown as 5.
        title = ReplaceAll(TranslatedLines("popup_result_level_completed_header"), "%VALUE%",
                           std::to_string(level + 1));
    }
    if (engine::Text* label = _titleLabel.get()) label->SetText(title);

    allSuperpowersOwned = inventory.AllSuperpowersGet();
    // Cleared for a player who owns every superpower: ComputeBar is skipped then, and values left
    // from an earlier show could pass for a full bar.
    p = lastP = 0;
    superpowerBoostAvailable = false;
    if (!allSuperpowersOwned) ComputeBar(level);

    SetGroupAlpha(progressFill.get(), 1);
    SetGroupAlpha(progressCompleteFill.get(), 0);
    // The bar first stands where the previous level left it; MakeFill moves it on to p after the
    // coins have counted.
    if (engine::Image* fill = progressFill.get()) fill->SetFillAmount(lastP);
    ShowProgress(progressFill ? progressFill->fillAmount() : lastP);

    if (ValueCounter* kills = _enemyLabel.get())
        kills->SetValue(runtime ? runtime->KilledEnemiesAtLevel() : 0);
    // Starts at 0 so that CountUp has something to count from; the coins are paid in AddMoney, not
    // by this label.
    if (ValueCounter* coins = _coinsLabel.get()) coins->SetValue(0);

    unlockedSkins.clear();
    unlockedSkinsToShow.clear();
    for (const SkinData& skin : db.skins()->Items()) {
        // With level at 4, skins whose levelToUnlock is 5 qualify.
        if (skin.levelToUnlock != level + 1) continue;
        const RuntimeSkinStatus* status = inventory.GetSkinStatus(skin.itemId);
        if (!status) {
            engine::Log::Error(
                engine::Format("ScreenWinResult: skin {0} has no saved status; skipped", skin.itemId));
            continue;
        }
        if (status->found) continue;
        // Both lists hold pointers into the skin table, so its items must stay in place while the
        // screen is up. unlockedSkins takes each new skin; only those flagged
        // showAfterLevelCompletion can bring up the panel.
        unlockedSkins.push_back(&skin);
        if (skin.showAfterLevelCompletion) unlockedSkinsToShow.push_back(&skin);
    }

    // With a skin to show the bar stays hidden for now, and HandOverToNewSkin turns it on while
    // the main panel is out of view. With every superpower owned there is nothing to fill.
    SetActive(progressBarRoot.get(), unlockedSkinsToShow.empty() && !allSuperpowersOwned);

    // Without a boost button its slot would still take up room in the row, so its size and the
    // row's spacing go to 0.
    if (!superpowerBoostAvailable) {
        if (engine::LayoutElement* slot = boostSuperowerButtonRoot.get()) {
            slot->SetPreferredWidth(0);
            slot->SetPreferredHeight(0);
        }
        if (engine::HorizontalLayoutGroup* row = horizontalLayout.get()) row->SetSpacing(0);
    }

    // The count normally waits for the reward block to scale in. Without that block it has to
    // start here, or the screen would never get to its buttons.
    engine::RectTransform* rewards = rewardsRoot.get();
    if (!rewards) {
        CountUp();
        return;
    }
    const engine::Ref<ScreenWinResult> self(this);
    engine::TransformTweens::Scale(rewards->transform(), 1, rewardTime)
        .SetDelay(rewardDelay)
        .SetEase(rewardEase)
        .OnComplete([self] {
            if (ScreenWinResult* screen = self.get()) screen->CountUp();
        });
}

// The single reward, scaled for game plus, for the label only; AddMoney works out the sum that is
// paid.
int ScreenWinResult::LevelReward() const {
    const int reward = DB::Instance()->progression()->GetLevel(CurrentLevel()).endLevelReward;
    return GamePlusScaled(reward, GamePlus());
}

// Splits the flow in two moments. At the start of the count the money buttons appear, unless a
// skin or a full bar will take the player to another panel; at its end the skin panel opens or the
// bar fills.
void ScreenWinResult::CountUp() {
    const engine::Ref<ScreenWinResult> self(this);
    auto started = [self] {
        ScreenWinResult* screen = self.get();
        if (screen && screen->unlockedSkinsToShow.empty() && !screen->Full()) screen->ShowButtons();
    };
    auto ended = [self] {
        ScreenWinResult* screen = self.get();
        if (!screen) return;
        if (!screen->unlockedSkinsToShow.empty()) {
            screen->HandOverToNewSkin();
            return;
        }
        screen->MakeFill(screen->lastP, screen->p, [self] {
            ScreenWinResult* again = self.get();
            if (again && again->Full()) again->MoveToNewSuperpower();
        });
    };
    // Without a coin label both steps run at once and in the same order, so the flow doesn't
    // depend on the label being there.
    if (ValueCounter* coins = _coinsLabel.get()) {
        coins->DoValue(static_cast<float>(LevelReward())).OnStart(started).OnComplete(ended);
    } else {
        started();
        ended();
    }
    if (ValueCounter* kills = _enemyLabel.get()) {
        Runtime* runtime = Runtime::Instance();
        kills->DoValue(static_cast<float>(runtime ? runtime->KilledEnemiesAtLevel() : 0));
    }
}

// Slides the skin panel over the main one and, once the player has chosen, slides the main one
// back to finish the bar. Only the first skin to show gets the panel, while the whole
// unlockedSkins list goes to Activate.
void ScreenWinResult::HandOverToNewSkin() {
    ScreenNewSkin* panel = newSkinRootScript.get();
    if (!panel) {
        // A layout without the panel: the skins are left unfound, the bar goes on.
        unlockedSkinsToShow.clear();
        const engine::Ref<ScreenWinResult> self(this);
        ShowButtons();
        MakeFill(lastP, p, [self] {
            ScreenWinResult* screen = self.get();
            if (screen && screen->Full()) screen->MoveToNewSuperpower();
        });
        return;
    }
    panel->gameObject()->SetActive(true);
    const engine::Ref<ScreenWinResult> self(this);
    panel->Activate(*unlockedSkinsToShow.front(), unlockedSkins, [self] {
        ScreenWinResult* screen = self.get();
        if (!screen) return;
        // There is no bar to return to, so the single reward is paid here and the screen ends
        // without the money buttons. AddMoney is told not to continue, because OnContinue follows
        // directly.
        if (screen->allSuperpowersOwned) {
            screen->AddMoney(1, false, false);
            screen->OnContinue();
            return;
        }
        ScreenNewSkin* skinPanel = screen->newSkinRootScript.get();
        if (!skinPanel) return;
        if (engine::RectTransform* root = screen->screenRoot.get()) root->gameObject()->SetActive(true);
        screen->MoveToScreen(skinPanel->_RT(), screen->screenRoot.get()).OnComplete([self] {
            ScreenWinResult* back = self.get();
            if (!back) return;
            if (ScreenNewSkin* done = back->newSkinRootScript.get()) done->gameObject()->SetActive(false);
            back->MakeFill(back->lastP, back->p, [self] {
                ScreenWinResult* last = self.get();
                if (!last) return;
                // CountUp held the money buttons back because of the skin, so they appear now,
                // unless the full bar leads to the superpower panel, where the reward is paid
                // without them.
                if (last->Full())
                    last->MoveToNewSuperpower();
                else
                    last->ShowButtons();
            });
        });
    });
    // Set before the slide because MoveToScreen animates from wherever the panel stands.
    panel->_RT()->SetAnchoredPosition({CanvasWidth(), 0});
    MoveToScreen(screenRoot.get(), panel->_RT()).OnComplete([self] {
        ScreenWinResult* screen = self.get();
        if (!screen) return;
        SetActive(screen->progressBarRoot.get(), true);
        if (engine::RectTransform* root = screen->screenRoot.get()) {
            // The main panel ended at minus one width. Moving it to plus one width while it is
            // hidden makes it come back from the right, as the skin panel did.
            root->SetAnchoredPosition({screen->CanvasWidth(), 0});
            root->gameObject()->SetActive(false);
        }
        if (ScreenNewSkin* shown = screen->newSkinRootScript.get())
            shown->Tween(screen->appearTime, screen->appearDelay);
    });
}

// Moves one panel out to the left while the other comes in to 0, with the same delay, time and
// ease. At a width of 1080, from goes 0 to -1080 as to goes 1080 to 0. The returned tween is the
// incoming one, so a caller's OnComplete marks the end of the slide.
engine::Tween ScreenWinResult::MoveToScreen(engine::RectTransform* from, engine::RectTransform* to) {
    const float width = CanvasWidth();
    if (from)
        engine::UITweens::AnchorPosX(from, -width, fillUnlockTime)
            .SetEase(fillUnlockEase)
            .SetDelay(fillUnlockDelay);
    // A call of the same total length stands in for the missing tween, so the caller's OnComplete
    // still has something to hang on.
    if (!to)
        return engine::Tweens::DelayedCall(
            fillUnlockDelay + fillUnlockTime, [] {}, this);
    return engine::UITweens::AnchorPosX(to, 0, fillUnlockTime)
        .SetEase(fillUnlockEase)
        .SetDelay(fillUnlockDelay);
}

// Counts real seconds, so a paused or slowed game doesn't hold the screen up.
void ScreenWinResult::Wait(float delay, Action action) {
    StartRoutine([delay, action = std::move(action)]() -> engine::Routine {
        co_await engine::SecondsRealtime(delay);
        if (action) action();
    });
}

// --- the money buttons ---

void ScreenWinResult::ShowButtons() {
    // Before videos begin there is only the free double reward: no refusal, and no boost button
    // either, since that branch returns early. With videos the double reward comes first and the
    // refusal follows after _noThanksDelay.
    const engine::Ref<ScreenWinResult> self(this);
    if (!moneyForAds) {
        engine::Button* free = getX2MoneyNoAds.get();
        if (!free) return;
        free->SetEnabled(true);
        free->SetInteractable(false);
        engine::TransformTweens::Scale(free->transform(), 1, 0).SetUpdate(true).OnComplete([self] {
            if (ScreenWinResult* screen = self.get()) SetInteractable(screen->getX2MoneyNoAds.get(), true);
        });
        return;
    }
    if (engine::Button* x2 = _take2xButton.get()) {
        x2->SetEnabled(true);
        // A button can't be pressed until its scale tween has ended; the completion callback turns
        // it on.
        x2->SetInteractable(false);
        engine::TransformTweens::Scale(x2->transform(), 1, 0).SetUpdate(true).OnComplete([self] {
            ScreenWinResult* screen = self.get();
            if (!screen) return;
            SetInteractable(screen->_take2xButton.get(), true);
            screen->Wait(screen->_noThanksDelay, [self] {
                ScreenWinResult* later = self.get();
                // The video may have been watched during the wait. Without this test the refusal
                // would come back after HideNoThanksBtn had removed it.
                if (!later || later->noThanksRemoved_) return;
                engine::Button* noThanks = later->_noThanksButton.get();
                if (!noThanks) return;
                noThanks->SetEnabled(true);
                noThanks->SetInteractable(false);
                engine::Graphic* graphic = GraphicOf(noThanks);
                if (!graphic) {
                    noThanks->SetInteractable(true);
                    return;
                }
                // Kept in a member so that HideNoThanksBtn can stop a fade that is still running;
                // the completion clears it.
                later->noThanksAppearTween =
                    engine::UITweens::Fade(graphic, 1, later->appearTime).SetUpdate(true).OnComplete([self] {
                        ScreenWinResult* shown = self.get();
                        if (!shown) return;
                        SetInteractable(shown->_noThanksButton.get(), true);
                        shown->noThanksAppearTween = {};
                    });
            });
        });
    }
    if (superpowerBoostAvailable)
        if (engine::Button* boost = boostSuperowerButton.get())
            engine::TransformTweens::Scale(boost->transform(), 1, 0)
                .SetDelay(appearDelayBoostSuperpowerButton)
                .SetUpdate(true)
                .OnComplete([self] {
                    if (ScreenWinResult* screen = self.get())
                        SetInteractable(screen->boostSuperowerButton.get(), true);
                });
}

// The refusal button. It also closes the double reward and the boost, so neither can be started
// during the wait before the screen ends.
void ScreenWinResult::GetMoney(engine::Button* sender) {
    if (sender) {
        sender->SetInteractable(false);
        SetAlpha(GraphicOf(sender), 0);
    }
    for (engine::Button* button : {_take2xButton.get(), boostSuperowerButton.get()}) {
        SetInteractable(button, false);
        ShrinkButton(button);
    }
    // The double reward has been paid already but the screen stayed open for the boost: the press
    // now only leaves, and paying again would give a third share.
    if (moneyForAdsGet)
        OnContinue();
    else
        AddMoney(1, false, true);
}

// Gives twice the level's reward, at once or after a video. The button and its scale behaviour are
// stopped first; a failed video turns both on again so the player can retry or refuse.
void ScreenWinResult::GetX2Money(engine::Button* sender, engine::Behaviour* scaleBehaviour, bool forAds) {
    if (sender) sender->SetInteractable(false);
    if (scaleBehaviour) scaleBehaviour->SetEnabled(false);
    if (!forAds) {
        // Tweens still running on the button are killed first, so that they don't work against the
        // shrink.
        if (sender) engine::Tweens::Kill(sender->transform());
        ShrinkButton(sender);
        AddMoney(2, false, true);
        return;
    }
    const engine::Ref<ScreenWinResult> self(this);
    const engine::Ref<engine::Button> button(sender);
    const engine::Ref<engine::Behaviour> behaviour(scaleBehaviour);
    Orvik::Ads::AdsManager::Instance()->ShowRewardedVideo(
        [self, button] {
            ScreenWinResult* screen = self.get();
            // moneyForAdsGet makes a repeated reward answer harmless and tells GetMoney,
            // BoostSuperpower and MoveToNewSuperpower that the reward has been paid.
            if (!screen || screen->moneyForAdsGet) return;
            screen->moneyForAdsGet = true;
            ShrinkButton(button.get(), [self] {
                if (ScreenWinResult* later = self.get()) later->HideAdButton(later->takeX2ButtonRoot.get());
            });
            // While a boost is on offer the coins are paid but the screen stays, with the refusal
            // as the way out. Otherwise the refusal goes and AddMoney leads on to OnContinue.
            const bool boost = screen->superpowerBoostAvailable;
            if (!boost) screen->HideNoThanksBtn();
            screen->AddMoney(2, true, !boost);
        },
        [button, behaviour](AdResult result) {
            if (engine::Behaviour* press = behaviour.get()) press->SetEnabled(true);
            SetInteractable(button.get(), true);
            UIManager::OnAdManagerFailed(result);
        },
        AdScreen::GETX2_WIN);
}

// The flag stops a refusal that is still waiting to appear, and killing the tween stops one that
// is fading in. Alpha and enabled are set after the kill, so that the fade can't overwrite them.
void ScreenWinResult::HideNoThanksBtn() {
    noThanksRemoved_ = true;
    noThanksAppearTween.Kill(true);
    engine::Button* noThanks = _noThanksButton.get();
    if (!noThanks) return;
    SetAlpha(GraphicOf(noThanks), 0);
    noThanks->SetEnabled(false);
}

// Closes the gap that a removed button leaves, by shrinking its slot together with the row's
// spacing. A slot 400 wide in a row spaced by 40 is 100 wide with a spacing of 10 when v is 0.25.
void ScreenWinResult::HideAdButton(engine::LayoutElement* element) {
    if (!element) return;
    // Sizes are read once, before the tween: the setter multiplies the starting values, and
    // reading them again at each step would shrink them ever faster.
    const float width = element->preferredWidth();
    const float height = element->preferredHeight();
    engine::HorizontalLayoutGroup* row = horizontalLayout.get();
    const float spacing = row ? row->spacing() : 0;
    const engine::Ref<engine::HorizontalLayoutGroup> rowRef(row);
    // Shared because the getter and the setter are separate closures that must see the same
    // number.
    auto factor = std::make_shared<float>(1.0f);
    engine::Tweens::To([factor] { return *factor; },
                       [factor, element, width, height, spacing, rowRef](float v) {
                           *factor = v;
                           element->SetPreferredWidth(width * v);
                           element->SetPreferredHeight(height * v);
                           if (engine::HorizontalLayoutGroup* group = rowRef.get())
                               group->SetSpacing(spacing * v);
                       },
                       0.0f, hideAdBtnTime, element);
}

// Pays the level's reward times multiplier and books it by source. Leaving game plus aside, a
// reward of 50 with multiplier 2 books 50 as ad income and 50 as level income and adds 100 coins.
// With continuee false the caller decides what comes next.
void ScreenWinResult::AddMoney(int multiplier, bool /*needFX*/, bool continuee) {
    const int gamePlus = GamePlus();
    int base = DB::Instance()->progression()->GetLevel(CurrentLevel()).endLevelReward;
    Inventory& inventory = *Inventory::Instance();
    if (multiplier > 1) {
        inventory.analytics.Value().AddReceivedAdWin(GamePlusScaled(base * (multiplier - 1), gamePlus));
        inventory.analytics.Save();
    }
    const int total = GamePlusScaled(multiplier * base, gamePlus);
    // Scaled in place only now: the ad share and the total above scale for themselves and need the
    // plain reward.
    base = GamePlusScaled(base, gamePlus);
    inventory.analytics.Value().AddReceivedLevelsWin(base);
    inventory.analytics.Save();
    inventory.Coins.SetValue(SaturatedSum(inventory.Coins.Value(), total));
    if (!continuee) return;
    const engine::Ref<ScreenWinResult> self(this);
    // Leaves fxDelay real seconds between the payment and the way out.
    Wait(fxDelay, [self] {
        if (ScreenWinResult* screen = self.get()) screen->OnContinue();
    });
}

// --- the way out ---

void ScreenWinResult::OnContinue() {
    // Several paths end here, among them the delayed call from AddMoney, the boost and the
    // superpower buttons. Only the first asks for an interstitial.
    if (continued_) return;
    continued_ = true;
    const engine::Ref<ScreenWinResult> self(this);
    Orvik::Ads::AdsManager::Instance()->ShowInterstitial(
        [self] {
            if (ScreenWinResult* screen = self.get()) screen->OnContinueAfterInter();
        },
        [self](AdResult result) {
            // A failed interstitial must not keep the player here, so it goes on just as a shown
            // one does.
            UIManager::OnAdManagerFailed(result);
            if (ScreenWinResult* screen = self.get()) screen->OnContinueAfterInter();
        },
        Orvik::Ads::InterstitialScreen::RESULT_WIN);
}

// Reports the level to the publisher SDK and goes to the menu on its answer or after
// kMenuFallbackSeconds, whichever is first. notified_ keeps the report to one, should both
// interstitial callbacks arrive.
void ScreenWinResult::OnContinueAfterInter() {
    if (notified_) return;
    notified_ = true;
    // Takes the saved completion counter less one, not CurrentLevel(): a saved level of 8 is
    // reported as 7.
    const int64_t level = Inventory::Instance()->completion.Value().level - 1;
    const engine::Ref<ScreenWinResult> self(this);
    // An answer after the fall-back (the scene is gone by then) does nothing.
    platform::PublisherSdk::Instance().LevelCompleted(level, [self] {
        if (ScreenWinResult* screen = self.get()) screen->GoToMenu();
    });
    Wait(static_cast<float>(kMenuFallbackSeconds), [self] {
        ScreenWinResult* screen = self.get();
        if (!screen || screen->wentToMenu_) return;
        engine::Log::Warning(
            engine::Format("ScreenWinResult: the publisher SDK did not answer the level's completion in {0} "
                           "s; going to the menu",
                           kMenuFallbackSeconds));
        screen->GoToMenu();
    });
}

// The SDK's answer and the timer both lead here; the flag lets the first through and drops the
// second.
void ScreenWinResult::GoToMenu() {
    if (wentToMenu_) return;
    wentToMenu_ = true;
    if (Runtime* runtime = Runtime::Instance()) runtime->GoToMenu();
}

// --- superpower progress ---

void ScreenWinResult::ComputeBar(int level) {
    Inventory& inventory = *Inventory::Instance();
    auto& table = *DB::Instance()->superpowers();
    const auto& owned = inventory.superpowers.Value();
    const auto owns = [&owned](SuperpowerID id) {
        return std::find(owned.begin(), owned.end(), id) != owned.end();
    };
    const int count = static_cast<int>(superpowerProgression.size());

    // The level at which the last superpower was taken or refused, where 0 counts as not recorded.
    // A player who owns some without a record gets it from the previous entry: if that entry's
    // level is 5, v becomes 4.
    int v = inventory.LevelLastSuperpowerOpened.Value();
    if (v == 0 && !owned.empty() && superpowersShown >= 1 && superpowersShown < count)
        v = superpowerProgression[superpowersShown - 1].level - 1;

    if (superpowersShown < count) {
        // If the coming superpower is owned already, the bar turns to the first earlier entry the
        // player doesn't own, for instance one they refused, since LoseSuperpower moves the
        // counter on without adding it.
        if (owns(nextUnlockedSuperpower))
            for (int i = 0; i < superpowersShown; ++i) {
                const SuperpowerID id = superpowerProgression[i].itemID;
                // A random entry names no superpower of its own.
                if (id == SuperpowerID::NONE || owns(id)) continue;
                nextUnlockedSuperpower = id;
                break;
            }
        const bool forAds = currentProgression && currentProgression->openedForAds;
        SetActive(noAdsRoot.get(), !forAds);
        SetActive(adsRoot.get(), forAds);
        const auto& saved = inventory.superpowersDeltas.Value();
        // Steps saved for this player go before the table's. A saved list too short for this entry
        // falls back to the table.
        if (saved && superpowersShown < static_cast<int>(saved->size()))
            delta = (*saved)[superpowersShown];
        else
            delta = table.GetSuperpowersDeltas()[superpowersShown];
        // The bar starts on the level after the last choice. With v at 4 and delta at 3, last is 5
        // and next is 8, so levels 5, 6 and 7 each add a third. With v at 0 it starts from level
        // 0.
        last = v != 0 ? v + 1 : 0;
        next = last + delta;
    } else {
        // Past the end of the list, superpowers come in a fixed cycle, drawn at random and offered
        // for a video. With v at 10 and a cycle of 5, level 14 gives (14 - 10 + 1) / 5, a full
        // bar.
        SetActive(noAdsRoot.get(), false);
        SetActive(adsRoot.get(), true);
        nextUnlockedSuperpower = DrawRandomSuperpower();
        last = v;
        delta = table.levelsCountCycle;
        next = v + table.levelsCountCycle;
    }
    // The table refuses steps shorter than a level; a stale save must not divide by zero either.
    const float steps = static_cast<float>(std::max(1, delta));
    // The boost is saved as a percentage and shifts both ends of the bar, so a boost bought on an
    // earlier level still counts now.
    const float b = inventory.currentBoost.Value() / 100;
    // With last 5, three steps, level 6 and no boost, p is 2/3 and lastP is 1/3, so this level
    // moves the bar by one step.
    p = b + static_cast<float>(level - last + 1) / steps;
    lastP = b + static_cast<float>(level - last) / steps;

    if (engine::Text* text = boostText.get()) text->SetText(engine::Format("+{0}%", table.boost));
    engine::Log::Info(
        engine::Format("Level {0}, savedLevel {1}, last {2}, next {3}, delta {4}, progression {5}, "
                       "nextUnlockedSuperpower {6}",
                       level, v, last, next, delta, p, nextUnlockedSuperpower));

    // A boost is for players who own a superpower already, and only while this level leaves the
    // bar short of full.
    superpowerBoostAvailable = !owned.empty() && p < 1;
}

// Rounds down, so 0.996 reads 99% and 100% appears only when the bar is really full.
void ScreenWinResult::ShowProgress(float fill) {
    const std::string label = engine::Format("{0}%", static_cast<int>(std::floor(fill * 100)));
    for (const auto& ref : progressText)
        if (engine::Text* text = ref.get()) text->SetText(label);
}

// Animates the bar and then calls onComplete. A fill that ends below 1 calls it at once; one that
// reaches 1 first fades to the complete bar, plays its effect and waits
// gettingSuperpowerScreenDelay.
void ScreenWinResult::MakeFill(float from, float to, Action onComplete) {
    SetGroupAlpha(progressFill.get(), 1);
    SetGroupAlpha(progressCompleteFill.get(), 0);
    engine::Image* fill = progressFill.get();
    if (fill) fill->SetFillAmount(from);
    // With nothing to animate the callback still has to run, because the rest of the flow hangs on
    // it.
    if (from >= 1 || !fill) {
        if (onComplete) onComplete();
        return;
    }
    const engine::Ref<ScreenWinResult> self(this);
    engine::UITweens::FillAmount(fill, to, fillTime)
        .SetDelay(fillDelay)
        .SetEase(fillEase)
        .OnStart([self] {
            if (ScreenWinResult* screen = self.get())
                if (engine::ParticleSystem* fx = screen->progressFX.get()) fx->Play();
        })
        .OnUpdate([self] {
            ScreenWinResult* screen = self.get();
            if (!screen) return;
            engine::Image* image = screen->progressFill.get();
            if (!image) return;
            const float amount = image->fillAmount();
            // The effect follows the edge of the fill: a bar 500 wide at 0.4 puts it at 207.
            if (engine::ParticleSystem* fx = screen->progressFX.get())
                if (auto* rect = engine::RectTransform::Of(*fx->gameObject()))
                    rect->SetAnchoredPosition({image->rectTransform()->rect().width * amount + 7, 0});
            screen->ShowProgress(amount);
        })
        .OnComplete([self, to, onComplete = std::move(onComplete)] {
            ScreenWinResult* screen = self.get();
            if (!screen) return;
            if (engine::ParticleSystem* fx = screen->progressFX.get()) fx->Stop();
            if (to < 1) {
                if (onComplete) onComplete();
                return;
            }
            if (engine::CanvasGroup* filling = GroupOf(screen->progressFill.get()))
                engine::UITweens::Fade(filling, 0, screen->crossFadeTime);
            // Used as the fade's completion or, when the complete bar has no group to fade, called
            // directly, so that the step to the superpower panel isn't lost.
            auto completed = [self, onComplete] {
                ScreenWinResult* later = self.get();
                if (!later) return;
                if (engine::ParticleSystem* fx = later->progressCompleteFX.get()) fx->Play();
                later->Wait(later->gettingSuperpowerScreenDelay, onComplete);
            };
            if (engine::CanvasGroup* complete = GroupOf(screen->progressCompleteFill.get()))
                engine::UITweens::Fade(complete, 1, screen->crossFadeTime).OnComplete(completed);
            else
                completed();
        });
}

// Adds the table's boost to the bar in return for a video. The other buttons are locked while the
// video is asked for, and both answers settle which of them come back.
void ScreenWinResult::BoostSuperpower() {
    for (engine::Button* button : {boostSuperowerButton.get(), _noThanksButton.get(), _take2xButton.get()})
        SetInteractable(button, false);
    const float boost = DB::Instance()->superpowers()->boost;
    // The placement tells the ad manager whether this boost would fill the bar: p at 0.9 with a
    // boost of 20 gives 1.1 and so ACCELERATION_100.
    const AdScreen placement = p + boost / 100 >= 1 ? AdScreen::ACCELERATION_100 : AdScreen::ACCELERATION;
    const engine::Ref<ScreenWinResult> self(this);
    Orvik::Ads::AdsManager::Instance()->ShowRewardedVideo(
        [self, boost] {
            ScreenWinResult* screen = self.get();
            // Cleared on the first answer, so a repeated one can't add the boost twice.
            if (!screen || !screen->superpowerBoostAvailable) return;
            screen->superpowerBoostAvailable = false;
            if (engine::Button* button = screen->boostSuperowerButton.get()) {
                button->SetInteractable(false);
                ShrinkButton(button, [self] {
                    ScreenWinResult* later = self.get();
                    if (!later) return;
                    if (engine::Button* gone = later->boostSuperowerButton.get())
                        gone->gameObject()->SetActive(false);
                    later->HideAdButton(later->boostSuperowerButtonRoot.get());
                });
            }
            // If the double reward has been paid, nothing is left to choose and the screen leaves
            // by itself after the fill. Otherwise the money buttons, locked at the press, have to
            // come back.
            if (screen->moneyForAdsGet) {
                screen->HideNoThanksBtn();
            } else {
                SetInteractable(screen->_noThanksButton.get(), true);
                SetInteractable(screen->_take2xButton.get(), true);
            }
            // The fill goes on from where the bar stands: p at 0.6 with a boost of 20 animates
            // from 0.6 to 0.8. The saved boost is raised as well, and it stays until a superpower
            // is unlocked or refused.
            screen->lastP = screen->p;
            screen->p = std::min(1.0f, screen->p + boost / 100);
            Inventory& inventory = *Inventory::Instance();
            inventory.currentBoost.SetValue(inventory.currentBoost.Value() + boost);
            // A full bar leads to the superpower panel, which pays the single reward itself, so
            // the money buttons must be gone by then.
            if (screen->Full()) {
                SetInteractable(screen->_take2xButton.get(), false);
                ShrinkButton(screen->_take2xButton.get(), [self] {
                    if (ScreenWinResult* later = self.get())
                        later->HideAdButton(later->takeX2ButtonRoot.get());
                });
                screen->HideNoThanksBtn();
            }
            screen->MakeFill(screen->lastP, screen->p, [self] {
                ScreenWinResult* filled = self.get();
                if (!filled) return;
                if (filled->Full()) {
                    // The boost paid for the unlock: the panel's free button takes it.
                    SetActive(filled->adsRoot.get(), false);
                    SetActive(filled->noAdsRoot.get(), true);
                    filled->MoveToNewSuperpower();
                } else if (filled->moneyForAdsGet) {
                    filled->OnContinue();
                }
            });
        },
        [self](AdResult result) {
            if (ScreenWinResult* screen = self.get()) {
                if (!screen->moneyForAdsGet) SetInteractable(screen->_take2xButton.get(), true);
                SetInteractable(screen->_noThanksButton.get(), true);
                SetInteractable(screen->boostSuperowerButton.get(), true);
            }
            UIManager::OnAdManagerFailed(result);
        },
        placement);
}

// Pays the single reward unless the double one was paid, then slides the superpower panel in. The
// player reaches this point without the money buttons, so the payment has to be made here. It
// doesn't continue by itself, because the choice on the panel does.
void ScreenWinResult::MoveToNewSuperpower() {
    if (!moneyForAdsGet) AddMoney(1, false, false);
    if (nextUnlockedSuperpower == SuperpowerID::NONE) {
        // Nothing to offer (every superpower that can be drawn is owned).
        OnContinue();
        return;
    }
    if (engine::Image* slot = unlockImageSlot.get())
        slot->SetSprite(DB::Instance()->superpowers()->GetItem(nextUnlockedSuperpower).unlockPreview);
    const engine::Ref<ScreenWinResult> self(this);
    Wait(superpowerWaitDelay, [self] {
        ScreenWinResult* screen = self.get();
        if (!screen) return;
        if (engine::RectTransform* unlock = screen->unlockRoot.get()) {
            unlock->SetAnchoredPosition({screen->CanvasWidth(), 0});
            unlock->gameObject()->SetActive(true);
        }
        screen->MoveToScreen(screen->screenRoot.get(), screen->unlockRoot.get()).OnComplete([self] {
            ScreenWinResult* slid = self.get();
            if (!slid) return;
            if (engine::RectTransform* root = slid->screenRoot.get()) root->gameObject()->SetActive(false);
            engine::Button* getIt = slid->_getItSuperpowerButton.get();
            if (!getIt) return;
            getIt->SetEnabled(true);
            engine::TransformTweens::Scale(getIt->transform(), 1, slid->appearTime)
                .SetDelay(slid->appearDelay)
                .SetEase(slid->appear2Ease)
                .OnComplete([self] {
                    ScreenWinResult* scaled = self.get();
                    if (!scaled) return;
                    scaled->Wait(scaled->_loseItSuperpowerDelay, [self] {
                        ScreenWinResult* screen = self.get();
                        // While a video is being asked for, the refusal stays away; if that video
                        // fails, GetSuperpowerForAds brings it up.
                        if (!screen || screen->getSuperpowerPressed) return;
                        screen->ShowLoseIt();
                    });
                });
        });
    });
}

// Reached from the delay and from a failed video, so loseItShown_ keeps the fade from starting
// twice. The button is enabled when the fade ends, or at once if it has no graphic to fade.
void ScreenWinResult::ShowLoseIt() {
    if (loseItShown_) return;
    engine::Button* lose = _loseItSuperpowerButton.get();
    if (!lose) return;
    loseItShown_ = true;
    engine::Graphic* graphic = GraphicOf(lose);
    if (!graphic) {
        lose->SetEnabled(true);
        return;
    }
    const engine::Ref<ScreenWinResult> self(this);
    noThanksAppearTween = engine::UITweens::Fade(graphic, 1, appearTime).SetUpdate(true).OnComplete([self] {
        ScreenWinResult* screen = self.get();
        if (!screen) return;
        if (engine::Button* shown = screen->_loseItSuperpowerButton.get()) shown->SetEnabled(true);
        screen->noThanksAppearTween = {};
    });
}

void ScreenWinResult::GetSuperpowerForAds() {
    // Two flags for two things: getSuperpowerPressed means that a video is under way and is taken
    // back on failure, while superpowerDecided_ is final and shared with the other two buttons.
    if (getSuperpowerPressed || superpowerDecided_) return;
    getSuperpowerPressed = true;
    if (engine::Button* getIt = _getItSuperpowerButton.get()) engine::Tweens::Kill(getIt->transform(), true);
    const engine::Ref<ScreenWinResult> self(this);
    Orvik::Ads::AdsManager::Instance()->ShowRewardedVideo(
        [self] {
            ScreenWinResult* screen = self.get();
            if (!screen || screen->superpowerDecided_) return;
            screen->superpowerDecided_ = true;
            screen->UnlockSuperpower();
            // A superpower paid for with a video replaces the selected one, unlike a free grant,
            // which is selected only when the player had none.
            screen->SelectUnlockedSuperpower();
            screen->OnContinue();
        },
        [self](AdResult result) {
            ScreenWinResult* screen = self.get();
            if (!screen) return;
            screen->getSuperpowerPressed = false;
            // Pressed before the lose button came: without it a player with no video is stuck.
            screen->ShowLoseIt();
            (void)result;
        },
        AdScreen::SUPERPOWER);
}

void ScreenWinResult::GetSuperpowerNoAds() {
    if (superpowerDecided_) return;
    // Set before the shrink starts, since the screen stays up until that tween ends.
    superpowerDecided_ = true;
    engine::Button* button = _getSuperpowerButtonNoAds.get();
    // A free entry was granted when the screen opened; one that a boost filled is granted here.
    const auto& owned = Inventory::Instance()->superpowers.Value();
    if (nextUnlockedSuperpower != SuperpowerID::NONE &&
        std::find(owned.begin(), owned.end(), nextUnlockedSuperpower) == owned.end()) {
        UnlockSuperpower();
        SelectUnlockedSuperpower();
    }
    if (!button) {
        OnContinue();
        return;
    }
    engine::Tweens::Kill(button->transform(), true);
    button->SetInteractable(false);
    const engine::Ref<ScreenWinResult> self(this);
    engine::TransformTweens::Scale(button->transform(), 0, appearTime).SetUpdate(true).OnComplete([self] {
        ScreenWinResult* screen = self.get();
        if (!screen) return;
        if (engine::Button* gone = screen->_getSuperpowerButtonNoAds.get())
            gone->gameObject()->SetActive(false);
        screen->OnContinue();
    });
}

// Refuses the superpower. The list still moves on to the next entry, and the bar starts again from
// this level without a boost; the refused one isn't added to the owned ones, so ComputeBar may
// offer it later.
void ScreenWinResult::LoseSuperpower() {
    if (superpowerDecided_) return;
    superpowerDecided_ = true;
    Analytics().LogToBoth(
        "Reward_content_super_power",
        {{"content_name", engine::EnumToString(nextUnlockedSuperpower)}, {"result", "ignored"}});
    Inventory& inventory = *Inventory::Instance();
    if (!inventory.AllSuperpowersGet()) {
        if (inventory.superpowersShown.Value() < static_cast<int>(superpowerProgression.size()))
            inventory.superpowersShown.SetValue(inventory.superpowersShown.Value() + 1);
        inventory.LevelLastSuperpowerOpened.SetValue(CurrentLevel());
        inventory.currentBoost.SetValue(0);
    }
    OnContinue();
    LogGARewardEvent(false);
}

// Logs the unlock, adds the superpower to the inventory and starts the next bar. It uses
// nextUnlockedSuperpower as it stands, so callers rule out NONE first or come from a panel that
// opens only with an offer.
void ScreenWinResult::UnlockSuperpower() {
    const std::string name = engine::EnumToString(nextUnlockedSuperpower);
    Analytics().LogToBoth("Reward_content_super_power", {{"content_name", name}, {"result", "pick_up"}});
    LogGARewardEvent(true);
    LogGAUnlockedEvent();
    Analytics().LogUnlockedContent("super_power", name);
    Inventory& inventory = *Inventory::Instance();
    inventory.SuperpowerAdd(nextUnlockedSuperpower);
    // With the last one owned, the counters have no further use here: Fill skips ComputeBar from
    // then on.
    if (inventory.AllSuperpowersGet()) return;
    // The counter stops at the list's size; ComputeBar takes that value as the sign to switch to
    // the repeating cycle.
    if (inventory.superpowersShown.Value() < static_cast<int>(superpowerProgression.size()))
        inventory.superpowersShown.SetValue(inventory.superpowersShown.Value() + 1);
    inventory.LevelLastSuperpowerOpened.SetValue(CurrentLevel());
    inventory.currentBoost.SetValue(0);
}

// A superpower the game has no ability for yet would launch nothing: selecting it would take the
// player's working super punch away. It is owned all the same.
void ScreenWinResult::SelectUnlockedSuperpower() {
    Inventory& inventory = *Inventory::Instance();
    engine::DataAsset* so = nullptr;
    try {
        // A lookup that throws leaves so null, and the cast of a null pointer is null too. An
        // unknown item, an empty asset and an asset of another type therefore all keep the current
        // selection.
        if (auto* table = DB::Instance()->superpowers()) so = table->GetItem(nextUnlockedSuperpower).so.get();
    } catch (const engine::Exception&) {
    }
    if (!dynamic_cast<Orvik::RuntimeFlow::Ability*>(so)) {
        engine::Log::Info(engine::Format("ScreenWinResult: {0} has no ability yet; {1} stays selected",
                                         nextUnlockedSuperpower, inventory.selectedSuperpower.Value()));
        return;
    }
    inventory.selectedSuperpower.SetValue(nextUnlockedSuperpower);
}

void ScreenWinResult::LogGARewardEvent(bool picked) {
    Analytics().LogGADesignEvent(engine::Format("Reward:Content:SuperPower:{0}:{1}", nextUnlockedSuperpower,
                                                picked ? "PickUp" : "Ignored"));
}

void ScreenWinResult::LogGAUnlockedEvent() {
    Analytics().LogGADesignEvent(engine::Format("Unlocked:Content:SuperPower:{0}", nextUnlockedSuperpower));
}

}  // namespace Orvik::UI
