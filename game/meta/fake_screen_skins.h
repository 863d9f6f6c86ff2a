#pragma once

#include "engine/assets/fields.h"
#include "engine/core/ref.h"
#include "game/ui/screen.h"

namespace Orvik::UI {

class NewScreenSkins;

// The skins screen as the UI manager knows it (SCREEN_SKINS): it passes every set-up, show and
// hide on to the rarity-tab screen and keeps the older paged screen switched off. Its own object
// holds nothing to see.
class FakeScreenSkins : public Screen {
public:
    void Reflect(engine::Fields& f);

    void InitializeScreen() override;
    void Show(Action onComplete = {}) override;
    void ShowInstant() override;
    void Hide(Action onComplete = {}) override;
    void HideInstant() override;

    // Some found skin is unseen.
    static bool Notification();

    engine::Ref<Screen> _oldSkinsScreen;
    engine::Ref<NewScreenSkins> _newSkinsScreen;
};

}  // namespace Orvik::UI
