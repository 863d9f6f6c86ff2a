/*
 * Builds one padlock for each lock index the save does not mark as open, and runs the visit until
 * the room opens. Show sets up the buttons and keys, then waits out the transition before
 * FTUECheck points at a lock. Each opened lock reports to OnLockOpened, which moves the tutorial
 * on and calls OpenRoom once ClosedCount reaches 0; OpenAll takes the same path on a timer.
 * Callbacks that run later hold a Ref and test it, since the screen may be gone by then. Progress
 * sits in the inventory's laboratoryStatus and ftueStages, changed in place and then stored with
 * Save.
 */
#include "game/meta/herobase/screen_locked_room.h"

#include <utility>

#include "engine/assets/instantiate.h"
#include "engine/core/routine.h"
#include "engine/ui/pointer_event_data.h"
#include "game/core/utility/waiters.h"
#include "game/data/db.h"
#include "game/flow/ftue_utility.h"
#include "game/meta/herobase/laboratory.h"
#include "game/save/inventory.h"
#include "game/services/analytics_aggregator.h"
#include "game/services/notifications/notification_manager.h"
#include "game/ui/ui_manager.h"

namespace Orvik::UI {

namespace {

// An unset button is skipped, so callers need no null check of their own.
void SetInteractable(const engine::Ref<engine::Button>& ref, bool on) {
    if (engine::Button* button = ref.get()) button->SetInteractable(on);
}

void SetActive(const engine::Ref<engine::Button>& ref, bool on) {
    if (engine::Button* button = ref.get()) button->gameObject()->SetActive(on);
}

bool LocksTutorialDone() {
    return Inventory::Instance()->ftueStages.Value().laboratoryKeys;
}

}  // namespace

void ScreenLockedRoom::Reflect(engine::Fields& f) {
    Screen::Reflect(f);
    f("lockItemPrefab", lockItemPrefab);
    f("locksRoot", locksRoot);
    f("openAllLocksBtn", openAllLocksBtn);
    f("delayBetweenOpen", delayBetweenOpen);
    f("timeLockUp", timeLockUp);
    f("backBtn", backBtn);
}

void ScreenLockedRoom::InitializeScreen() {
    screenType = ScreenType::LOCKS_SCREEN;
    const engine::Ref<ScreenLockedRoom> self(this);
    if (engine::Button* back = backBtn.get())
        back->onClick.AddListener([self] {
            if (ScreenLockedRoom* screen = self.get()) screen->Back();
        });
    if (engine::Button* all = openAllLocksBtn.get())
        all->onClick.AddListener([self] {
            if (ScreenLockedRoom* screen = self.get()) screen->OnOpenAll();
        });
    LockItem* prefab = lockItemPrefab.get();
    if (!prefab) return;
    const int count = Orvik::Data::DB::Instance()->laboratory()->keysToUnlock;
    const auto& opened = Inventory::Instance()->laboratoryStatus.Value()._openedLocks;
    for (int i = 0; i < count; ++i) {
        // The index is the lock's place in the save. A saved list shorter than count leaves the
        // rest closed: with count 3 and {true, false} saved, lock 0 is skipped while 1 and 2 are
        // made.
        if (i < static_cast<int>(opened.size()) && opened[i]) continue;
        engine::Transform* parent = locksRoot ? locksRoot->transform() : transform();
        LockItem* lock = engine::Instantiate(prefab, parent);
        lock->Init(false, i, this);
        items.emplace_back(lock);
    }
}

// Counts the live items rather than the save; a lock whose ref no longer resolves is left out.
int ScreenLockedRoom::ClosedCount() const {
    int n = 0;
    for (const auto& ref : items)
        if (const LockItem* lock = ref.get(); lock && !lock->opened) ++n;
    return n;
}

void ScreenLockedRoom::Show(Action onComplete) {
    Screen::Show(std::move(onComplete));
    UIManager::Instance()->HideFade();
    SetInteractable(backBtn, true);
    SetInteractable(openAllLocksBtn, true);

    Inventory* inventory = Inventory::Instance();
    const int closed = ClosedCount();
    // Offered only when the keys cover every closed lock at once: 3 closed locks and 2 keys keep
    // it hidden.
    SetActive(openAllLocksBtn, closed > 0 && inventory->Keys.Value() >= closed);

    auto& status = inventory->laboratoryStatus.Value();
    if (!status._keysReceived) {
        const int needed = Orvik::Data::DB::Instance()->laboratory()->keysToUnlock;
        // Only raises: a player who brought more keeps them.
        if (inventory->Keys.Value() < needed) inventory->Keys.SetValue(needed);
        // Once set, keys spent later are not topped up again on the next visit.
        status._keysReceived = true;
        inventory->laboratoryStatus.Save();
    }
    if (!LocksTutorialDone()) {
        SetActive(openAllLocksBtn, false);
        SetActive(backBtn, false);
    }
    Laboratory::Instance()->Show();
    const engine::Ref<ScreenLockedRoom> self(this);
    // The tutorial starts only after the transition image is off, so the highlight does not begin
    // underneath it. A missing image counts as finished.
    Waiters::WaitFor(
        *this,
        [] {
            engine::Image* image = UIManager::Instance()->transitionImage.get();
            return !image || !image->gameObject()->activeSelf();
        },
        [self] {
            if (ScreenLockedRoom* screen = self.get()) screen->FTUECheck();
        });
}

void ScreenLockedRoom::FTUECheck() {
    if (LocksTutorialDone()) return;
    for (const auto& ref : items) {
        LockItem* lock = ref.get();
        if (!lock || lock->opened) continue;
        FTUEUtility* ftue = FTUEUtility::Instance();
        ftue->BeginHighlight(lock->gameObject(), FTUEType::LabUnlock);
        ftue->ShowTap(lock->transform(), 0.3f);
        return;
    }
}

// The lock must have set opened before it reports here; otherwise the last one still counts as
// closed and the room does not open.
void ScreenLockedRoom::OnLockOpened(LockItem* item) {
    const int closed = ClosedCount();
    Inventory* inventory = Inventory::Instance();
    if (!LocksTutorialDone()) {
        FTUEUtility* ftue = FTUEUtility::Instance();
        if (item) ftue->EndHighlight(item->gameObject());
        ftue->HideTap();
        // Points at the next closed lock; after the last one it finds none and highlights nothing.
        FTUECheck();
    }
    if (closed > 0) return;
    if (!LocksTutorialDone()) {
        inventory->ftueStages.Value().laboratoryKeys = true;
        inventory->ftueStages.Save();
    }
    OpenRoom();
}

void ScreenLockedRoom::OpenRoom() {
    Inventory* inventory = Inventory::Instance();
    auto& status = inventory->laboratoryStatus.Value();
    // Open-all reaches here from its last lock and again at its end: the base opens once.
    if (status._laboratoryOpened) return;
    // Marked and saved before the delayed ShowUI below, so the base stays open even if the game
    // ends during that 0.3 second wait.
    status._laboratoryOpened = true;
    inventory->laboratoryStatus.Save();
    if (inventory->ABGroupSprint20.Value() == 1) {
        Orvik::NotificationManager* notifications = Orvik::NotificationManager::Instance();
        notifications->Init();
        notifications->ScheduleWeekendOfferNotifications();
    }
    Orvik::Analytics::AnalyticsAggregator::Instance()->SendHeroBaseRoomOpenEvent(
        Orvik::Analytics::RoomType::lab);
    Waiters::Wait(*this, 0.3f, [] { Laboratory::Instance()->ShowUI(); });
}

void ScreenLockedRoom::OnOpenAll() {
    // Both buttons go off so that the player can neither start a second OpenAll nor leave halfway
    // through.
    SetInteractable(openAllLocksBtn, false);
    SetInteractable(backBtn, false);
    StartRoutine(OpenAll());
}

engine::Routine ScreenLockedRoom::OpenAll() {
    for (const auto& ref : items)
        if (LockItem* lock = ref.get()) SetInteractable(lock->btn, false);
    // Iterates over a copy because the routine suspends inside the loop: a change to items during
    // a wait would invalidate the iterators.
    const std::vector<engine::Ref<LockItem>> locks = items;
    for (const auto& ref : locks) {
        if (!ref || ref->opened) continue;
        co_await engine::Seconds(delayBetweenOpen);
        // Resolved again after each wait, as the lock may have been destroyed meanwhile. With the
        // default 0.5 and 0.15 seconds, three closed locks take about 1.95 seconds in all.
        LockItem* lock = ref.get();
        if (!lock) continue;
        lock->OpenFromScreen();
        co_await engine::Seconds(timeLockUp);
        lock = ref.get();
        if (!lock) continue;
        if (ButtonScaleBehaviour* feedback = lock->bsb.get()) {
            // A made-up pointer event ends the pressed look, and only then is further feedback
            // switched off.
            engine::PointerEventData release;
            feedback->OnPointerUp(release);
            feedback->allow = false;
        }
    }
    OpenRoom();
    // The open-all button stays disabled until Back or the next Show turns it on again.
    SetInteractable(backBtn, true);
}

void ScreenLockedRoom::Back() {
    SetInteractable(backBtn, false);
    SetInteractable(openAllLocksBtn, false);
    const engine::Ref<ScreenLockedRoom> self(this);
    // Hiding the room and going to the main menu wait for the transition's callback and happen
    // even if this screen is gone; only the button resets need it.
    UIManager::Instance()->TransitionFromHeroBase([self] {
        Laboratory::Instance()->Hide();
        if (ScreenLockedRoom* screen = self.get()) {
            SetInteractable(screen->backBtn, true);
            SetInteractable(screen->openAllLocksBtn, true);
        }
        UIManager::UnlockMainMenuButtons();
        UIManager::Instance()->GoToComposition(Composition::META_MAIN);
    });
}

}  // namespace Orvik::UI
