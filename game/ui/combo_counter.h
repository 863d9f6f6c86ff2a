#pragma once

#include "engine/assets/fields.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/render/particle_system.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween.h"
#include "engine/ui/text.h"

namespace Orvik::RuntimeFlow {
class AbilityComboCounter;
}

namespace Orvik::UI {

// The HUD combo counter: a number that punches bigger with every counted hit, grows its font and
// shifts its colours at the combo's steps. The combo ability decides when; this only shows. Its
// show, hide, punch and colour tweens run on real time; the number's endless shake on game time.
class ComboCounter : public engine::Behaviour {
public:
    void Reflect(engine::Fields& f);

    void Awake() override;

    // Scales in; a running hide is completed first. Ignored while a show runs.
    void Show();
    // Scales out and gives back the start look; a running show is completed first. Ignored while
    // a hide runs.
    void Hide();
    // The punch starts again from nothing.
    void Reset() { currentPunch = 0; }
    // Shows the count with a punch one step stronger, up to the combo's last step.
    void UpdateCounter(int value, int maxHitsCount);
    // One font step towards maxTextSize.
    void IncreaseTextSize();
    // Cross-fades both texts to the gradient; a running fade lands on its target first.
    void SetGradient(const engine::VertexGradient& target);

    bool ShowRunning() const { return showTween.IsActive(); }
    bool HideRunning() const { return hideTween.IsActive(); }

    engine::Ref<Orvik::RuntimeFlow::AbilityComboCounter> abilityComboCounter;
    engine::Ref<engine::Text> counter;
    engine::Ref<engine::Text> combo;
    float hideTime = 0.5f;
    float showScaleTime = 0.3f;
    engine::Ease showEase = engine::Ease::InOutBack;
    float punchTime = 0.1f;
    float punchMax = 0.5f;
    engine::Ease punchEase = engine::Ease::InOutBack;
    float punchStep = 0;
    float currentPunch = 0;
    float duration = 1;
    float strength = 5;
    float randomness = 90;
    int vibrato = 10;
    float colorChangeDuration = 0.5f;
    engine::Ref<engine::ParticleSystem> colorChangeFX;
    engine::VertexGradient startGradient;
    float maxTextSize = 150;
    int cutoffForMaxText = 5;
    float textSizeStep = 0;
    float startTextSize = 0;
    engine::Tween colorTween;
    engine::Tween showTween;
    engine::Tween hideTween;
    engine::Tween punchTween;
};

}  // namespace Orvik::UI
