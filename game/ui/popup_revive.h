#pragma once

#include <vector>

#include "engine/assets/fields.h"
#include "engine/core/ref.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/ui/popup.h"

namespace Orvik::UI {

// The revive offer after the hero's death: the game crawls at a thousandth of its speed while a
// timer of `timer` real seconds runs. It answers true after a completed REVIVE video, false on
// decline, time-out or a failed video, once per showing. The decline button comes only after
// showDeclineDelay; the popup's images and texts go while the video plays. The death sequence
// closes it.
class PopupRevive : public PopupBackdrop<bool> {
public:
    void Reflect(engine::Fields& f);

    ScreenType GetScreenType() const override { return ScreenType::POPUP_REVIVE; }
    void InitializeScreen() override;
    void Show(Action onComplete = {}) override;
    void Hide(Action onComplete = {}) override;
    void HideInstant() override;
    void Update() override;

    void Decline();
    void Revive();

    engine::Ref<engine::Text> titleLabel;
    engine::Ref<engine::Image> timerFill;
    engine::Ref<engine::Text> timerLabel;
    engine::Ref<engine::Button> revive;
    engine::Ref<engine::Button> decline;
    float timer = 5;  // real seconds
    float showDeclineDelay = 1;
    // Switched off while the video runs.
    std::vector<engine::Ref<engine::Image>> images;
    std::vector<engine::Ref<engine::Text>> texts;
    bool isResult = false;
    float time = 0;

private:
    void PrepareOffer();
    void UpdateTimer();
    void HideButtons();
    void SetContentShown(bool shown);
};

}  // namespace Orvik::UI
