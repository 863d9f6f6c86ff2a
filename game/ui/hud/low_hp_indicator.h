#pragma once

#include "engine/assets/fields.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/color.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"

// The full-screen tint that turns red and pulses while the hero's health is low. It rests (canvas
// off) while a popup is open. Its tweens run on game time; the UI manager turns the check on.
class LowHPIndicator : public engine::Behaviour {
public:
    void Reflect(engine::Fields& f) {
        f("_image", _image);
        f("_inactiveColor", _inactiveColor);
        f("_activeFromColor", _activeFromColor);
        f("_activeToColor", _activeToColor);
        f("_hpPercentToActivate", _hpPercentToActivate);
    }

    void Start() override;
    void Update() override;

    bool ShouldUpdate() const { return _shouldUpdate; }
    void SetShouldUpdate(bool on) { _shouldUpdate = on; }
    bool IsActive() const { return _isActive; }

    // Into the warning pulse; nothing while it already shows.
    void Show();
    // Back to rest over that many seconds (0: at once); nothing while at rest.
    void Hide(float transitionDuration);

    engine::Ref<engine::Image> _image;
    engine::Color _inactiveColor{1, 1, 1, 1};
    engine::Color _activeFromColor{1, 0, 0, 1};
    engine::Color _activeToColor{1, 0, 0, 1};
    float _hpPercentToActivate = 0.2f;  // health fraction, at or below which it shows
    bool _isActive = false;
    bool _shouldUpdate = true;
    engine::Ref<engine::Canvas> _canvas;
};
