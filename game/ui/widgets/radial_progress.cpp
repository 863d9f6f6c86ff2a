/*
 * Writes one fraction to both ring images and switches looks by activating one object and
 * deactivating the other, skipping references that are not set.
 */
#include "game/ui/widgets/radial_progress.h"

namespace Orvik::UI {

float RadialProgress::GetProgress() const {
    const engine::Image* ring = _progress.get();
    return ring ? ring->fillAmount() : 0;
}

void RadialProgress::SetProgress(float progress) {
    for (engine::Image* ring : {_progress.get(), _lockedProgress.get()})
        if (ring) ring->SetFillAmount(progress);
}

void RadialProgress::SetState(State state) {
    _state = state;
    // None is only remembered; whichever look was showing stays.
    if (state != State::Locked && state != State::Unlocked) return;
    const bool unlocked = state == State::Unlocked;
    if (engine::GameObject* look = _lockedState.get()) look->SetActive(!unlocked);
    if (engine::GameObject* look = _unlockedState.get()) look->SetActive(unlocked);
}

}  // namespace Orvik::UI
