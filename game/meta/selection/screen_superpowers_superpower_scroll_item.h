/*
 * Declares a selectable superpower slot that holds its own record, a few flags and Refs to its
 * scene parts. Reflect names the parts, Init supplies the record and the screen, and from then on
 * SetSelected and Refresh keep flags, visuals and save in step.
 */
#pragma once

#include "engine/assets/fields.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/data/superpower_data.h"
#include "game/meta/selection/i_selectable_item.h"

namespace Orvik::UI {

// A declaration is enough here, as the header uses the screen only by reference and through a Ref.
class ScreenSuperpowers;

// One superpower of the superpower screen. Superpowers are won, not bought: a slot not owned shows
// no icon and offers nothing.
class ScreenSuperpowersSuperpowerScrollItem : public engine::Behaviour, public ISelectableItem {
public:
    using SuperpowerID = Orvik::Data::SuperpowerData::ItemID;

    // Covers the scene parts alone; the record and the screen come from Init, and the flags are
    // set while running.
    void Reflect(engine::Fields& f) {
        f("unlockedIcon", unlockedIcon);
        f("selectBtn", selectBtn);
        f("notification", notification);
        f("selectedShine", selectedShine);
    }

    void Init(const Orvik::Data::SuperpowerData& record, ScreenSuperpowers& screen);

    engine::Transform* Transform() override { return transform(); }
    bool Selected() const override { return selected; }
    void SetSelected(bool value) override;
    void Refresh() override;
    // Marks the superpower used, once, and saves.
    void SetUsed();
    void OnTap();
    const Orvik::Data::SuperpowerData& Data() const { return data; }
    SuperpowerID Id() const { return data.itemId; }

    engine::Ref<engine::Image> unlockedIcon;
    // Held by value, so the slot does not depend on how long the record given to Init lives.
    Orvik::Data::SuperpowerData data;
    // As of the last Refresh; OnTap asks the inventory again instead of relying on it.
    bool unlocked = false;
    bool selected = false;
    engine::Ref<engine::Button> selectBtn;
    engine::Ref<engine::GameObject> notification;
    bool used = false;
    engine::Ref<engine::GameObject> selectedShine;
    engine::Ref<ScreenSuperpowers> screenAbilities;
};

}  // namespace Orvik::UI
