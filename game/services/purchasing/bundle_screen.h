#pragma once

#include <memory>

#include "engine/assets/fields.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/raw_image.h"
#include "game/ui/screen.h"

namespace Orvik::Purchasing {
class StarterPackPurchaseObject;
}

namespace Waiters {
class Waiter;
}

namespace Orvik::UI {

class BundleCard;

// The starter-pack offer: the preview stage's picture of the pack and the pack's card. A
// purchase locks the back button until it ends; a bought pack goes back to the main menu after
// _closeAfterPurchaseDelay seconds of game time.
class BundleScreen : public Screen {
public:
    void Reflect(engine::Fields& f);

    ScreenType GetScreenType() const override { return ScreenType::SCREEN_BUNDLE_OFFER; }
    void InitializeScreen() override;
    void Show(Action onComplete = {}) override;
    void ShowInstant() override;
    void Hide(Action onComplete = {}) override;
    void HideInstant() override;

    // The preview camera's texture on _preview; one of the image's size when the camera has none.
    void InitPreview();
    void OnPurchaseInitiated(BundleCard* card);
    void OnPurchaseComplete(BundleCard* card, bool success);
    void Back();

    engine::Ref<engine::Button> _backBtn;
    engine::Ref<engine::Transform> _offerRoot;
    engine::Ref<engine::RawImage> _preview;
    float _closeAfterPurchaseDelay = 3;  // seconds, game time
    engine::Ref<Orvik::Purchasing::StarterPackPurchaseObject> _bundle;
    engine::Ref<BundleCard> _offerCard;

private:
    void ShowCommon();
    void HideCommon(bool wasShown);

    engine::Subscription initiated_;
    engine::Subscription completed_;
    std::shared_ptr<Waiters::Waiter> closing_;
};

}  // namespace Orvik::UI
