/*
 * Shows the outcome of a level and pays its coin reward. InitializeScreen hides the parts through
 * Setup; Show takes the figures from Runtime and the progression table, credits the coins and
 * slows the game to a stop. A click after the appearance has finished goes to BreakSequence, which
 * puts the final picture up in one step. Hide closes the popup and resets the time manager. The
 * list named everything, filled in Setup, is what both hiding and tween clean-up walk over.
 */
#include "game/ui/results/popup_result.h"

#include <utility>

#include "engine/assets/field_context.h"
#include "engine/audio/audio_manager.h"
#include "engine/core/format.h"
#include "engine/core/game_object.h"
#include "engine/tween/tweens.h"
#include "game/core/runtime.h"
#include "game/core/utility/time_manager.h"
#include "game/data/db.h"
#include "game/data/level_script.h"
#include "game/data/table_progression.h"
#include "game/save/inventory.h"
#include "game/save/saturated_sum.h"

namespace Orvik::UI {

namespace {

// Null in, null out: an unassigned reference becomes an empty entry in everything, which the loops
// over that list skip.
engine::Transform* TransformOf(const engine::Component* c) {
    return c ? c->transform() : nullptr;
}

// Scale is set as well as activity, because a part caught in the middle of an animation could
// otherwise stay small.
void Reveal(engine::Transform* part) {
    if (!part) return;
    part->gameObject()->SetActive(true);
    part->SetLocalScale(engine::Vector3(1, 1, 1));
}

// The banner's first text child.
engine::Text* FirstText(engine::Transform* root) {
    if (!root) return nullptr;
    // Looks at direct children only; a text nested deeper or on the root itself is not found.
    for (size_t i = 0; i < root->childCount(); ++i)
        if (auto* text = root->GetChild(i)->GetComponent<engine::Text>()) return text;
    return nullptr;
}

}  // namespace

void PopupResult::Reflect(engine::Fields& f) {
    Popup<GameResult>::Reflect(f);
    f("looseRoot", looseRoot);
    f("winRoot", winRoot);
    f("coinRoot", coinRoot);
    f("coinCounter", coinCounter);
    f("coinAccent", coinAccent);
    f("looserRoot", looserRoot);
    f("fakeLoot", fakeLoot);
    f("continueButton", continueButton);
    f.Method("BreakSequence", &PopupResult::BreakSequence);
    // The path is captured now, so that the error names this popup and not the place the reader
    // has reached when the deferred check runs. Two loot parts fail, three pass.
    if (engine::ReadContext* ctx = f.reading())
        ctx->Defer([this, ctx, at = ctx->Path()] {
            if (fakeLoot.size() < 3)
                ctx->FailAt(at, engine::Format(
                                    "PopupResult on \"{0}\": fakeLoot holds {1} parts, at least 3 are needed",
                                    gameObject() ? gameObject()->name() : std::string("?"), fakeLoot.size()));
        });
}

void PopupResult::InitializeScreen() {
    screenType = ScreenType::POPUP_RESULT;
    Setup();
    // Continue leads nowhere: the game's level end never opens this popup.
    if (engine::Button* button = continueButton.get()) button->onClick.AddListener([] {});
}

void PopupResult::Setup() {
    everything = {looseRoot,
                  TransformOf(winRoot.get()),
                  coinRoot,
                  TransformOf(coinCounter.get()),
                  TransformOf(coinAccent.get()),
                  looserRoot,
                  TransformOf(continueButton.get())};
    // The second bound protects a list shorter than three. With three parts everything holds ten
    // entries, seven fixed and three loot.
    for (size_t i = 0; i < 3 && i < fakeLoot.size(); ++i) everything.push_back(fakeLoot[i]);
    for (const auto& part : everything)
        if (engine::Transform* t = part.get()) t->gameObject()->SetActive(false);
    alreadyShowedMoneyAccent = false;
    clicked = false;
}

void PopupResult::Show(Action onComplete) {
    const engine::Ref<PopupResult> self(this);
    Screen::Show([self, onComplete = std::move(onComplete)] {
        if (onComplete) onComplete();
        // Set after the caller's callback, and through a Ref, so a popup that is gone by then is
        // not touched. Until it is set, OnPointerClick ignores clicks.
        if (PopupResult* popup = self.get()) popup->showCompleted = true;
    });
    Runtime* runtime = Runtime::Instance();
    // Without a Runtime the result counts as lost, at wave 0 and with the reward of level 0.
    completedLocation = runtime && runtime->completedLocation;
    engine::AudioManager::ChangePlaylistByName(completedLocation ? "game-win" : "game-loose");
    const auto* location = runtime ? runtime->locationData : nullptr;
    locationName = (location ? location->Title() : std::string("unknown")) + " COMPLETE";
    wavesBeat = runtime ? runtime->CurrentWave : 0;
    coinsEarned = Orvik::Data::DB::Instance()
                      ->progression()
                      ->GetLevel(runtime ? runtime->CurrentLevel : 0)
                      .endLevelReward;
    // A level without a reward stores -1: that pays nothing rather than taking a coin away.
    if (coinsEarned > 0) {
        Inventory* save = Inventory::Instance();
        // The payment belongs to Show, not to the reveal: BreakSequence may run repeatedly without
        // paying again, but every call of Show pays.
        save->Coins.SetValue(SaturatedSum(save->Coins.Value(), coinsEarned));
    }
    alreadyShowedMoneyAccent = false;
    clicked = false;
    // SetUpdate(true) keeps this tween on real time; on game time it would slow itself down as the
    // scale nears 0.
    TimeManager::Instance()
        ->TweenTimeScale(this, 0, appearSeconds)
        .SetEase(appearEase)
        .SetUpdate(true)
        .SetTarget(this);
}

void PopupResult::OnPointerClick(engine::PointerEventData&) {
    if (!showCompleted || clicked) return;
    clicked = true;
    BreakSequence();
}

void PopupResult::BreakSequence() {
    StopAllRoutines();
    // Running tweens are finished and removed before anything is revealed, or they would go on
    // changing the scales and alpha set below.
    for (const auto& part : everything)
        if (engine::Transform* t = part.get()) engine::Tweens::Kill(t, true);

    if (completedLocation) {
        if (engine::CanvasGroup* win = winRoot.get()) {
            win->gameObject()->SetActive(true);
            win->SetAlpha(1);
            if (engine::Text* text = FirstText(win->transform())) text->SetText(locationName);
        }
    } else if (engine::Transform* loose = looseRoot.get()) {
        Reveal(loose);
        if (engine::Text* text = FirstText(loose)) text->SetText(engine::Format("WAVE {0}", wavesBeat));
    }

    // Depends on the coins alone, not on the outcome: a won level with a reward of 0 or -1 shows
    // looserRoot too.
    if (coinsEarned <= 0) {
        Reveal(looserRoot.get());
    } else {
        if (engine::Transform* loser = looserRoot.get()) loser->gameObject()->SetActive(false);
        Reveal(coinRoot.get());
        if (engine::Text* counter = coinCounter.get()) {
            counter->gameObject()->SetActive(true);
            counter->SetText(engine::Format("{0}", coinsEarned));
        }
        if (!alreadyShowedMoneyAccent)
            if (engine::ParticleSystem* accent = coinAccent.get()) {
                accent->gameObject()->SetActive(true);
                accent->Play();
            }
    }

    for (const auto& loot : fakeLoot) Reveal(loot.get());

    if (engine::Button* button = continueButton.get()) {
        Reveal(button->transform());
        button->SetInteractable(true);
    }
}

// Stops whatever is running, then hides all parts again and clears clicked, so the next click is
// accepted. No coins are paid, as Show is not involved.
void PopupResult::ReplaySequence() {
    BreakSequence();
    Setup();
}

void PopupResult::Hide(Action onComplete) {
    // Cleared first, so clicks during the closing animation do nothing.
    showCompleted = false;
    Screen::Hide(std::move(onComplete));
    TimeManager::Instance()->Reset();
}

}  // namespace Orvik::UI
