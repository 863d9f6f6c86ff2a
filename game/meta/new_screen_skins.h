#pragma once

#include <map>
#include <vector>

#include "engine/assets/fields.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/ui/button.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/toggle_group.h"
#include "game/data/skin_data.h"
#include "game/ui/screen.h"

class Ragdoll;

namespace Orvik::UI {

class NewSkinScreenItem;
class SkinsTab;
class TabToggle;

// Where the player looks at every hero skin, tries one on the preview hero and equips it: a tab
// per rarity of the skins table (in the order of the rarity values), each a grid of cards three
// wide, moved by tapping a tab title or swiping sideways, rows by swiping up and down. It is shown
// and hidden only through FakeScreenSkins, the screen the UI manager knows.
class NewScreenSkins : public Screen {
public:
    using Rarity = Orvik::Data::SkinRarityData::Rarity;
    using SkinID = Orvik::Data::SkinData::ItemID;

    NewScreenSkins();
    void Reflect(engine::Fields& f);

    // Checks the data and plans the tabs once: which skins the level has found, in which order
    // their cards go, and whether one is found and unseen (the menu's badge). Throws, with the
    // screen hidden, for a skin whose rarity has no effect object or no card parts. The tabs and
    // cards themselves are made at the first show.
    void InitializeScreen() override;
    // Makes the tabs and cards on the first show, refreshes them from the save, then shows. A
    // screen that could not be set up calls back at once and stays hidden.
    void Show(Action onComplete = {}) override;
    void ShowInstant() override;
    // Reports the equip, marks found cards seen, then hides.
    void Hide(Action onComplete = {}) override;
    // Also at the UI manager's start, when nothing was shown: then only the base hide.
    void HideInstant() override;

    // A purchase granted the skin: its card takes the owned look.
    void UpdateInAppSkinItem(SkinID skinId);
    // The row that shows the previewed card of the tab.
    int FindRow(const SkinsTab& tab) const;
    void ShowRarityVfx(Rarity rarity);
    // The tab handler of tab t, run by its title toggle.
    void OnTabActivated(int t, bool on);

    // The set-up passed its checks.
    bool Built() const { return checked_; }
    // The tabs and cards have been made.
    bool TabsMade() const { return made_; }

    engine::Ref<engine::RawImage> _preview;
    std::map<Rarity, engine::Ref<engine::GameObject>> _vfxes;
    engine::Ref<Ragdoll> _uiIdleRagdoll;
    engine::Ref<engine::Button> _backBtn;
    engine::Ref<engine::ToggleGroup> _tabToggleRoot;
    engine::Ref<engine::RectTransform> _contentRoot;
    engine::Ref<engine::GameObject> _itemPrefab;
    engine::Ref<engine::GameObject> _tabPfb;
    engine::Ref<engine::GameObject> tabTogglePfb;
    int _itemsOnPage = 8;
    SkinID _lastInGameEquippedSkinId = SkinID::STANDARD;
    engine::Ref<NewSkinScreenItem> _selectedItem;
    bool _equippedNewSkin = false;
    std::vector<engine::Ref<SkinsTab>> _tabs;
    std::vector<engine::Ref<TabToggle>> _tabToggles;
    int _lastTabShowing = 0;
    // Some found skin is unseen; outlives the screen, read through FakeScreenSkins::Notification.
    static bool _notification;

private:
    // Every skin's rarity has an effect object and card parts; throws naming the first that has not.
    void CheckRarities() const;
    // The tabs and cards, once, from the plan of the set-up.
    void MakeTabs();
    // Steps of a show before the base show, and of a hide before the base hide.
    void Refresh();
    void Leave();
    void BackToMenu();

    struct PlannedTab {
        Orvik::Data::SkinRarityData rarity;
        std::vector<Orvik::Data::SkinData> skins;
    };
    std::vector<PlannedTab> planned_;
    // Skins given the owned look before the cards were made.
    std::vector<SkinID> inAppLooks_;
    bool checked_ = false;
    bool made_ = false;
};

}  // namespace Orvik::UI
