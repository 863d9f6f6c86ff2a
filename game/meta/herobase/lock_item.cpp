/*
 * Opens one padlock for a key and records it in the save. Init takes the saved state and wires the
 * button to Open, and each call adds a listener, so it should run once per lock. Open shakes the
 * lock when there is no key; otherwise it spends one, starts the rotate and fall tweens, saves,
 * and tells the screen last.
 */
#include "game/meta/herobase/lock_item.h"

#include "engine/math/random.h"
#include "engine/tween/transform_tweens.h"
#include "engine/ui/pointer_event_data.h"
#include "engine/ui/ui_tweens.h"
#include "game/combat/fx_pool.h"
#include "game/meta/herobase/screen_locked_room.h"
#include "game/save/inventory.h"
#include "game/ui/ui_manager.h"

namespace Orvik::UI {

void LockItem::OnDestroy() {
    punchTween.Kill();
}

void LockItem::Init(bool isOpened, int lockIndex, ScreenLockedRoom* screenLockedRoom) {
    opened = isOpened;
    index = lockIndex;
    _screenLockedRoom = screenLockedRoom;
    // Hidden even for an opened lock: this root only appears for the fall in Open, so a lock
    // already open in the save shows neither root.
    if (engine::GameObject* open = openedRoot.get()) open->SetActive(false);
    Show();
    if (engine::Button* button = btn.get()) {
        const engine::Ref<LockItem> self(this);
        button->onClick.AddListener([self] {
            if (LockItem* lock = self.get()) lock->Open();
        });
    }
}

void LockItem::Show() {
    if (engine::GameObject* closed = lockedRoot.get()) closed->SetActive(!opened);
    if (!opened) return;
    if (engine::Button* button = btn.get()) button->SetInteractable(false);
    if (ButtonScaleBehaviour* feedback = bsb.get()) feedback->allow = false;
}

void LockItem::Open() {
    // Keeps a repeated press from spending a second key on the same lock.
    if (opened) return;
    Inventory* inventory = Inventory::Instance();
    if (inventory->Keys.Value() < 1) {
        // Finishing the running shake first puts the lock back at its rest angle; a new punch
        // started mid-swing would take the tilted angle as its rest.
        if (punchTween.IsActive()) punchTween.Complete();
        const float sign = engine::Random::value() < 0.5f ? -1.0f : 1.0f;
        punchTween = engine::TransformTweens::PunchRotation(transform(), {0, 0, sign * punchAngle},
                                                            punchDuration, 10, 1)
                         .SetEase(punchEase);
        return;
    }
    inventory->Keys.SetValue(inventory->Keys.Value() - 1);
    if (engine::Button* button = btn.get()) button->SetInteractable(false);
    Orvik::FX::FXPool::Instance()->Play(Orvik::FX::FXType::LockOpen, transform());
    if (engine::GameObject* open = openedRoot.get()) {
        open->SetActive(true);
        engine::TransformTweens::LocalRotate(open->transform(), {0, 0, rotationAngle}, rotateDuration)
            .SetEase(rotateEase);
    }
    if (engine::GameObject* closed = lockedRoot.get()) closed->SetActive(false);
    engine::RectTransform* canvas = UIManager::Instance()->canvasTransform.get();
    // The fall ends one canvas height down: a height of 1920 gives -1920. Without a canvas the
    // target is 0.
    finalPosY = canvas ? -canvas->rect().height : 0;
    if (engine::RectTransform* fall = openedRT.get())
        engine::UITweens::AnchorPosY(fall, finalPosY, fallDuration).SetEase(fallCurve);
    opened = true;
    auto& status = inventory->laboratoryStatus.Value();
    // The status is a reference, so this edits the saved value in place and the Save below writes
    // it out. The range check keeps an index without a slot from writing past the list.
    if (index >= 0 && index < static_cast<int>(status._openedLocks.size())) status._openedLocks[index] = true;
    inventory->laboratoryStatus.Save();
    if (ScreenLockedRoom* screen = _screenLockedRoom.get()) screen->OnLockOpened(this);
}

// Goes through the same key check as a tap, so with no keys left it plays the press and then the
// shake.
void LockItem::OpenFromScreen() {
    if (opened) return;
    if (ButtonScaleBehaviour* feedback = bsb.get()) {
        engine::PointerEventData press;
        feedback->OnPointerDown(press);
    }
    Open();
}

}  // namespace Orvik::UI
