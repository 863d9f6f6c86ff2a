/*
 * Moves the game between compositions of screens, tracks the open popups and runs the effects
 * around them. Setup initialises and hides the screens, then resolves each composition's types to
 * screens; after that, switches go through GoToComposition. A switch from NONE is instant, a
 * switch to NONE just hides what is shown, and between two others SwitchAnimated waits for the
 * hides and ShowStep for the shows. The transiting flag covers that whole animated stretch and
 * sends later requests to the queue, which ServeQueue drains. Popups live in two parallel lists,
 * types and screens, that must change together.
 */
#include "game/ui/ui_manager.h"

#include <algorithm>
#include <utility>

#include "engine/core/application.h"
#include "engine/core/enum_names.h"
#include "engine/core/format.h"
#include "engine/core/game_object.h"
#include "engine/core/guard.h"
#include "engine/core/log.h"
#include "engine/core/statics.h"
#include "engine/input/input.h"
#include "engine/tween/tweens.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/ui_tweens.h"
#include "game/core/utility/waiters.h"
#include "game/data/db.h"
#include "game/data/table_enemies.h"
#include "game/data/table_superpowers.h"
#include "game/flow/ftue_utility.h"
#include "game/meta/main_nav_bar.h"
#include "game/meta/selection/screen_abilities.h"
#include "game/meta/selection/screen_superpowers.h"
#include "game/save/inventory.h"
#include "game/services/analytics_aggregator.h"
#include "game/tools/debug_options.h"
#include "game/ui/coins_counter.h"
#include "platform/debug/debug_console.h"
#include "platform/store_review/store_review.h"

namespace Orvik::UI {
namespace {

// The list is static and so outlives a single manager; this hands the engine a callback that
// empties it, apart from the clear in Setup.
engine::StaticReset resetButtons{[] { UIManager::mainMenuButtons.clear(); }};

// A linear search with ==, used for screen types, item ids and screen refs alike; an empty list
// gives false.
template <class T>
bool Contains(const std::vector<T>& list, const T& value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

}  // namespace

std::vector<engine::Ref<engine::Button>> UIManager::mainMenuButtons;

// The strings are the keys under which the visitor sees the fields, so a renamed member can keep
// its key. State built while running, such as compositionsRuntime, the popup lists and the queue,
// is not listed here.
void UIManager::Reflect(engine::Fields& f) {
    f("guiCamera", guiCamera);
    f("screens", screens);
    f("compositions", compositions);
    f("ftueFade", ftueFade);
    f("fadeBack", fadeBack);
    f("inputAllowed", inputAllowed);
    f("canvasTransform", canvasTransform);
    f("transitionImage", transitionImage);
    f("counterHideDelay", counterHideDelay);
    f("hpOverlay", hpOverlay);
    f("notifications", notifications);
    f("comboCounter", comboCounter);
    f("announcerLocation", announcerLocation);
    f("bossAnnouncer", bossAnnouncer);
    f("counterOffset", counterOffset);
    f("replaceImages", replaceImages);
    f("replaceSprite", replaceSprite);
    f("announcer", announcer);
    f("announcerMoreDamage", announcerMoreDamage);
    f("lowHpIndicator", lowHpIndicator);
}

void UIManager::Setup() {
    SetMultipleTouchEnabled(true);
    if (::LowHPIndicator* indicator = lowHpIndicator.get()) indicator->SetShouldUpdate(true);
    // Before any screen is initialised: the menu buttons register themselves from there.
    mainMenuButtons.clear();
    // This position becomes slot zero of the counter stack in OnCounterShown. Without the coins
    // counter or its counterT the stack starts from (0, 0, 0).
    if (auto* coins = GetScreen<CoinsCounter>(); coins && coins->counterT) {
        const engine::Vector2 at = coins->counterT->anchoredPosition();
        firstCounterPos = {at.x, at.y, 0};
    }
    for (const auto& ref : screens)
        if (Screen* screen = ref.get())
            engine::Guard(screen->TypeName(), [screen] {
                screen->InitializeScreen();
                // Leaves the screen hidden, so what the player sees first depends on the first
                // composition requested.
                screen->HideInstant();
            });
    // After the initialisation, which settles the screens' types.
    compositionsRuntime.clear();
    // With types {A, B} and screens of types B, C, A, A the list becomes B, A, A. Indexing the map
    // creates an entry even when no screen matches, so an empty list differs from a missing
    // composition in later lookups.
    for (const auto& [composition, types] : compositions) {
        auto& list = compositionsRuntime[composition];
        for (const auto& ref : screens)
            if (Screen* screen = ref.get(); screen && Contains(types, screen->GetScreenType()))
                list.push_back(ref);
    }
    // A popup's type and its screen share an index, so the two lists are emptied as a pair.
    currentPopups.clear();
    popupsObjects.clear();
    if (engine::Image* fade = ftueFade.get()) {
        fade->gameObject()->SetActive(false);
        // Drawn on top of its siblings.
        fade->transform()->SetAsLastSibling();
    }
    if (Inventory::Instance()->ftueState.Value() == Inventory::FTUEState::FIRST_SESSION) HideFade();
    StoreReviewOnce();
    // The popup options ask each popup for its type, so this too needs the initialised screens.
    AddDebugOptions();
}

// The whole stack is placed afresh on each call, so the gap closes when a counter leaves. A
// counter shown twice is listed twice and needs two hides to leave.
void UIManager::OnCounterShown(Counter* counter, bool shown) {
    if (shown) {
        shownCounters.emplace_back(counter);
    } else if (auto it = std::find_if(shownCounters.begin(), shownCounters.end(),
                                      [counter](const engine::Ref<Counter>& c) { return c == counter; });
               it != shownCounters.end()) {
        shownCounters.erase(it);
    }
    // Dead refs must go before the sort, because its comparison dereferences both sides.
    std::erase_if(shownCounters, [](const engine::Ref<Counter>& c) { return !c; });
    std::stable_sort(
        shownCounters.begin(), shownCounters.end(),
        [](const engine::Ref<Counter>& a, const engine::Ref<Counter>& b) { return a->order < b->order; });
    for (size_t i = 0; i < shownCounters.size(); ++i)
        if (engine::RectTransform* rect = shownCounters[i]->counterT.get()) {
            // With a first position of (100, -50) and an offset of (0, -80), the third counter (i
            // = 2) stands at (100, -210). A counter without counterT is not moved but still uses
            // up its slot.
            const engine::Vector3 at = firstCounterPos + counterOffset * static_cast<float>(i);
            rect->SetAnchoredPosition({at.x, at.y});
        }
}

// The console knows its options by id, so the ones this manager added are taken out through the
// ids it kept.
void UIManager::OnDestroy() {
    for (int id : debugOptions_) platform::DebugConsole::Remove(id);
    debugOptions_.clear();
}

// The early returns leave rateUsShown unset, so being offline or at another level only puts the
// request off to a later Setup.
void UIManager::StoreReviewOnce() {
    Inventory* inventory = Inventory::Instance();
    if (inventory->rateUsShown.Value()) return;
    if (engine::Application::internetReachability == engine::NetworkReachability::NotReachable) return;
    const auto* shared = Orvik::Data::DB::Instance()->sharedGameData();
    const int completed = inventory->completion.Value().level;
    // With levelShowRate 5 and reserveLevelShowRate 10, level 5 asks, levels 6 to 9 do not, and
    // level 10 or above asks. The second threshold reaches players who passed the first without
    // being asked.
    if (completed != shared->levelShowRate && completed < shared->reserveLevelShowRate) return;
    platform::StoreReview::RequestReview();
    // Set as soon as the request is made; no answer is waited for or read.
    inventory->rateUsShown.SetValue(true);
    Orvik::Analytics::AnalyticsAggregator::Instance()->LogToAmp("Rate_us_appear");
}

// Each option's id is kept in debugOptions_, which OnDestroy needs to remove it again.
void UIManager::AddDebugOptions() {
    if (!DebugOptions::CheatsAllowed()) return;
    AddTestOptions();
    // The callbacks run when a button is pressed, which may be after this manager has gone, so
    // they hold a Ref and test it instead of capturing this.
    engine::Ref<UIManager> self(this);
    for (const auto& entry : engine::EnumValues<Composition>())
        debugOptions_.push_back(platform::DebugConsole::AddButton(
            "UI", "UI composition " + std::string(entry.name), [self, composition = entry.value] {
                if (UIManager* manager = self.get()) manager->GoToComposition(composition);
            }));
    std::vector<ScreenType> added;
    for (const auto& ref : screens) {
        auto* popup = dynamic_cast<PopupBase*>(ref.get());
        // Popups are opened and closed by type, so one button per type is enough; the first screen
        // of a type gets it.
        if (!popup || Contains(added, popup->GetScreenType())) continue;
        const ScreenType type = popup->GetScreenType();
        added.push_back(type);
        engine::Ref<PopupBase> target(popup);
        // Opens the popup with a result that closes it; a second press closes it as well.
        debugOptions_.push_back(platform::DebugConsole::AddButton(
            "UI", "UI popup " + engine::EnumToString(type), [self, target, type] {
                UIManager* manager = self.get();
                PopupBase* shown = target.get();
                if (!manager || !shown) return;
                if (manager->PopupPresent(type)) {
                    manager->HidePopup(type);
                    return;
                }
                // OpenPopup runs the outer callback before it returns, so the raw pointer is used
                // only during this call. The inner one runs when the popup answers, so it goes
                // back through the Ref.
                manager->OpenPopup(shown, [self, shown, type] {
                    shown->InjectAnyResult([self, type] {
                        if (UIManager* m = self.get()) m->HidePopup(type);
                    });
                });
            }));
    }
    // The older skins screen is in no composition: the console is its only way in. It comes over
    // an empty composition, with the menu buttons locked as a menu button would lock them.
    if (Screen* old = GetScreen(ScreenType::OLD_SCREEN_SKINS)) {
        engine::Ref<Screen> target(old);
        debugOptions_.push_back(
            platform::DebugConsole::AddButton("Legacy", "Old skins screen", [self, target] {
                UIManager* manager = self.get();
                Screen* screen = target.get();
                if (!manager || !screen || screen->Shown()) return;
                LockMainMenuButtons(nullptr);
                manager->GoToComposition(Composition::NONE);
                // Shown after the switch, because SwitchToNone hides each screen that is shown.
                screen->Show();
            }));
    }
}

void UIManager::AddTestOptions() {
    using Orvik::Data::AbilityData;
    using Orvik::Data::SuperpowerData;
    // Superpowers are given as superpowers: their ability ids get no ability option.
    std::vector<AbilityData::ItemID> superpowerIds;
    // Without a table the list stays empty, and the abilities are then offered unfiltered.
    if (const auto* table = Orvik::Data::DB::Instance()->superpowers()) superpowerIds = table->superpowers;
    for (const auto& entry : engine::EnumValues<AbilityData::ItemID>()) {
        if (entry.value == AbilityData::ItemID::NONE || Contains(superpowerIds, entry.value)) continue;
        debugOptions_.push_back(
            platform::DebugConsole::AddButton("Test", "Give ability " + std::string(entry.name),
                                              [id = entry.value] { DebugOptions::GiveAbility(id); }));
    }
    // Superpowers have an id enum of their own, so they need a second loop and their own give
    // call.
    for (const auto& entry : engine::EnumValues<SuperpowerData::ItemID>()) {
        if (entry.value == SuperpowerData::ItemID::NONE) continue;
        debugOptions_.push_back(
            platform::DebugConsole::AddButton("Test", "Give superpower " + std::string(entry.name),
                                              [id = entry.value] { DebugOptions::GiveSuperpower(id); }));
    }
}

// The single entry for switches: it queues the request, or picks the empty, instant or animated
// path. Asking for the current composition is not filtered out; its screens then count as staying
// and get ShowRe.
void UIManager::GoToComposition(Composition composition) {
    FTUEUtility::Instance()->HideToolTip();
    // Also when the request then waits in the queue.
    if (composition == Composition::META_MAIN || composition == Composition::META_ABILITIES ||
        composition == Composition::META_SUPERPOWERS)
        ShowFade();
    // Starting a second switch now would change currentComposition and compositionObjects under
    // the hides and shows still being counted.
    if (transiting) {
        queue.push_back(composition);
        return;
    }
    if (composition == Composition::NONE) {
        SwitchToNone();
        // This path and the instant one end within the call, so they serve the queue themselves;
        // the animated one leaves that to ShowStep.
        ServeQueue();
        return;
    }
    engine::Log::Info(
        engine::Format("will switch to composition: {0}->{1}", currentComposition, composition));
    if (currentComposition == Composition::NONE) {
        SwitchInstantly(composition);
        ServeQueue();
        return;
    }
    SwitchAnimated(composition);
}

// Takes one request, and the switch it starts serves the next when it ends. With NONE and
// META_MAIN waiting, NONE runs first, its own ServeQueue call takes META_MAIN, and that switch is
// instant because the current composition is NONE by then.
void UIManager::ServeQueue() {
    if (transiting || queue.empty()) return;
    const Composition next = queue.front();
    // Removed before the call, since GoToComposition can come back here and would otherwise find
    // the same request again.
    queue.erase(queue.begin());
    GoToComposition(next);
}

// Goes through the full screen list, not just the current composition, so it also reaches a screen
// shown on its own. It does not wait for the hides, which is why SwitchInstantly has to deal with
// screens still fading out.
void UIManager::SwitchToNone() {
    engine::Log::Info("switched to NONE composition!!");
    currentComposition = Composition::NONE;
    // The loop walks a copy, so code run by a hide cannot change the list under it.
    const auto all = screens;
    for (const auto& ref : all)
        if (Screen* screen = ref.get(); screen && screen->Shown()) screen->Hide();
}

// Without an entry for the composition only currentComposition changes. A listed screen that is
// already shown and not hiding is left alone.
void UIManager::SwitchInstantly(Composition composition) {
    currentComposition = composition;
    auto entry = compositionsRuntime.find(composition);
    if (entry == compositionsRuntime.end()) return;
    compositionObjects = entry->second;
    engine::Ref<UIManager> self(this);
    const auto listed = compositionObjects;
    for (const auto& ref : listed) {
        Screen* screen = ref.get();
        if (!screen) continue;
        if (!screen->Shown()) {
            screen->OnCompositionChanged();
            screen->ShowInstant();
        } else if (screen->Hiding()) {
            // Still fading out from a switch to NONE: it would end hidden although listed.
            screen->AfterHide([self, ref, composition] {
                UIManager* manager = self.get();
                Screen* hidden = ref.get();
                // Much can change before the fade ends, so the request is checked again: the
                // screen must still be hidden and listed, and the composition must still be the
                // one asked for. If another switch came in between, the screen stays hidden.
                if (!manager || !hidden || hidden->Shown() || manager->currentComposition != composition ||
                    !Contains(manager->compositionObjects, ref))
                    return;
                hidden->OnCompositionChanged();
                hidden->ShowInstant();
            });
        }
    }
}

// Sorts the screens being left into staying, hiding and already hidden, and starts ShowStep once
// the last hide has reported.
void UIManager::SwitchAnimated(Composition composition) {
    transiting = true;
    currentComposition = composition;
    // A composition without an entry keeps none of the screens being left.
    static const std::vector<ScreenType> none;
    auto entry = compositions.find(composition);
    // Both branches are lasting vectors, so the reference binds without a copy; that is why the
    // empty one is static.
    const std::vector<ScreenType>& staying = entry == compositions.end() ? none : entry->second;

    struct Count {
        size_t willComplete = 0;
        size_t currentCompleted = 0;
        bool started = false;
    };
    // Shared, because the hide callbacks may use the counts after this function has returned.
    auto count = std::make_shared<Count>();
    const auto leaving = compositionObjects;
    count->willComplete = leaving.size();
    engine::Ref<UIManager> self(this);
    auto test = [self, count, composition] {
        // The started flag keeps ShowStep from running twice: the last screen may complete the
        // count inside the loop, and the closing test would then pass as well.
        if (count->started || count->currentCompleted != count->willComplete) return;
        count->started = true;
        if (UIManager* manager = self.get()) manager->StartRoutine(manager->ShowStep(composition));
    };
    for (const auto& ref : leaving) {
        Screen* screen = ref.get();
        if (screen && Contains(staying, screen->GetScreenType())) {
            // Take A shown, B staying and C already hidden: the target starts at 3, B lowers it to
            // 2, C counts as done at once, and the end of A's hide makes it 2 of 2.
            --count->willComplete;
            screen->ShowRe();
            test();
        } else if (screen && screen->Shown()) {
            screen->Hide([count, test] {
                ++count->currentCompleted;
                test();
            });
        } else {
            // A missing or hidden screen has no hide to wait for, so it counts as done; otherwise
            // the switch would never end.
            ++count->currentCompleted;
            test();
        }
    }
    // An empty set being left never reaches a test inside the loop.
    test();
}

// The second half of an animated switch. A composition without an entry gives an empty list, so
// nothing is waited for and the switch ends straight away.
engine::Routine UIManager::ShowStep(Composition composition) {
    currentComposition = composition;
    auto entry = compositionsRuntime.find(composition);
    compositionObjects =
        entry == compositionsRuntime.end() ? std::vector<engine::Ref<Screen>>{} : entry->second;
    struct Progress {
        int needed = 0;
        int done = 0;
    };
    auto progress = std::make_shared<Progress>();
    const auto showing = compositionObjects;
    for (const auto& ref : showing) {
        Screen* screen = ref.get();
        // One still fading out is shown again once its hide has ended (its Show waits for it).
        if (!screen || (screen->Shown() && !screen->Hiding())) continue;
        ++progress->needed;
        // The count is shared with the callback, which may come at once or frames later; the loop
        // below looks at it once a frame.
        screen->Show([progress] { ++progress->done; });
    }
    while (progress->done < progress->needed) co_await engine::EndOfFrame();
    // Read again after the wait, so the notice goes to the screens listed now, including those
    // that stayed from the previous composition.
    const auto changed = compositionObjects;
    for (const auto& ref : changed)
        if (Screen* screen = ref.get()) screen->OnCompositionChanged();
    // Must come before ServeQueue, which returns without doing anything while the flag is up.
    transiting = false;
    ServeQueue();
}

Screen* UIManager::GetScreen(ScreenType screenType) const {
    for (const auto& ref : screens)
        if (Screen* screen = ref.get(); screen && screen->GetScreenType() == screenType) return screen;
    return nullptr;
}

// The common path behind ShowPopup and the console options. The popup must not be null, as its
// type is read first.
void UIManager::OpenPopup(Screen* popup, const std::function<void()>& inject) {
    const ScreenType type = popup->GetScreenType();
    if (Contains(currentPopups, type)) {
        engine::Log::Warning(engine::Format("cannot show popup {0} twice", type));
        return;
    }
    engine::Log::Info(engine::Format("showing popup: {0}", type));
    currentPopups.push_back(type);
    popupsObjects.push_back(popup);
    // The popup is listed before its callback is handed over and before it is shown, so an answer
    // that comes early can already close it by type.
    inject();
    popup->Show();
}

void UIManager::HidePopup(ScreenType v, Action onComplete) {
    auto it = std::find(currentPopups.begin(), currentPopups.end(), v);
    if (it == currentPopups.end()) return;
    const size_t index = static_cast<size_t>(it - currentPopups.begin());
    Screen* popup = popupsObjects[index].get();
    // Forgotten before the hide: a callback that comes at once may open the popup again.
    currentPopups.erase(it);
    popupsObjects.erase(popupsObjects.begin() + static_cast<std::ptrdiff_t>(index));
    // If the screen itself is gone, its entry is still dropped but onComplete is not called.
    if (popup) popup->Hide(std::move(onComplete));
}

// Like HidePopup, but without an animation or a callback to wait for.
void UIManager::HidePopupInstant(ScreenType v) {
    auto it = std::find(currentPopups.begin(), currentPopups.end(), v);
    if (it == currentPopups.end()) return;
    engine::Log::Info(engine::Format("hiding popup: {0}", v));
    const size_t index = static_cast<size_t>(it - currentPopups.begin());
    Screen* popup = popupsObjects[index].get();
    currentPopups.erase(it);
    popupsObjects.erase(popupsObjects.begin() + static_cast<std::ptrdiff_t>(index));
    if (popup) popup->HideInstant();
}

void UIManager::HideAllPopups() {
    engine::Log::Info("hiding all popups");
    // Both lists are empty before the first hide, so a popup opened by a hide's callback is kept
    // and not walked by this loop.
    const auto open = std::exchange(popupsObjects, {});
    currentPopups.clear();
    for (const auto& ref : open)
        if (Screen* popup = ref.get()) popup->Hide();
}

// A popup that is still fading out counts as closed, since HidePopup removes it first.
bool UIManager::PopupPresent(ScreenType v) const {
    return Contains(currentPopups, v);
}

// A null argument locks all registered buttons. The exception holds for the list alone; the
// navigation bar is disabled as a whole.
void UIManager::LockMainMenuButtons(engine::Button* without) {
    for (const auto& ref : mainMenuButtons)
        if (engine::Button* button = ref.get(); button && button != without) button->SetInteractable(false);
    if (MainNavBar* bar = Instance()->GetScreen<MainNavBar>()) bar->DisableButtons();
}

// Locks are not counted: one call undoes any number of them, and also enables a registered button
// that was disabled for another reason.
void UIManager::UnlockMainMenuButtons() {
    for (const auto& ref : mainMenuButtons)
        if (engine::Button* button = ref.get()) button->SetInteractable(true);
    if (MainNavBar* bar = Instance()->GetScreen<MainNavBar>()) bar->EnableButtons();
}

// The value is kept beside the engine's setting so that MultipleTouchEnabled can answer from here.
void UIManager::SetMultipleTouchEnabled(bool enabled) {
    multipleTouchEnabled = enabled;
    engine::Input::SetMultiTouchEnabled(enabled);
}

void UIManager::ShowFade() {
    engine::Transform* back = fadeBack.get();
    if (!back) return;
    if (auto* group = back->gameObject()->GetComponent<engine::CanvasGroup>()) {
        // A fade-out still running would take the backdrop down again.
        engine::Tweens::Kill(group);
        group->SetAlpha(1);
    }
}

// Only the alpha changes and the object stays active, so ShowFade has nothing to restore but the
// alpha.
void UIManager::HideFade() {
    engine::Transform* back = fadeBack.get();
    if (!back) return;
    if (auto* group = back->gameObject()->GetComponent<engine::CanvasGroup>())
        engine::UITweens::Fade(group, 0, 0.3f);
    FTUEUtility::Instance()->HideToolTip();
}

// Both directions play the same effect; they differ only in what the caller does once the screen
// is covered.
void UIManager::TransitionToHeroBase(Action onSceneHidden) {
    Transition(std::move(onSceneHidden));
}

void UIManager::ShowBossAnnouncer(Orvik::Data::EnemiesData::ItemID bossType) {
    AnnouncerLocation* widget = announcerLocation.get();
    if (!widget) return;
    const auto& announcers = Orvik::Data::DB::Instance()->enemies()->bossAnouncers;
    const auto found = announcers.find(bossType);
    // A table entry whose object is null falls back to bossAnnouncer, just like a missing entry.
    engine::GameObject* announcer =
        found != announcers.end() && found->second ? found->second.get() : bossAnnouncer.get();
    widget->Play(announcer, 0.13f, 1.9f);
}

void UIManager::TransitionFromHeroBase(Action onHeroBaseHidden) {
    Transition(std::move(onHeroBaseHidden));
}

void UIManager::Transition(Action onCovered) {
    engine::Image* image = transitionImage.get();
    if (!image) {
        // Without the picture the caller still goes on.
        if (onCovered) onCovered();
        return;
    }
    const auto* laboratory = Orvik::Data::DB::Instance()->laboratory();
    // With a transitionDuration of 1.5 each phase lasts 0.5: resize to 4096, hold, then grow to
    // 8096 and switch the image off.
    const float third = laboratory->transitionDuration / 3;
    const engine::AnimationCurve scaleUp = laboratory->transitionImageScaleUpCurve;
    image->gameObject()->SetActive(true);
    engine::RectTransform* rect = image->rectTransform();
    engine::UITweens::SizeDelta(rect, {4096, 4096}, third)
        .OnComplete([image, rect, third, scaleUp, onCovered] {
            // The caller's change happens here, while the picture covers the screen; the hold and
            // the uncovering are set up after it.
            if (onCovered) onCovered();
            // 8096, not 8192: the next transition starts from this size.
            engine::Tweens::Sequence(image)
                .AppendInterval(third)
                .Append(engine::UITweens::SizeDelta(rect, {8096, 8096}, third).SetEase(scaleUp))
                .AppendCallback([image] { image->gameObject()->SetActive(false); });
        });
}

// Called each frame until the canvas has a size; a zero width or height just means another try on
// the next frame.
void UIManager::LayoutWhenCanvasReady() {
    if (!layouting) return;
    engine::RectTransform* rect = canvasTransform.get();
    if (!rect) return;
    // Any size will do: a square canvas (a tablet, a desktop window) must get its pages too.
    const engine::Rect area = rect->rect();
    if (area.width <= 0 || area.height <= 0) return;
    // Cleared before the wait starts, so the following frames do not start another one.
    layouting = false;
    engine::Ref<UIManager> self(this);
    // The pages also need the settings flag, so the layout is allowed only when the canvas has a
    // size and the flag is set, in whichever order these come.
    Waiters::WaitFor(
        *this, [] { return Orvik::Analytics::AnalyticsAggregator::isSettingsComplit; },
        [self] {
            UIManager* manager = self.get();
            if (!manager) return;
            engine::Log::Info("please Iphone die a horrible death EPIC");
            if (auto* abilities = manager->GetScreen<ScreenAbilities>()) abilities->AllowLayout();
            if (auto* superpowers = manager->GetScreen<ScreenSuperpowers>()) superpowers->AllowLayout();
        });
}

}  // namespace Orvik::UI

// Pairs with the extern template declaration in the header, which stops other units from
// instantiating the class; without this line they would have nothing to link to.
template class Singleton<Orvik::UI::UIManager>;
