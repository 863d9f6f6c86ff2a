#pragma once

#include "engine/assets/fields.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/ui/button.h"
#include "game/ui/screen.h"

namespace Orvik::UI {

// The no-ads offer, the composition OFFER_NO_ADS: its buy button sells the product, its back
// button returns to the main menu. It closes the same way by itself once no-ads is bought or a
// restore succeeds.
class PopupNoAds : public Screen {
public:
    void Reflect(engine::Fields& f);

    void InitializeScreen() override;
    void Show(Action onComplete = {}) override;
    void ShowInstant() override;
    void Hide(Action onComplete = {}) override;

    void PurchaseRestored(bool success);
    void PurchaseCompleted(bool success, const std::string& id);

    engine::Ref<engine::Button> backBtn;

private:
    void Listen();
    // Hides, then unlocks the main-menu buttons and goes back to META_MAIN.
    void Close();

    engine::Subscription restored_;
    engine::Subscription completed_;
};

}  // namespace Orvik::UI
