#pragma once

#include <vector>

#include "engine/assets/fields.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/ui/button.h"
#include "game/ui/screen.h"

namespace Orvik::UI {

class BundleCard;

// The shop: one card per bundle of the purchases table's ActiveBundles, in that order, in a
// vertical scroll, made once when first shown or asked for and refreshed on every show.
class ShopScreen : public Screen {
public:
    void Reflect(engine::Fields& f);

    ScreenType GetScreenType() const override { return ScreenType::SCREEN_SHOP; }
    void InitializeScreen() override;
    void Show(Action onComplete = {}) override;
    void ShowInstant() override;

    // Unlocks the main menu and goes back to it.
    void Back();
    // The live cards, in order; made now when they were not yet.
    std::vector<BundleCard*> Offers();

    engine::Ref<engine::Button> _backBtn;
    engine::Ref<engine::Transform> _contentRoot;
    std::vector<engine::Ref<BundleCard>> _offers;

private:
    void ShowCommon();
    void MakeCards();

    bool made_ = false;
};

}  // namespace Orvik::UI
