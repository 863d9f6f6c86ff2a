#pragma once

#include <vector>

#include "engine/assets/fields.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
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
    }

    ScreenType GetScreenType() const override { return ScreenType::WIDGET_WAVE; }
    void Update() override;
    void OnDisable() override;

    // Shows `waves` empty slots (the row has at most as many slots as a level has waves).
    void SetWaves(int waves);
    // Raises OnWavePassed and fills the next empty slot.
    void WavePassed();

    int WavesCount() const { return _wavesCount; }
    int PassedCount() const;

    // Raised each time a wave is cleared; the grenades and rockets in play listen to it.
    static engine::Event<> OnWavePassed;

    std::vector<engine::Ref<engine::GameObject>> indicatorRoot;
    std::vector<engine::Ref<engine::GameObject>> indicatorFilled;

private:
    void HideWhenDone();

    int _wavesCount = 0;
    bool _canBeActive = true;
};

}  // namespace Orvik::UI
