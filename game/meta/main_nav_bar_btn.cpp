/*
 * Switches a slot between its locked and unlocked look, and keeps its click listener and its badge
 * in step. SetState is the one place that attaches or removes the listener, and SetBadgeOrder the
 * one that moves the badge's canvas.
 */
#include "game/meta/main_nav_bar_btn.h"

#include "engine/ui/canvas.h"
#include "game/ui/ui_manager.h"
#include "game/ui/widgets/notification_mark.h"

namespace Orvik::UI {

void MainNavBarBtn::Reflect(engine::Fields& f) {
    f("_lockedState", _lockedState);
    f("_unlockedState", _unlockedState);
    f("_btn", _btn);
    f("_lockedText", _lockedText);
    f("_notification", _notification);
    f("_notificationSortingOrder", _notificationSortingOrder);
    f("_ftueFingerPosition", _ftueFingerPosition);
}

void MainNavBarBtn::Awake() {
    SetBadgeOrder(_notificationSortingOrder);
}

void MainNavBarBtn::Init(int index) {
    buttonIndex = index;
    // Appends to a list shared by all buttons, so a second Init would enter the same button twice.
    if (engine::Button* button = _btn.get()) UIManager::mainMenuButtons.emplace_back(button);
}

void MainNavBarBtn::SetState(State state) {
    // _state starts as None, so the first Locked or Unlocked gets through and sets both looks.
    if (state == _state) return;
    _state = state;
    engine::Button* button = _btn.get();
    const bool locked = state == State::Locked;
    if (locked && button && clickListener_) {
        button->onClick.RemoveListener(clickListener_);
        clickListener_ = 0;
    }
    // The stored id prevents a second listener when the state goes from Unlocked to None, which
    // would make one press count twice.
    if (!locked && button && !clickListener_) {
        const engine::Ref<MainNavBarBtn> self(this);
        clickListener_ = button->onClick.AddListener([self] {
            if (MainNavBarBtn* btn = self.get()) btn->OnClick();
        });
    }
    if (engine::GameObject* look = _lockedState.get()) look->SetActive(locked);
    if (engine::GameObject* look = _unlockedState.get()) look->SetActive(!locked);
}

void MainNavBarBtn::ShowNotification(bool show) {
    engine::GameObject* badge = _notification.get();
    if (!badge) return;
    // A pulsing badge starts and stops its pulse with its showing.
    if (auto* mark = badge->GetComponent<NotificationMark>()) {
        // A badge already pulsing is left alone, so showing it again does not restart the pulse.
        if (!show)
            mark->Deactivate();
        else if (!mark->Pulsing())
            mark->Activate();
        return;
    }
    badge->SetActive(show);
}

void MainNavBarBtn::OnFTUEShown(int rootSortingOrder) {
    // A root raised to 100 puts the badge at 101.
    SetBadgeOrder(rootSortingOrder + 1);
}

void MainNavBarBtn::OnFTUEHidden() {
    SetBadgeOrder(_notificationSortingOrder);
}

void MainNavBarBtn::SetBadgeOrder(int order) {
    engine::GameObject* badge = _notification.get();
    if (!badge) return;
    if (auto* canvas = badge->GetComponent<engine::Canvas>()) canvas->SetSortingOrder(order);
}

}  // namespace Orvik::UI
