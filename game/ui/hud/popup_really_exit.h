#pragma once

#include "engine/assets/fields.h"
#include "engine/core/ref.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/ui/popup.h"

namespace Orvik::UI {

// The question before the pause leaves the level: true to leave, false to stay. Either button
// answers and closes it.
class PopupReallyExit : public PopupBackdrop<bool> {
public:
    void Reflect(engine::Fields& f) {
        PopupBackdrop<bool>::Reflect(f);
        f("exit", exit);
        f("stay", stay);
        f("text", text);
    }

    ScreenType GetScreenType() const override { return ScreenType::POPUP_REALLY_EXIT; }
    void InitializeScreen() override;

    engine::Ref<engine::Button> exit;
    engine::Ref<engine::Button> stay;
    engine::Ref<engine::Text> text;

private:
    void Choose(bool leave);
};

}  // namespace Orvik::UI
