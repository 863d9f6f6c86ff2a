/*
 * Plays the quest lines for the player's next level as a queue of speech bubbles. InitAutoSequence
 * fills showOrder with the quests that fit the saved level and the current composition, and
 * ShiftQueue takes the front one, shows it and, for in-game lines and rewards, sets up what leads
 * to the next. ShowBubble and HidePreviousBubble run the scale tweens, whose completions carry the
 * chain forward, so killing a tween also stops the chain there. With quests off, the show and hide
 * calls go to the plain Screen behaviour.
 */
#include "game/ui/screen_quests.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/prefs/prefs.h"
#include "engine/tween/transform_tweens.h"
#include "game/core/runtime.h"
#include "game/core/utility/waiters.h"
#include "game/data/db.h"
#include "game/data/shared_game_data.h"
#include "game/data/table_quests.h"
#include "game/save/inventory.h"
#include "game/ui/results/widget_game_over_ui.h"
#include "game/ui/translated_text.h"
#include "game/ui/ui_manager.h"
#include "game/ui/widgets/play_widget.h"

namespace Orvik::UI {

namespace {

// Limits the icons asked for, not the amount: a reward of 80 gems asks for 50 icons and still
// passes 80 as its amount.
constexpr int kMaxRewardIcons = 50;

using Placement = Orvik::Data::QuestData::Placement;

// Ties each composition to the placements it may show. A REWARD quest drops out once its rewardID
// is among those taken, while the other placements are not checked against that list. CUSTOM
// quests match no composition.
bool Fits(const Orvik::Data::QuestData& quest, Composition composition,
          const std::vector<std::string>& taken) {
    switch (composition) {
        case Composition::GAME_HUD_MAIN:
            return quest.placement == Placement::INGAME;
        case Composition::GAME_ONLY_MONEY_COUNTER:
            return quest.placement == Placement::LEVEL_COMPLETE;
        case Composition::META_MAIN:
            return quest.placement == Placement::QUEST_BEGINS ||
                   (quest.placement == Placement::REWARD &&
                    std::find(taken.begin(), taken.end(), quest.rewardID) == taken.end());
        default:
            return false;
    }
}

}  // namespace

void ScreenQuests::Reflect(engine::Fields& f) {
    Screen::Reflect(f);
    f("defaultFace", defaultFace);
    f("root", root);
    f("face", face);
    f("ingamePlacement", ingamePlacement);
    f("rewardRoot", rewardRoot);
    f("rewardText", rewardText);
    f("bubbles", bubbles);
    f("bubbleTexts", bubbleTexts);
    f("bubbleTexture", bubbleTexture);
    f("bubbleShowTime", bubbleShowTime);
    f("bubbleShowEase", bubbleShowEase);
    f("bubbleHideTime", bubbleHideTime);
    f("bubbleHideEase", bubbleHideEase);
    f("coinsRoot", coinsRoot);
    f("tokensRoot", tokensRoot);
    f.Method("TestRewards", &ScreenQuests::TestRewards);
}

bool ScreenQuests::QuestsOn() {
    return Orvik::Data::DB::Instance()->Group != 0;
}

void ScreenQuests::InitializeScreen() {
    screenType = ScreenType::QUESTS;
    const Orvik::Data::TableQuests* table = Orvik::Data::DB::Instance()->quests();
    // Without a quest table there is nothing to check, and InitAutoSequence will find no quests
    // either.
    if (!table) return;
    for (const QuestData& quest : table->Items()) {
        // The automatic queue does not pick CUSTOM quests, so they need no bubble here.
        if (quest.placement == Placement::CUSTOM) continue;
        // Finds the first missing part of the quest's bubble. Each count comes before its at,
        // which would throw on an unknown key. This only logs early; SetupBubble tests the same
        // parts again when the line is due.
        const char* missing = !bubbles.count(quest.bubble) || !bubbles.at(quest.bubble)           ? "image"
                              : !bubbleTexts.count(quest.bubble) || !bubbleTexts.at(quest.bubble) ? "text"
                              : !bubbleTexture.count(quest.bubble)                                ? "sprite"
                                                                                                  : nullptr;
        if (missing)
            engine::Log::Error(
                engine::Format("ScreenQuests: quest {0} speaks in bubble {1}, which has no {2} here",
                               quest.itemId, quest.bubble, missing));
    }
}

void ScreenQuests::SetRootActive(bool active) {
    if (engine::GameObject* display = root.get()) display->SetActive(active);
}

void ScreenQuests::HideBubbles() {
    // What the old queue still had under way must not move the new one on.
    tweener.Kill();
    tweener = {};
    hideTweener.Kill();
    hideTweener = {};
    if (waiter) waiter->Kill();
    waiter.reset();
    // Switched off at once, without the shrink tween, so that no old bubble is left active for
    // HidePreviousBubble to find.
    for (auto& [shape, image] : bubbles)
        if (image) image->gameObject()->SetActive(false);
    if (engine::Image* image = face.get()) image->SetSprite(defaultFace);
}

void ScreenQuests::Show(Action onComplete) {
    if (!QuestsOn()) {
        SetRootActive(false);
        Screen::Show(std::move(onComplete));
        return;
    }
    if (lockForFTUE) {
        // Nothing will be shown, but the UI manager counts the callbacks to end a switch, so this
        // one is still called.
        if (onComplete) onComplete();
        return;
    }
    if (engine::Canvas* own = Canvas()) own->SetSortingOrder(0);
    // Clears what an earlier queue left, so that old bubbles are not visible during the fade-in.
    HideBubbles();
    const engine::Ref<ScreenQuests> self(this);
    // The new queue starts only once the screen has fully appeared, and after the caller's
    // callback, so it is built for the composition current at that moment.
    Screen::Show([self, onComplete = std::move(onComplete)] {
        if (onComplete) onComplete();
        if (ScreenQuests* quests = self.get()) quests->InitAutoSequence();
    });
}

void ScreenQuests::ShowInstant() {
    if (!QuestsOn()) {
        SetRootActive(false);
        Screen::ShowInstant();
        return;
    }
    if (lockForFTUE) return;
    // There is no animation to wait for here, so the queue is built straight away.
    InitAutoSequence();
    Screen::ShowInstant();
}

// The screen stays visible across the switch, but the new composition can call for other quests,
// so the queue is built again.
void ScreenQuests::ShowRe() {
    if (!QuestsOn()) return;
    HidePreviousBubble({});
    InitAutoSequence();
}

void ScreenQuests::Hide(Action onComplete) {
    if (!QuestsOn() || hideProcess) {
        // A hide under way: the callback comes when it ends, as for any screen.
        Screen::Hide(std::move(onComplete));
        return;
    }
    // Stops a bubble that is still growing, whose completion would otherwise carry the queue on
    // during the hide.
    tweener.Kill();
    tweener = {};
    const engine::Ref<ScreenQuests> self(this);
    // The bubble shrinks alongside the screen's own hide, and root goes off when the bubble is
    // gone. With no active bubble the callback runs at once.
    HidePreviousBubble([self] {
        if (self) self->SetRootActive(false);
    });
    Screen::Hide(std::move(onComplete));
}

void ScreenQuests::HideInstant() {
    if (QuestsOn()) {
        // A running hide is left to finish, so that the callbacks waiting for it are still called
        // by its end.
        if (hideProcess) return;
        tweener.Kill();
        tweener = {};
    }
    Screen::HideInstant();
}

void ScreenQuests::ShowSpecific(QuestData::ItemID) {
    if (QuestsOn()) return;
    SetRootActive(false);
    Screen::Show();
}

void ScreenQuests::InitAutoSequence() {
    UIManager* ui = UIManager::Instance();
    // Without a UI manager the composition is NONE, which Fits no quest, so the queue stays empty.
    const Composition composition = ui ? ui->CurrentComposition() : Composition::NONE;
    HideBubbles();
    Inventory* save = Inventory::Instance();
    // The table's quests are matched with the level after the saved one: a saved level of 4
    // selects quests with level 5.
    const int next = save->completion.Value().level + 1;
    const std::vector<std::string>& taken = save->questRewards.Value();
    // Built anew on each call, in the table's order, which is the order the lines are spoken in.
    showOrder.clear();
    if (const Orvik::Data::TableQuests* table = Orvik::Data::DB::Instance()->quests())
        for (const QuestData& quest : table->Items())
            if (quest.level == next && Fits(quest, composition, taken)) showOrder.push_back(quest);
    engine::Log::Info(engine::Format("quests: current level: {0} on composition {1}; will show: {2}", next,
                                     composition, showOrder.size()));
    // An empty queue is a normal case here and just turns the display off, whereas ShiftQueue
    // would log it as an error.
    if (showOrder.empty()) {
        SetRootActive(false);
        return;
    }
    SetRootActive(true);
    ShiftQueue();
}

void ScreenQuests::ShiftQueue() {
    if (showOrder.empty()) {
        engine::Log::Error("SHIFTQUEUE: CURRENT IS NULL. SHOWORDER IS ZERO");
        return;
    }
    // A copy, because the erase below destroys the element in the queue.
    const QuestData quest = showOrder.front();
    showOrder.erase(showOrder.begin());
    if (engine::Image* image = face.get()) image->SetSprite(quest.Icon);

    if (quest.placement == Placement::QUEST_BEGINS || quest.placement == Placement::LEVEL_COMPLETE)
        ShowBubble(quest);

    // A missing label is logged but does not stop the quest. A coin reward of 25 reads "+25"; gems
    // are not written here.
    if (!rewardRoot || !rewardText) {
        engine::Log::Error("SHIFTQUEUE: REWARD ISSUES");
    } else if (quest.hasCoinReward()) {
        rewardRoot->SetActive(true);
        rewardText->SetText(engine::Format("+{0}", quest.coinReward));
    } else {
        rewardRoot->SetActive(false);
    }

    const engine::Ref<ScreenQuests> self(this);
    if (quest.placement == Placement::INGAME) {
        if (root && ingamePlacement) root->transform()->SetPosition(ingamePlacement->transform()->position());
        // The last in-game line gets no follow-up, so it stays up until something else hides it.
        if (showOrder.empty()) {
            ShowBubble(quest);
            return;
        }
        // One link of the chain: the bubble grows, stands for timeBetweenIngameBubbles, shrinks,
        // and only then is the next quest taken. With lines A and B, A goes through all four steps
        // and B stays on screen.
        ShowBubble(quest, [self] {
            ScreenQuests* quests = self.get();
            if (!quests) return;
            const float gap = Orvik::Data::DB::Instance()->quests()->timeBetweenIngameBubbles;
            // Kept in waiter so that HideBubbles can cancel the pause when a new queue is built.
            quests->waiter = Waiters::Wait(*quests, gap, [self] {
                if (self)
                    self->HidePreviousBubble([self] {
                        if (self) self->ShiftQueue();
                    });
            });
        });
        return;
    }

    if (quest.placement == Placement::REWARD) {
        // Without the play widget there is no way to collect, so the quest stops here with its
        // reward still untaken.
        auto* play = UIManager::Instance()->GetScreen<PlayWidget>();
        if (!play) {
            engine::Log::Error("SHIFTQUEUE: PLAYWIDGETSCREEN IS NULL.");
            return;
        }
        // The reward is collected only when the widget calls back. The lambda holds its own copy
        // of the quest, since the local one ends with this method.
        play->SwitchToQuestReward([self, quest] {
            if (self) self->CollectReward(quest);
        });
        ShowBubble(quest);
    }
}

void ScreenQuests::CollectReward(const QuestData& quest) {
    // Everything the payment needs is checked before the reward is marked taken: a reward saved
    // as taken and then never paid would be lost for good.
    auto* widget = UIManager::Instance()->GetScreen<WidgetGameOverUI>();
    Runtime* runtime = Runtime::Instance();
    if (!widget) engine::Log::Error("SHIFTQUEUE: GAMEOVERUSWIDGET IS NULL.");
    if (!runtime) engine::Log::Error("SHIFTQUEUE: RUNTIME INSTANCE IS NULL.");
    if (!widget || !runtime) return;

    const float distance = Orvik::Data::DB::Instance()->sharedGameData()->questDistToCamera;
    {
        // The id and what is in flight commit together: a kill leaves the reward either untaken or
        // taken with its coins on their way.
        engine::PrefsBatch batch;
        Inventory* save = Inventory::Instance();
        // From here on Fits leaves this quest out, so the reward is not offered again when the
        // queue is rebuilt.
        save->questRewards.Value().push_back(quest.rewardID);
        save->questRewards.Save();
        if (quest.hasCoinReward())
            widget->PlayGetCoinsAnimation(runtime->transform(), coinsRoot.get(), kMaxRewardIcons,
                                          quest.coinReward, distance);
        // Coins ask for the full icon limit whatever the amount, while gems ask for one icon each
        // up to the limit.
        if (quest.hasGemReward())
            widget->PlayGetTokensAnimation(runtime->transform(), tokensRoot.get(),
                                           std::min(quest.gemReward, kMaxRewardIcons), quest.gemReward,
                                           distance);
    }

    const engine::Ref<ScreenQuests> self(this);
    if (showOrder.empty()) {
        if (engine::Image* image = face.get()) image->SetSprite(defaultFace);
        HidePreviousBubble({});
    } else {
        // The next quest waits until the bubble has shrunk. It may use the same bubble, and the
        // end of the shrink would then switch off the line just shown.
        HidePreviousBubble([self] {
            if (self) self->ShiftQueue();
        });
    }
}

// Flies fixed sample rewards, 50 coins and 10 tokens, through the same widget calls as
// CollectReward, without marking a quest reward as taken.
void ScreenQuests::TestRewards() {
    auto* widget = UIManager::Instance()->GetScreen<WidgetGameOverUI>();
    Runtime* runtime = Runtime::Instance();
    if (!widget || !runtime) {
        engine::Log::Warning("ScreenQuests: no game-over widget or game state to fly the test rewards with");
        return;
    }
    const float distance = Orvik::Data::DB::Instance()->sharedGameData()->questDistToCamera;
    engine::PrefsBatch batch;
    widget->PlayGetCoinsAnimation(runtime->transform(), coinsRoot.get(), kMaxRewardIcons, 50, distance);
    widget->PlayGetTokensAnimation(runtime->transform(), tokensRoot.get(), 10, 10, distance);
}

bool ScreenQuests::SetupBubble(const QuestData& quest) {
    auto image = bubbles.find(quest.bubble);
    auto text = bubbleTexts.find(quest.bubble);
    auto sprite = bubbleTexture.find(quest.bubble);
    if (image == bubbles.end() || !image->second || text == bubbleTexts.end() || !text->second ||
        sprite == bubbleTexture.end()) {
        engine::Log::Error(engine::Format("ScreenQuests: no bubble {0} for quest {1}; it shows no text",
                                          quest.bubble, quest.itemId));
        return false;
    }
    engine::Image* bubble = image->second.get();
    bubble->gameObject()->SetActive(true);
    // ShowBubble scales up from here to 1. Starting at 0 keeps the bubble unseen while its sprite
    // and text are put in place.
    bubble->transform()->SetLocalScale(engine::Vector3(0, 0, 0));
    bubble->SetSprite(sprite->second);
    text->second->SetText(TranslatedLines(quest.Description));
    return true;
}

void ScreenQuests::ShowBubble(const QuestData& quest, Action onComplete) {
    if (!SetupBubble(quest)) {
        // The chain goes on without this line.
        if (onComplete) onComplete();
        return;
    }
    // SetupBubble has just found this key with an image behind it, so at cannot throw here.
    engine::Transform* bubble = bubbles.at(quest.bubble)->transform();
    // A growth still under way is dropped together with its completion, so two chains cannot
    // advance at once.
    tweener.Kill();
    tweener = engine::TransformTweens::Scale(bubble, engine::Vector3(1, 1, 1), bubbleShowTime)
                  .SetEase(bubbleShowEase)
                  .SetUpdate(true)
                  .OnComplete([onComplete = std::move(onComplete)] {
                      if (onComplete) onComplete();
                  });
}

void ScreenQuests::HidePreviousBubble(Action onComplete) {
    // This local hides the inherited flag of the same name inside the method. The search stops at
    // the first active image, which relies on at most one bubble being up at a time.
    engine::Image* shown = nullptr;
    for (auto& [shape, image] : bubbles)
        if (image && image->gameObject()->activeSelf()) {
            shown = image.get();
            break;
        }
    if (!shown) {
        // With nothing to hide the callback still runs, at once, so a chain waiting on it goes on.
        if (onComplete) onComplete();
        return;
    }
    // Replacing a running shrink also drops the callback that was attached to it.
    hideTweener.Kill();
    hideTweener =
        engine::TransformTweens::Scale(shown->transform(), engine::Vector3(0, 0, 0), bubbleHideTime)
            .SetEase(bubbleHideEase)
            .SetUpdate(true)
            .OnComplete([bubble = engine::Ref<engine::Image>(shown), onComplete = std::move(onComplete)] {
                if (bubble) bubble->gameObject()->SetActive(false);
                if (onComplete) onComplete();
            });
}

}  // namespace Orvik::UI
