#pragma once

#include <vector>

#include "engine/assets/fields.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween.h"
#include "game/ui/screen.h"

namespace Orvik::UI {

// The HUD's row of wave slots, one per wave of the level, filled as waves are cleared. After the
// last wave the row takes itself away; the next SetWaves allows it again. It sits in both HUD
// compositions, and the wave runner waits for it to be active before the first wave.
class WidgetWave : public Screen {
public:
    void Reflect(engine::Fields& f) {
        Screen::Reflect(f);
        f("indicatorRoot", indicatorRoot);
        f("indicatorFilled", indicatorFilled);
        f("emptyAppearTime", emptyAppearTime);
        f("emptyAppearEase", emptyAppearEase);
        f("emptyPunchTime", emptyPunchTime);
        f("emptyPunchStrength", emptyPunchStrength);
        f("emptyPause", emptyPause);
        f("passAppearTime", passAppearTime);
        f("passAppearEase", passAppearEase);
        f("punchDelay", punchDelay);
        f("punchTime", punchTime);
        f("punchStrength", punchStrength);
        f("punchEase", punchEase);
    }

    ScreenType GetScreenType() const override { return ScreenType::WIDGET_WAVE; }
    void Update() override;
    void OnDisable() override;

    // Lets `waves` empty slots appear one after another. Waves beyond the row's slots get none
    // (an error line names the count).
    void SetWaves(int waves);
    // Raises OnWavePassed, reports a won boss fight, and fills the next empty slot.
    void WavePassed();

    int WavesCount() const { return _wavesCount; }
    int PassedCount() const;

    // Raised each time a wave is cleared; the grenades and rockets in play listen to it.
    static engine::Event<> OnWavePassed;

    std::vector<engine::Ref<engine::GameObject>> indicatorRoot;
    std::vector<engine::Ref<engine::GameObject>> indicatorFilled;
    // The empty slots' appearance: fade and punch on unscaled time, the pause on game time.
    float emptyAppearTime = 0.5f;
    engine::Ease emptyAppearEase = engine::Ease::OutExpo;
    float emptyPunchTime = 0.3f;
    float emptyPunchStrength = 1.2f;
    float emptyPause = 0.2f;
    // A slot's filling, all on unscaled time.
    float passAppearTime = 0.4f;
    engine::Ease passAppearEase = engine::Ease::OutExpo;
    float punchDelay = 0.2f;
    float punchTime = 0.3f;
    float punchStrength = 1.2f;
    engine::Ease punchEase = engine::Ease::InOutBounce;

private:
    void HideWhenDone();
    engine::Routine AppearSlots(int waves);
    // A punch of the slot's scale; one still running on that slot ends first, so punches never
    // stack up on a slot.
    engine::Tween& PunchSlot(size_t index, float strength, float duration);

    int _wavesCount = 0;
    bool _canBeActive = true;
    engine::RoutineHandle appearing_;
    std::vector<engine::Tween> punches_;
};

}  // namespace Orvik::UI
