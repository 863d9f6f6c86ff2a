#pragma once

#include "engine/assets/fields.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/ui/text.h"
#include "game/ui/popup.h"

namespace Orvik::UI {

// The 3-2-1 countdown before play goes on: the game stands still while it counts `timeToCountdown`
// seconds of real time, one third per digit; then it answers true, hides itself and gives the
// level graph, the time and the input back.
class PopupCountdown : public Popup<bool> {
public:
    void Reflect(engine::Fields& f) {
        Screen::Reflect(f);
        f("timeToCountdown", timeToCountdown);
        f("label", label);
    }

    ScreenType GetScreenType() const override { return ScreenType::POPUP_COUNTDOWN; }
    void Show(Action onComplete = {}) override;
    void Hide(Action onComplete = {}) override;
    void HideInstant() override;

    float timeToCountdown = 2.5f;  // real seconds
    engine::Ref<engine::Text> label;
    float time = 0;
    int nextLabel = 2;

private:
    engine::Routine UpdateRoutine();
    // One fixed step of the count; true once the last digit has run out.
    bool OnUpdate();
};

}  // namespace Orvik::UI
