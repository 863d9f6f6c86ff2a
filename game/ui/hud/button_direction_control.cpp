/*
 * On enable, caches the parent controls and tints both images from the current location; after
 * that, a fresh press of its arrow key becomes a direction change for those controls, followed by
 * a bounce of the panel.
 */
#include "game/ui/hud/button_direction_control.h"

#include "engine/input/input.h"
#include "engine/input/key_code.h"
#include "engine/tween/transform_tweens.h"
#include "game/core/runtime.h"
#include "game/ui/hud/screen_controls.h"

void ButtonDirectionControl::OnEnable() {
    owner = GetComponentInParent<Orvik::UI::ScreenControls>(true);
    Runtime* runtime = Runtime::Instance();
    const Orvik::Data::LocationData* location = runtime ? runtime->locationData : nullptr;
    if (!location) return;
    if (buttonNormal) buttonNormal->SetColor(location->normalTint);
    if (buttonDarkened) buttonDarkened->SetColor(location->darkenedTint);
}

void ButtonDirectionControl::Update() {
    const engine::KeyCode key = direction.x < 0 ? engine::KeyCode::LeftArrow : engine::KeyCode::RightArrow;
    Runtime* runtime = Runtime::Instance();
    if (!engine::Input::GetKeyDown(key) || !runtime || !runtime->inputEnabled) return;
    if (owner) owner->DirectionChange(direction);
    PunchScale();
}

void ButtonDirectionControl::PunchScale() {
    Runtime* runtime = Runtime::Instance();
    if (!runtime || !runtime->inputEnabled || !punchTarget) return;
    // The bounce works from the current scale, so one cut short is stopped and the scale put back
    // to 1 first; otherwise quick presses would add up and leave the panel enlarged.
    _tweener.Kill();
    punchTarget->SetLocalScale({1, 1, 1});
    _tweener = engine::TransformTweens::PunchScale(punchTarget.get(), {0.1f, 0.1f, 0.1f}, 0.3f, 10, 1);
}
