/*
 * Turns the safe area from pixels into anchors between 0 and 1, separately for each listed
 * rectangle and its own canvas.
 */
#include "game/ui/i_phone_x_ui_fixer.h"

#include "engine/core/game_object.h"
#include "engine/ui/ui_screen.h"

void IPhoneXUIFixer::Start() {
    for (const auto& ref : _safeAreasTransform) {
        engine::RectTransform* rect = ref.get();
        if (!rect) return;
        engine::Canvas* canvas = engine::Canvas::Of(*rect->gameObject());
        _canvasComponent = canvas;
        if (!canvas) continue;
        const engine::Rect safe = engine::UIScreen::safeArea();
        const engine::Rect pixels = canvas->pixelRect();
        // Guards the divisions below; such a rectangle keeps its anchors.
        if (pixels.width <= 0 || pixels.height <= 0) continue;
        // A 1000 by 2000 canvas with a safe area at (0, 100), 1000 by 1800, gives (0, 0.05) and
        // (1, 0.95).
        rect->SetAnchors({safe.x / pixels.width, safe.y / pixels.height},
                         {(safe.x + safe.width) / pixels.width, (safe.y + safe.height) / pixels.height});
    }
}
