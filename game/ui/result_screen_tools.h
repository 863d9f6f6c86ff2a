#pragma once

#include <functional>

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"

// Small steps the level-end screens and the revive offer share; each does nothing on null.
namespace Orvik::UI::ResultScreenTools {

engine::Graphic* GraphicOf(engine::Button* button);
// Keeps the colour, changes only its alpha.
void SetAlpha(engine::Graphic* graphic, float alpha);
void SetInteractable(engine::Button* button, bool on);
void SetActive(engine::GameObject* object, bool on);
void SetScale(engine::Button* button, float scale);
// Scales the button to 0 over 0.2 s of real time; `then` runs when it ends.
void ShrinkButton(engine::Button* button, std::function<void()> then = {});
// A coin amount under game plus (0: the amount itself), truncated toward zero.
int GamePlusScaled(int value, int gamePlus);

}  // namespace Orvik::UI::ResultScreenTools
