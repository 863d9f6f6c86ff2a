#pragma once

#include <map>
#include <vector>

#include "engine/assets/fields.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/ui/button.h"
#include "engine/ui/paged_slide_scroller.h"
#include "engine/ui/raw_image.h"
#include "game/data/skin_data.h"
#include "game/ui/screen.h"

class Ragdoll;

namespace Orvik::UI {

class OldSkinScreenItem;

// The older skins screen: every skin in one grid, `_itemsOnPage` to a page of the slide-scroller,
// by unlock level; a tap on an owned skin wears it at once. Nothing in play leads here; the
// console shows it.
class OldScreenSkins : public Screen {
public:
    using Rarity = Orvik::Data::SkinRarityData::Rarity;
    using SkinID = Orvik::Data::SkinData::ItemID;

    void Reflect(engine::Fields& f);

    // Refuses (throws, naming it) a rarity of the skins table that _vfxes has no effect for; marks
    // the skins the level has found and sets the badge flag. The pages and cards wait for the
    // first show.
    void InitializeScreen() override;
    // The cards, in their pages, with the surplus pages removed.
    void InitUI();
    // Makes the pages and cards on the first show.
    void Show(Action onComplete = {}) override;
    void ShowInstant() override;
    void Hide(Action onComplete = {}) override;
    // The preview camera goes off as after a hide: the set-up switched it on.
    void HideInstant() override;
    // Every effect off, then the rarity's on.
    void ShowRarityVfx(Rarity rarity);

    engine::Ref<engine::RawImage> _preview;
    engine::Ref<Ragdoll> _uiIdleRagdoll;
    engine::Ref<engine::Button> _backBtn;
    engine::Ref<engine::GameObject> _itemPrefab;
    engine::Ref<engine::PagedSlideScroller> _itemsSpace;
    int _itemsOnPage = 8;
    bool _logManualEquip = false;
    std::map<Rarity, engine::Ref<engine::GameObject>> _vfxes;
    SkinID _showId = SkinID::STANDARD;
    int _pagesCount = 0;
    engine::Ref<OldSkinScreenItem> _selectedItem;
    std::vector<engine::Ref<OldSkinScreenItem>> _items;
    // Some found skin is unseen; this screen's own flag.
    static bool _notification;

private:
    bool made_ = false;
};

}  // namespace Orvik::UI
