#pragma once

#include "engine/assets/fields.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/ui/button.h"
#include "game/ui/screen.h"

namespace Orvik::UI {

// The main menu's no-ads button: shown from the table's levelShowNoAds on until no-ads is owned;
// a tap opens the no-ads offer with every other menu button locked. It hides itself once no-ads is
// bought or a restore succeeds.
class NoAdsButton : public Screen {
public:
    void Reflect(engine::Fields& f);

    void InitializeScreen() override;
    void Show(Action onComplete = {}) override;
    void ShowInstant() override;
    void Hide(Action onComplete = {}) override;

    // The level gate, and the store's events heard until the next animated hide.
    void ShowBtn();
    void PurchaseRestored(bool success);
    void PurchaseCompleted(bool success, const std::string& id);

    engine::Ref<engine::GameObject> root;  // the visible part of the button
    engine::Ref<engine::Button> btn;

private:
    engine::Subscription restored_;
    engine::Subscription completed_;
};

}  // namespace Orvik::UI
