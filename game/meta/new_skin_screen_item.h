#pragma once

#include "engine/assets/fields.h"
#include "engine/core/ref.h"
#include "game/meta/skin_screen_item_base.h"

class RuntimeSkinStatus;

namespace engine {
class PagedSlideScroller;
}

namespace Orvik::UI {

class NewScreenSkins;
class SkinsTab;

// One card of a rarity tab on the skins screen, in one of four looks by the skin's saved status:
// covered (not found yet, naming the level that finds it), waiting for rewarded videos (counted
// across visits), for sale for coins, and owned. A tap on a found card tries it on the preview
// hero; an owned one is equipped at once, a locked one only shown.
class NewSkinScreenItem : public SkinScreenItemBase {
public:
    void Reflect(engine::Fields& f);

    // Once, when the tab is built; the scroller is not used.
    void Setup(const SkinData& data, RuntimeSkinStatus& status, NewScreenSkins& screenSkins,
               SkinsTab& skinsTab, engine::PagedSlideScroller* scroller);
    void ScreenShown();
    // A bundle granted the skin: the owned look, without the select button (it comes with the next
    // build).
    void UpdateInAppSkin();
    void UpdateSelectedState();
    void AddAppropriateRarityVfx();

    // Bound to the card's controls.
    void SelectHidden();
    void ClaimByRewardedVideo();
    void Buy();
    void Select();
    void Preview();

    void Unpreview();
    void UnlockSkin() override;

    engine::Ref<NewScreenSkins> _screenSkins;
    engine::Ref<SkinsTab> _skinsTab;
};

}  // namespace Orvik::UI
