#pragma once

#include "engine/assets/fields.h"
#include "engine/core/ref.h"
#include "engine/math/vector.h"
#include "engine/ui/button.h"
#include "game/data/laboratory_item_data.h"
#include "game/ui/screen.h"

namespace Orvik::UI {

// The UI layer over the hero-base room. So far only the way out: its back button leaves the base
// through the covering transition; the build and upgrade buttons come with the base screen.
class ScreenLaboratory : public Screen {
public:
    void Reflect(engine::Fields& f);

    ScreenType GetScreenType() const override { return ScreenType::WIDGET_LABORATORY_SCREEN; }
    void InitializeScreen() override;

    // Ignored while UI input is off. Once the transition covers the scene: the room goes, the
    // main-menu buttons come back, the level's hero returns to its lobby idle, and the main menu
    // shows.
    void Back();
    // Where the room wants an item's buttons (canvas point); no buttons exist yet.
    void SetItemUIPos(Orvik::Data::LaboratoryItemData::ItemID itemId, engine::Vector3 pos);

    engine::Ref<engine::Button> _backBtn;
};

}  // namespace Orvik::UI
