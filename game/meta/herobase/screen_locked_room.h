#pragma once

#include <vector>

#include "engine/assets/fields.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "game/meta/herobase/lock_item.h"
#include "game/ui/screen.h"

namespace Orvik::UI {

// The padlocks in front of the hero base until it is first opened: one per key the base costs,
// each spending one key. The first visit tops the keys up to what the locks need and leads the
// player from lock to lock; once the last lock opens the base is open for good and its UI comes up.
class ScreenLockedRoom : public Screen {
public:
    void Reflect(engine::Fields& f);

    ScreenType GetScreenType() const override { return ScreenType::LOCKS_SCREEN; }
    // The locks still closed in the save, made once.
    void InitializeScreen() override;
    void Show(Action onComplete = {}) override;

    void Back();
    // Every remaining lock in turn, then the base.
    engine::Routine OpenAll();
    // The tutorial on the first closed lock, while the locks tutorial is not done.
    void FTUECheck();
    void OnLockOpened(LockItem* item);
    // Marks the base open and brings its UI up; runs once however it is reached.
    void OpenRoom();

    engine::Ref<LockItem> lockItemPrefab;
    engine::Ref<engine::RectTransform> locksRoot;
    engine::Ref<engine::Button> openAllLocksBtn;
    float delayBetweenOpen = 0.5f;  // seconds before each lock of the open-all routine
    float timeLockUp = 0.15f;       // seconds a lock stays pressed in the open-all routine
    engine::Ref<engine::Button> backBtn;
    std::vector<engine::Ref<LockItem>> items;

private:
    void OnOpenAll();
    int ClosedCount() const;
};

}  // namespace Orvik::UI
