#pragma once

#include <vector>

#include "engine/assets/fields.h"
#include "engine/core/ref.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_rect.h"
#include "game/data/superpower_data.h"
#include "game/meta/selection/i_screen_ability.h"
#include "game/meta/selection/paged_selection_screen.h"

namespace Orvik::UI {

class ScreenSuperpowersSuperpowerScrollItem;

// Where the player picks, among the superpowers won so far, the one the hero fires when the super
// punch is full: eight slots a page, owned ones first, a 2D picture of the pick beside them.
class ScreenSuperpowers : public PagedSelectionScreen,
                          public IScreenAbility<Orvik::Data::SuperpowerData::ItemID> {
public:
    using SuperpowerID = Orvik::Data::SuperpowerData::ItemID;
    static constexpr int kItemsPerPage = 8;

    void Reflect(engine::Fields& f);

    int ItemsPerPage() const override { return kItemsPerPage; }
    ScreenType GetScreenType() const override { return ScreenType::SCREEN_SUPERPOWERS; }
    void InitializeScreen() override;
    void Show(Action onComplete = {}) override;
    void Hide(Action onComplete = {}) override;

    void SetDescription(SuperpowerID id) override;
    void PlaySelectedAbilityFX(SuperpowerID id) override;
    void Unselect() override;
    void ManualSelect() override { logManualEquip = true; }
    void DropSelection() override { Unselect(); }

    // Builds the pages and slots, once; the base calls it when the screen is first on view after
    // AllowLayout.
    void TrueLayout() override;
    // Refreshes every slot not selected.
    void RefreshSuperpowers();
    void OnBack();

    engine::Ref<engine::ScrollRect> scroll;
    engine::Ref<engine::ScrollRect> superpowerScroll;
    engine::Ref<engine::Image> preview;
    engine::Ref<engine::GameObject> superpowerTemplate;
    // Stands for no selection: its picture, title and description.
    Orvik::Data::SuperpowerData noneData;

    SuperpowerID showId = SuperpowerID::NONE;
    std::vector<engine::Ref<ScreenSuperpowersSuperpowerScrollItem>> abilities;

private:
    ScreenSuperpowersSuperpowerScrollItem* SlotOf(SuperpowerID id) const;
};

}  // namespace Orvik::UI
