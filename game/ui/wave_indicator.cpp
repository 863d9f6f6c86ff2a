/*
 * Shows the number of enemies left in a panel that scales in and out. The runtime's kill event,
 * followed only while the component is enabled, and ShowIndicator both lead to Refresh, which
 * reads the count afresh. Showing and hiding each kill the running tween and set a fixed start
 * scale, so either can interrupt the other.
 */
#include "game/ui/wave_indicator.h"

#include "engine/core/format.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tweens.h"
#include "engine/ui/canvas.h"
#include "game/core/runtime.h"

namespace Orvik::UI {

void WaveIndicator::InitializeScreen() {
    screenType = ScreenType::WAVE_COUNTER_WINGET;
    // Canvas off and scale 0 are the resting state from which ShowIndicator starts.
    if (engine::Canvas* own = Canvas()) own->SetEnabled(false);
    transform()->SetLocalScale(engine::Vector3(0, 0, 0));
}

void WaveIndicator::OnEnable() {
    // With no runtime at this moment nothing is subscribed, and the text then changes only when
    // Refresh is called directly.
    if (::Runtime* runtime = ::Runtime::Instance())
        killed_ = runtime->KilledEnemiesAtWaveChanged.Subscribe([this] { Refresh(); });
}

void WaveIndicator::OnDisable() {
    killed_.Reset();
}

void WaveIndicator::ShowIndicator() {
    gameObject()->SetActive(true);
    shown = true;
    if (engine::Canvas* own = Canvas()) own->SetEnabled(true);
    // A hide still in progress has to go first, or its completion would switch the canvas off
    // while the panel is growing.
    engine::Tweens::Kill(transform());
    transform()->SetLocalScale(engine::Vector3(0, 0, 0));
    engine::TransformTweens::Scale(transform(), 1.0f, 0.3f).SetEase(engine::Ease::InOutCubic);
    Refresh();
}

void WaveIndicator::HideIndicator() {
    shown = false;
    engine::Tweens::Kill(transform());
    transform()->SetLocalScale(engine::Vector3(1, 1, 1));
    const engine::Ref<WaveIndicator> self(this);
    engine::TransformTweens::Scale(transform(), 0.0f, 0.2f)
        .SetEase(engine::Ease::InCubic)
        .SetUpdate(true)
        .OnComplete([self] {
            if (WaveIndicator* indicator = self.get())
                if (engine::Canvas* own = indicator->Canvas()) own->SetEnabled(false);
        });
}

void WaveIndicator::Refresh() {
    ::Runtime* runtime = ::Runtime::Instance();
    if (enemyCounter && runtime) enemyCounter->SetText(engine::Format("{0}", runtime->CurrentEnemies));
}

}  // namespace Orvik::UI
