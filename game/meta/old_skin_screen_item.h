#pragma once

#include <string>

#include "engine/assets/fields.h"
#include "engine/core/ref.h"
#include "engine/ui/event_interfaces.h"
#include "engine/ui/paged_slide_scroller.h"
#include "game/meta/skin_screen_item_base.h"

class RuntimeSkinStatus;

namespace Orvik::UI {

class OldScreenSkins;

// One card of the older paged skins screen: the looks and unlocks of the skins screen's cards,
// but a tap on an owned skin equips it at once (nothing previews a skin not owned), and a tap
// that ends a page swipe does nothing. Drags that start on the card turn the pages.
class OldSkinScreenItem : public SkinScreenItemBase,
                          public engine::IPointerDownHandler,
                          public engine::IInitializePotentialDragHandler,
                          public engine::IBeginDragHandler,
                          public engine::IDragHandler,
                          public engine::IEndDragHandler {
public:
    void Reflect(engine::Fields& f);

    // Keeps the template's reach-level text, with its placeholder, as the format (or Setup does,
    // when it comes first: a card made inside a hidden screen wakes only once shown).
    void Awake() override;

    void Setup(const SkinData& data, RuntimeSkinStatus& status, OldScreenSkins& parent);
    // Follows the coins and refreshes the buy button; nothing else.
    void ScreenShown();

    // Bound to the card's controls.
    void ClaimByRewardedVideo();
    void Buy();
    void Select();

    void Deselect();
    void UnlockSkin() override;
    void AddAppropriateRarityVfx();

    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnInitializePotentialDrag(engine::PointerEventData& eventData) override;
    void OnBeginDrag(engine::PointerEventData& eventData) override;
    void OnDrag(engine::PointerEventData& eventData) override;
    void OnEndDrag(engine::PointerEventData& eventData) override;

    engine::Ref<OldScreenSkins> _parent;
    std::string _reachLevelTextFormat;
    engine::Ref<engine::PagedSlideScroller> _scroller;

private:
    // The last press ended a page swipe: the tap it made is no choice.
    bool AfterDrag() const;
    void KeepReachFormat();
    bool formatKept_ = false;
    // Equips the skin unless it is worn already.
    void SelectNow();
};

}  // namespace Orvik::UI
