#pragma once

#include "engine/assets/fields.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/ui/button.h"
#include "game/ui/screen.h"

namespace Orvik::UI {

class NotificationMark;

// The older main-menu entry to the skins screen, beside the hero: shown from the first skin level
// on, with the skins screen's badge.
class WidgetSkinsButton : public Screen {
public:
    void Reflect(engine::Fields& f);

    void InitializeScreen() override;
    void Show(Action onComplete = {}) override;
    void ShowInstant() override;
    void Hide(Action onComplete = {}) override;
    void OnShow();

    engine::Ref<engine::GameObject> _root;
    engine::Ref<engine::Button> _btn;
    engine::Ref<NotificationMark> _notificationMark;
};

}  // namespace Orvik::UI
