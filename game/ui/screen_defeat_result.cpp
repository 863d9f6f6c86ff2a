#include "game/ui/screen_defeat_result.h"

#include "game/core/runtime.h"

namespace Orvik::UI {

void ScreenDefeatResult::InitializeScreen() {
    if (engine::Button* button = _continueButton.get())
        button->onClick.AddListener([] {
            if (::Runtime* runtime = ::Runtime::Instance()) runtime->GoToMenu();
        });
}

}  // namespace Orvik::UI
