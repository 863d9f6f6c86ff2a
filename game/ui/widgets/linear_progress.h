#pragma once

#include <functional>

#include "engine/assets/fields.h"
#include "engine/core/component.h"
#include "engine/core/enum_names.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/render/particle_system.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace Orvik::UI {

// A horizontal bar with two looks, filling and filled, and a percentage. Each bar image carries
// the canvas group of its look. Animated fills run on game time and leave the stored look alone.
class LinearProgress : public engine::Behaviour {
public:
    enum class State : int { Filling = 10, Filled = 20, None = 1000 };
    ENGINE_ENUM_NAMES_FRIEND(State, Filling, Filled, None)

    void Reflect(engine::Fields& f);

    void Awake() override;
    void OnDestroy() override { fillTween.Kill(); }

    float GetProgress() const;
    void SetProgress(float progress);
    void SetState(State state);
    void SetPercentageText(float progress);
    // From `from` to `to`; a fill that ends between 1 and 2 cross-fades to the filled look and
    // plays the completion effect before it calls back. From a full bar it calls back at once.
    void FillProgress(float from, float to, std::function<void()> onComplete);
    void PlayCompletionFx();

    bool _showPercentage = true;
    float _fillDelay = 0;
    engine::Ease _fillEase = engine::Ease::OutSine;
    float _fillDuration = 0.5f;
    float _stateCrossFadeTime = 0.15f;
    engine::Ref<engine::GameObject> _fillingStateRoot;
    engine::Ref<engine::Image> _fillingProgress;
    engine::Ref<engine::Text> _fillingPercentageText;
    engine::Ref<engine::ParticleSystem> _fillingFillFx;
    engine::Ref<engine::GameObject> _filledStateRoot;
    engine::Ref<engine::Image> _filledProgress;
    engine::Ref<engine::Text> _filledPercentageText;
    engine::Ref<engine::ParticleSystem> _filledCompletionFx;
    State _state = State::Filling;
    engine::Tween fillTween;

private:
    void EndFill(float to, const std::function<void()>& onComplete);
};

}  // namespace Orvik::UI
