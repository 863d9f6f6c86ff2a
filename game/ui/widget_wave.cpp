#include "game/ui/widget_wave.h"

#include "engine/core/statics.h"
#include "game/core/runtime.h"

namespace Orvik::UI {

engine::Event<> WidgetWave::OnWavePassed;

namespace {
engine::StaticReset resetWavePassed{[] { WidgetWave::OnWavePassed.Clear(); }};
}

void WidgetWave::Update() {
    HideWhenDone();
}

void WidgetWave::OnDisable() {
    HideWhenDone();
}

void WidgetWave::HideWhenDone() {
    if (!_canBeActive && gameObject()->activeSelf()) gameObject()->SetActive(false);
}

void WidgetWave::SetWaves(int waves) {
    _canBeActive = true;
    _wavesCount = waves;
    for (size_t i = 0; i < indicatorRoot.size(); ++i) {
        if (engine::GameObject* slot = indicatorRoot[i].get()) slot->SetActive(static_cast<int>(i) < waves);
        if (i < indicatorFilled.size())
            if (engine::GameObject* mark = indicatorFilled[i].get()) mark->SetActive(false);
    }
}

void WidgetWave::WavePassed() {
    OnWavePassed.Invoke();
    for (const auto& ref : indicatorFilled)
        if (engine::GameObject* mark = ref.get(); mark && !mark->activeSelf()) {
            mark->SetActive(true);
            break;
        }
    ::Runtime* runtime = ::Runtime::Instance();
    if (runtime && _wavesCount == runtime->CurrentWave + 1) _canBeActive = false;
}

int WidgetWave::PassedCount() const {
    int count = 0;
    for (const auto& ref : indicatorFilled)
        if (engine::GameObject* mark = ref.get(); mark && mark->activeSelf()) ++count;
    return count;
}

}  // namespace Orvik::UI
