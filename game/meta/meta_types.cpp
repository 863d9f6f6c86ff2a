/*
 * Ties the C++ classes of the menu screens to the text names under which engine::Types registers
 * them. It holds one free function and no state: each call pairs a class, given as a template
 * argument, with a string literal, and the includes are there to make those classes known. The
 * compiler does not compare the class with the string, so a renamed class keeps its old string
 * until someone edits it by hand.
 */
#include "game/meta/meta_types.h"

#include "engine/assets/types.h"
#include "game/meta/abilities_preview_scene.h"
#include "game/meta/fade_puncher.h"
#include "game/meta/fake_screen_skins.h"
#include "game/meta/herobase/laboratory.h"
#include "game/meta/herobase/laboratory_3d_clickable.h"
#include "game/meta/herobase/laboratory_item.h"
#include "game/meta/herobase/laboratory_reward_item.h"
#include "game/meta/herobase/laboratory_unlock_item.h"
#include "game/meta/herobase/laboratory_upgrade_item.h"
#include "game/meta/herobase/lock_item.h"
#include "game/meta/herobase/main_nav_bar_btn_hero_base.h"
#include "game/meta/herobase/screen_laboratory.h"
#include "game/meta/herobase/screen_locked_room.h"
#include "game/meta/herobase/widget_laboratory_get_tokens_button.h"
#include "game/meta/herobase/widget_laboratory_item_description_popup.h"
#include "game/meta/herobase/widget_laboratory_level_progress_bar.h"
#include "game/meta/herobase/widget_laboratory_rewards_bar.h"
#include "game/meta/location_list.h"
#include "game/meta/location_list_item.h"
#include "game/meta/main_nav_bar.h"
#include "game/meta/main_nav_bar_btn.h"
#include "game/meta/main_nav_bar_btn_skins.h"
#include "game/meta/new_screen_skins.h"
#include "game/meta/new_skin_screen_item.h"
#include "game/meta/new_skin_scrolling_man.h"
#include "game/meta/old_screen_skins.h"
#include "game/meta/old_skin_screen_item.h"
#include "game/meta/placeholder_screens.h"
#include "game/meta/screen_location_list.h"
#include "game/meta/screen_navigation.h"
#include "game/meta/screen_talents.h"
#include "game/meta/selection/fake_scroll_item.h"
#include "game/meta/selection/main_nav_bar_btn_abilities.h"
#include "game/meta/selection/main_nav_bar_btn_superpowers.h"
#include "game/meta/selection/screen_abilities.h"
#include "game/meta/selection/screen_abilities_ability_scroll_item.h"
#include "game/meta/selection/screen_abilities_dot.h"
#include "game/meta/selection/screen_abilities_empty_ability.h"
#include "game/meta/selection/screen_abilities_page_item.h"
#include "game/meta/selection/screen_superpowers.h"
#include "game/meta/selection/screen_superpowers_superpower_scroll_item.h"
#include "game/meta/selection/scroll_drag_relay.h"
#include "game/meta/skins_tab.h"
#include "game/meta/talent_list_item.h"
#include "game/meta/talent_widget.h"
#include "game/meta/talents_layout.h"
#include "game/meta/widget_progression.h"
#include "game/meta/widget_settings_button.h"
#include "game/meta/widget_settings_screen.h"
#include "game/meta/widget_skins_button.h"
#include "platform/video/video_player.h"

// Runs from top to bottom without looking at a result, so the function itself reports neither a
// forgotten class nor a string used twice.
void RegisterMetaTypes() {
    engine::Types::Register<Orvik::UI::MainNavBar>("MainNavBar");
    engine::Types::Register<Orvik::UI::MainNavBarBtn>("MainNavBarBtn");
    engine::Types::Register<Orvik::UI::ScreenLocationList>("ScreenLocationList");
    // The string leaves out the namespace, here the nested Components, so two classes of the same
    // name in different namespaces would ask for the same string.
    engine::Types::Register<Orvik::UI::Components::LocationList>("LocationList");
    engine::Types::Register<Orvik::UI::Components::LocationListItem>("LocationListItem");
    // The one class here that comes from the platform namespace and not from the game's own code.
    engine::Types::Register<platform::VideoPlayer>("VideoPlayer");  // the cards' previews
    // NewScreenSkins reaches this class through Instance() and uses the result without a null test
    // during set-up, show and hide, so the preview scene has to exist before that screen is set
    // up.
    engine::Types::Register<Orvik::UI::AbilitiesPreviewScene>("AbilitiesPreviewScene");
    // This class and Laboratory sit in the global namespace, unlike LaboratoryUnlockItem and the
    // other laboratory types further down, so they are written without Orvik::UI.
    engine::Types::Register<LaboratoryItem>("LaboratoryItem");
    engine::Types::Register<Laboratory>("Laboratory");
    engine::Types::Register<Orvik::UI::LockItem>("LockItem");
    engine::Types::Register<Orvik::UI::ScreenLockedRoom>("ScreenLockedRoom");
    engine::Types::Register<Orvik::UI::ScreenLaboratory>("ScreenLaboratory");
    engine::Types::Register<Orvik::UI::MainNavBarBtnHeroBase>("MainNavBarBtnHeroBase");
    engine::Types::Register<Orvik::UI::ScreenAbilities>("ScreenAbilities");
    engine::Types::Register<Orvik::UI::ScreenAbilitiesAbilityScrollItem>("ScreenAbilitiesAbilityScrollItem");
    engine::Types::Register<Orvik::UI::ScreenAbilitiesEmptyAbility>("ScreenAbilitiesEmptyAbility");
    engine::Types::Register<Orvik::UI::FakeScrollItem>("FakeScrollItem");
    engine::Types::Register<Orvik::UI::ScreenAbilitiesPageItem>("ScreenAbilitiesPageItem");
    engine::Types::Register<Orvik::UI::ScreenAbilitiesDot>("ScreenAbilitiesDot");
    engine::Types::Register<Orvik::UI::ScrollDragRelay>("ScrollDragRelay");
    engine::Types::Register<Orvik::UI::ScreenSuperpowers>("ScreenSuperpowers");
    engine::Types::Register<Orvik::UI::ScreenSuperpowersSuperpowerScrollItem>(
        "ScreenSuperpowersSuperpowerScrollItem");
    engine::Types::Register<Orvik::UI::MainNavBarBtnAbilities>("MainNavBarBtnAbilities");
    engine::Types::Register<Orvik::UI::MainNavBarBtnSuperpowers>("MainNavBarBtnSuperpowers");
    engine::Types::Register<Orvik::UI::WidgetProgression>("WidgetProgression");
    // No include carries this class's name, so look for its declaration by class name and not by
    // file name.
    engine::Types::Register<Orvik::UI::WidgetProgressionLevel>("WidgetProgressionLevel");
    engine::Types::Register<Orvik::UI::LaboratoryUnlockItem>("LaboratoryUnlockItem");
    engine::Types::Register<Orvik::UI::LaboratoryUpgradeItem>("LaboratoryUpgradeItem");
    engine::Types::Register<Orvik::UI::Laboratory3DClickable>("Laboratory3DClickable");
    engine::Types::Register<Orvik::UI::LaboratoryRewardItem>("LaboratoryRewardItem");
    engine::Types::Register<Orvik::UI::WidgetLaboratoryGetTokensButton>("WidgetLaboratoryGetTokensButton");
    engine::Types::Register<Orvik::UI::WidgetLaboratoryItemDescriptionPopup>(
        "WidgetLaboratoryItemDescriptionPopup");
    engine::Types::Register<Orvik::UI::WidgetLaboratoryLevelProgressBar>("WidgetLaboratoryLevelProgressBar");
    engine::Types::Register<Orvik::UI::WidgetLaboratoryRewardsBar>("WidgetLaboratoryRewardsBar");
    // NewScreenSkins::CheckRarities looks for this component on the card prefab; without it the
    // set-up throws as soon as it checks a skin against the card.
    engine::Types::Register<Orvik::UI::NewSkinScreenItem>("NewSkinScreenItem");
    // NewScreenSkins::MakeTabs asks each tab object for this component and adds one if the object
    // has none.
    engine::Types::Register<Orvik::UI::SkinsTab>("SkinsTab");
    // Optional on the skins screen's object: NewScreenSkins tests for it before using it, and
    // without it the tabs are still made but not snapped into place.
    engine::Types::Register<Orvik::UI::NewSkinScrollingMan>("NewSkinScrollingMan");
    engine::Types::Register<Orvik::UI::NewScreenSkins>("NewScreenSkins");
    // Has its own entry beside NewScreenSkins, as the two are separate classes: the UI manager
    // deals with this one, which shows and hides the other.
    engine::Types::Register<Orvik::UI::FakeScreenSkins>("FakeScreenSkins");
    // The button has an entry besides that of its base class MainNavBarBtn, since each string
    // stands for exactly one class.
    engine::Types::Register<Orvik::UI::MainNavBarBtnSkins>("MainNavBarBtnSkins");
    engine::Types::Register<Orvik::UI::WidgetSkinsButton>("WidgetSkinsButton");
    engine::Types::Register<Orvik::UI::TalentListItem>("TalentListItem");
    engine::Types::Register<Orvik::UI::TalentWidget>("TalentWidget");
    engine::Types::Register<Orvik::UI::WidgetSettingsButton>("WidgetSettingsButton");
    engine::Types::Register<Orvik::UI::WidgetSettingsScreen>("WidgetSettingsScreen");
    engine::Types::Register<Orvik::UI::ScreenNavigation>("ScreenNavigation");
    // Like WidgetProgressionLevel, this class, the two after it and ScreenUpgrades further down
    // have no include named after them.
    engine::Types::Register<Orvik::UI::ScreenEquipment>("ScreenEquipment");
    engine::Types::Register<Orvik::UI::ScreenMainStats>("ScreenMainStats");
    engine::Types::Register<Orvik::UI::ScreenNumbers>("ScreenNumbers");
    engine::Types::Register<Orvik::UI::TalentsLayout>("TalentsLayout");
    engine::Types::Register<Orvik::UI::FadePuncher>("FadePuncher");
    engine::Types::Register<Orvik::UI::ScreenTalents>("ScreenTalents");
    engine::Types::Register<Orvik::UI::ScreenUpgrades>("ScreenUpgrades");
    // The old card and screen are registered under names of their own, so they do not clash with
    // NewSkinScreenItem and NewScreenSkins above.
    engine::Types::Register<Orvik::UI::OldSkinScreenItem>("OldSkinScreenItem");
    engine::Types::Register<Orvik::UI::OldScreenSkins>("OldScreenSkins");
}
