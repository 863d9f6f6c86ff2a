#pragma once

#include <vector>

#include "engine/assets/fields.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/ui/paged_slide_scroller.h"
#include "engine/ui/rect_transform.h"
#include "game/data/skin_data.h"

namespace Orvik::UI {

class NewScreenSkins;
class NewSkinScreenItem;
class TabToggle;

// One rarity tab of the skins screen: its cards on one page, found skins first, then unlocked,
// then by unlock level; and its title's badge while a found card is unseen.
class SkinsTab : public engine::Behaviour {
public:
    using SkinData = Orvik::Data::SkinData;

    static constexpr int kColumns = 3;
    static constexpr float kRowHeight = 400;  // canvas units

    void Reflect(engine::Fields& f);

    // The tab's skins in card order as the save stands, each marked found (and saved) once the
    // player's level reaches it; `unseen` set when one of them is found and not yet seen. The
    // screen works this out at set-up, so the badges need no cards; the cards come with Init.
    static std::vector<SkinData> PlanCards(const Orvik::Data::SkinRarityData& rarity, bool& unseen);
    // A card per skin of `skins` (PlanCards' list), on one page, each showing the save as it is
    // now; a skin without a saved status gets no card.
    void Init(const Orvik::Data::SkinRarityData& rarity, TabToggle* tabToggle, NewScreenSkins& parent,
              const std::vector<SkinData>& skins);
    // One page and one dot, whatever the count.
    void InitPages(int count);
    static std::vector<SkinData>& SortSkins(std::vector<SkinData>& skins);
    // Below 0 puts x first. Found before not found, unlocked before locked, lower unlock level
    // first, and at the same level the one offered on the win screen first; 0 when either skin
    // has no saved status.
    static int ComparisonSkinData(const SkinData& x, const SkinData& y);
    // Brings cards whose status changed forward, moving them in the grid too.
    void SortCards();
    void CheckUnseenSkins();

    // Sizes the tab to the visible area and its pages to the rows of its cards.
    void OnEnable() override;

    // The page the cards go on; the tab's own object before InitPages.
    engine::Transform* FirstPage() const;

    engine::Ref<engine::PagedSlideScroller> _itemsSpace;
    engine::Ref<engine::RectTransform> _pagesRoot;
    engine::Ref<engine::GameObject> _dotsRoot;
    std::vector<engine::Ref<NewSkinScreenItem>> _items;
    engine::Ref<engine::GameObject> _pagePfb;
    engine::Ref<engine::GameObject> _dotPfb;
    Orvik::Data::SkinRarityData _rarity;
    int _pagesCount = 0;
    engine::Ref<NewScreenSkins> _parent;
    engine::Ref<TabToggle> _tabToggle;

private:
    void Layout();
};

}  // namespace Orvik::UI
