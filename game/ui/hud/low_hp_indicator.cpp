/*
 * Polls the hero's health and switches a tint between rest and a colour pulse. _isActive makes
 * Show and Hide act on changes only, so Update may call them every frame. The canvas is on from
 * Show until the end of the fade in Hide.
 */
#include "game/ui/hud/low_hp_indicator.h"

#include "engine/tween/tweens.h"
#include "engine/ui/ui_tweens.h"
#include "game/combat/character.h"
#include "game/core/runtime.h"
#include "game/ui/ui_manager.h"

void LowHPIndicator::Start() {
    if (engine::Image* image = _image.get()) image->SetColor(_inactiveColor);
    _isActive = false;
    _canvas = engine::Canvas::Of(*gameObject());
    if (engine::Canvas* canvas = _canvas.get()) canvas->SetEnabled(false);
}

void LowHPIndicator::Update() {
    if (!_shouldUpdate) return;
    ::Runtime* runtime = ::Runtime::Instance();
    Orvik::RuntimeFlow::Location* location = runtime ? runtime->CurrentLocation() : nullptr;
    Orvik::RuntimeFlow::Character* hero = location ? location->Character() : nullptr;
    if (!hero) return;
    // Checked before the health so that an open popup wins; once it closes, the next Update shows
    // the tint again if health is still low.
    if (Orvik::UI::UIManager::Instance()->CurrentPopupsCount() > 0) {
        Hide(0);
        return;
    }
    ::Health& health = hero->Health();
    // With a threshold of 0.2, 20 of 100 shows the tint and 21 of 100 hides it.
    if (health.CurrentValue() / health.Value() > _hpPercentToActivate)
        Hide(0.1f);
    else
        Show();
}

void LowHPIndicator::Show() {
    if (_isActive) return;
    if (engine::Canvas* canvas = _canvas.get()) canvas->SetEnabled(true);
    _isActive = true;
    engine::Image* image = _image.get();
    if (!image) return;
    // Also stops a fade-out in progress, whose completion would switch the canvas off under the
    // new pulse.
    engine::Tweens::Kill(image);
    const engine::Ref<LowHPIndicator> self(this);
    engine::UITweens::Color(image, _activeFromColor, 0.3f).OnComplete([self] {
        LowHPIndicator* tint = self.get();
        if (!tint || !tint->_image) return;
        // Loops without end between the two active colours until Hide kills the image's tweens.
        engine::UITweens::Color(tint->_image.get(), tint->_activeToColor, 0.5f)
            .SetLoops(-1, engine::LoopType::Yoyo);
    });
}

void LowHPIndicator::Hide(float transitionDuration) {
    if (!_isActive) return;
    _isActive = false;
    engine::Image* image = _image.get();
    if (image) engine::Tweens::Kill(image);
    // At once, not through a tween: a popup that hides the tint may have stopped game time.
    if (!image || transitionDuration <= 0) {
        if (image) image->SetColor(_inactiveColor);
        if (engine::Canvas* canvas = _canvas.get()) canvas->SetEnabled(false);
        return;
    }
    const engine::Ref<LowHPIndicator> self(this);
    engine::UITweens::Color(image, _inactiveColor, transitionDuration).OnComplete([self] {
        if (LowHPIndicator* tint = self.get())
            if (engine::Canvas* canvas = tint->_canvas.get()) canvas->SetEnabled(false);
    });
}
