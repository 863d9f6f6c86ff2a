#include "game/core/game_types.h"

#include "engine/assets/types.h"
#include "engine/graph/graph.h"
#include "engine/graph/node.h"
#include "game/abilities/ability_combo_counter.h"
#include "game/abilities/ability_shield_absorbing.h"
#include "game/abilities/ability_shield_revive.h"
#include "game/abilities/ability_shield_stealthy.h"
#include "game/abilities/super_punch_meter.h"
#include "game/abilities/superpowers/debris.h"
#include "game/abilities/superpowers/i_crutch_swing.h"
#include "game/abilities/superpowers/superpower_debris_ab_group_1.h"
#include "game/abilities/talent_armor_penetration.h"
#include "game/abilities/talent_attack_speed.h"
#include "game/abilities/talent_glory.h"
#include "game/abilities/talent_income.h"
#include "game/abilities/talent_inspiration.h"
#include "game/abilities/talent_power.h"
#include "game/abilities/talent_recovery.h"
#include "game/abilities/talent_shield.h"
#include "game/abilities/talent_strength.h"
#include "game/combat/affector.h"
#include "game/combat/affector_acid.h"
#include "game/combat/affector_fire.h"
#include "game/combat/affector_speed.h"
#include "game/combat/affector_stun.h"
#include "game/combat/animator_event_handler.h"
#include "game/combat/character.h"
#include "game/combat/character_hero_base.h"
#include "game/combat/damage_visualizer.h"
#include "game/combat/drop.h"
#include "game/combat/fx_attack.h"
#include "game/combat/fx_item.h"
#include "game/combat/fx_pool.h"
#include "game/combat/fx_punch_attack.h"
#include "game/combat/fx_stun.h"
#include "game/combat/gun.h"
#include "game/combat/heal_dig.h"
#include "game/combat/interactive_group.h"
#include "game/combat/punch_attack.h"
#include "game/combat/ragdoll.h"
#include "game/combat/skin_attached_object.h"
#include "game/combat/skin_attached_vip_figure.h"
#include "game/combat/skin_bones_getter.h"
#include "game/combat/toss_attack.h"
#include "game/combat/tossable_object.h"
#include "game/combat/weapon_anim_appear.h"
#include "game/combat/weapon_anim_dissolver.h"
#include "game/combat/weapon_stick_hider.h"
#include "game/core/game_manager.h"
#include "game/core/loading_screen.h"
#include "game/core/main_menu.h"
#include "game/core/pool.h"
#include "game/core/pre_loading_sceen.h"
#include "game/core/runtime.h"
#include "game/core/scene_loader.h"
#include "game/core/simple_pool_object.h"
#include "game/data/data_types.h"
#include "game/enemies/ai.h"
#include "game/enemies/armed_bandit_ai.h"
#include "game/enemies/bandit_ai.h"
#include "game/enemies/enemy.h"
#include "game/enemies/gangster_ai.h"
#include "game/enemies/line_aim.h"
#include "game/enemies/radius_aim.h"
#include "game/enemies/red_area_controller.h"
#include "game/enemies/tall_object.h"
#include "game/enemies/thug_ai.h"
#include "game/enemies/thug_aim.h"
#include "game/enemies/warning_circle_tracker.h"
#include "game/flow/ability_sequence.h"
#include "game/flow/booster_box.h"
#include "game/flow/brunch_launch.h"
#include "game/flow/character_death.h"
#include "game/flow/cutscene.h"
#include "game/flow/death_sequence.h"
#include "game/flow/eye.h"
#include "game/flow/ftue.h"
#include "game/flow/ftue_backdash.h"
#include "game/flow/ftue_utility.h"
#include "game/flow/go_to_composition.h"
#include "game/flow/hard_level_cutscene.h"
#include "game/flow/landing_character.h"
#include "game/flow/launch_location.h"
#include "game/flow/location.h"
#include "game/flow/location_markup.h"
#include "game/flow/play.h"
#include "game/flow/progression_flow.h"
#include "game/flow/result_sequence.h"
#include "game/flow/spawn_character.h"
#include "game/flow/street_environment.h"
#include "game/flow/switch_int_custom.h"
#include "game/flow/talent_cutscene.h"
#include "game/flow/tall_object_chunk.h"
#include "game/flow/wait.h"
#include "game/flow/world.h"
#include "game/meta/abilities_preview_scene.h"
#include "game/meta/location_list.h"
#include "game/meta/location_list_item.h"
#include "game/meta/main_nav_bar.h"
#include "game/meta/main_nav_bar_btn.h"
#include "game/meta/screen_location_list.h"
#include "game/save/boot_strapper.h"
#include "game/save/inventory.h"
#include "game/save/last_chance_write.h"
#include "game/services/ads/ads_manager.h"
#include "game/services/analytics/firebase_remote_config.h"
#include "game/services/analytics_aggregator.h"
#include "game/services/environment_manager.h"
#include "game/services/environment_profile.h"
#include "game/services/notifications/notification_manager.h"
#include "game/services/shop_manager.h"
#include "game/ui/announcer_location.h"
#include "game/ui/audio_manager.h"
#include "game/ui/coins_counter.h"
#include "game/ui/combo_counter.h"
#include "game/ui/energy_counter.h"
#include "game/ui/health_bar.h"
#include "game/ui/hp_overlay.h"
#include "game/ui/hud/button_direction_control.h"
#include "game/ui/hud/button_super_punch.h"
#include "game/ui/hud/screen_controls.h"
#include "game/ui/i_phone_x_ui_fixer.h"
#include "game/ui/keys_counter.h"
#include "game/ui/loader_node.h"
#include "game/ui/notifications.h"
#include "game/ui/popup_continue.h"
#include "game/ui/popup_countdown.h"
#include "game/ui/popup_no_energy.h"
#include "game/ui/popup_no_internet.h"
#include "game/ui/popup_revive.h"
#include "game/ui/results/screen_new_skin.h"
#include "game/ui/results/screen_win_result.h"
#include "game/ui/screen.h"
#include "game/ui/screen_defeat_result.h"
#include "game/ui/tap_count.h"
#include "game/ui/text_replacer.h"
#include "game/ui/tokens_counter.h"
#include "game/ui/ui_manager.h"
#include "game/ui/up_bar_counter.h"
#include "game/ui/wave_indicator.h"
#include "game/ui/widget_wave.h"
#include "game/ui/widgets/value_counter.h"
#include "platform/video/video_player.h"

void RegisterGameTypes() {
    // Each folder keeps its own block; add a type at the end of its folder's block.

    // core: object pool, camera-free start-up, scene loading, the game state.
    engine::Types::Register<Pool>("Pool");
    engine::Types::Register<SimplePoolObject>("SimplePoolObject");
    engine::Types::Register<SceneLoader>("SceneLoader");
    engine::Types::Register<GameManager>("GameManager");
    engine::Types::Register<MainMenu>("MainMenu");
    engine::Types::Register<Orvik::Loading::PreLoadingSceen>("PreLoadingSceen");
    engine::Types::Register<Orvik::Loading::LoadingScreen>("LoadingScreen");
    engine::Types::Register<Runtime>("Runtime");

    // data: the data root, its tables and what the data files name.
    Orvik::Data::RegisterDataTypes();

    // save: the save and the start-up components that stamp it.
    engine::Types::Register<Inventory>("Inventory");
    engine::Types::Register<meta::BootStrapper>("BootStrapper");
    engine::Types::Register<LastChanceWrite>("LastChanceWrite");

    // combat: the hero, attacks, stats, bodies, affectors, drops, effects.
    engine::Types::Register<Ragdoll>("Ragdoll");
    engine::Types::Register<SkinAttachedObject>("SkinAttachedObject");
    engine::Types::Register<SkinAttachedVipFigure>("SkinAttachedVipFigure");
    engine::Types::Register<SkinBonesGetter>("SkinBonesGetter");
    engine::Types::Register<CharacterHeroBase>("CharacterHeroBase");
    engine::Types::Register<Orvik::FX::FXPool>("FXPool");
    engine::Types::Register<Orvik::FX::FXItem>("FXItem");
    engine::Types::Register<Orvik::FX::FXStun>("FXStun");
    engine::Types::Register<Orvik::FX::FXAttack>("FXAttack");
    engine::Types::Register<Orvik::FX::FXPunchAttack>("FXPunchAttack");
    engine::Types::Register<Orvik::FX::HealDig>("HealDig");
    engine::Types::Register<Orvik::FX::DamageVisualizer>("DamageVisualizer");
    engine::Types::Register<Orvik::RuntimeFlow::Affector>("Affector");
    engine::Types::Register<Orvik::RuntimeFlow::AffectorFire>("AffectorFire");
    engine::Types::Register<Orvik::RuntimeFlow::Character>("Character");
    engine::Types::Register<Orvik::RuntimeFlow::AffectorAcid>("AffectorAcid");
    engine::Types::Register<Orvik::RuntimeFlow::AffectorSpeed>("AffectorSpeed");
    engine::Types::Register<Orvik::RuntimeFlow::AffectorStun>("AffectorStun");
    engine::Types::Register<Orvik::RuntimeFlow::PunchAttack, Orvik::RuntimeFlow::Attack>("PunchAttack");
    engine::Types::Register<Orvik::RuntimeFlow::Drop>("Drop");
    engine::Types::Register<Orvik::RuntimeFlow::DropCoin>("DropCoin");
    engine::Types::Register<Orvik::RuntimeFlow::DropHeart>("DropHeart");
    engine::Types::Register<Orvik::RuntimeFlow::DropBerserk>("DropBerserk");
    engine::Types::Register<Orvik::RuntimeFlow::DropWeapon>("DropWeapon");
    engine::Types::Register<Orvik::RuntimeFlow::TossAttack, Orvik::RuntimeFlow::Attack>("TossAttack");
    engine::Types::Register<Orvik::RuntimeFlow::TossableObject>("TossableObject");
    engine::Types::Register<InteractiveGroup>("InteractiveGroup");
    engine::Types::Register<Orvik::RuntimeFlow::WeaponAnimAppear, engine::StateMachineBehaviour>(
        "WeaponAnimAppear");
    engine::Types::Register<Orvik::RuntimeFlow::WeaponAnimDissolver, engine::StateMachineBehaviour>(
        "WeaponAnimDissolver");
    engine::Types::Register<WeaponStickHider>("WeaponStickHider");
    engine::Types::Register<Gun>("Gun");
    engine::Types::Register<AnimatorEventHandler>("AnimatorEventHandler");

    // enemies: the enemy actor, its AI and the enemy kinds.
    engine::Types::Register<Orvik::RuntimeFlow::Enemy>("Enemy");
    engine::Types::Register<RedAreaController>("RedAreaController");
    engine::Types::Register<WarningCircleTracker>("WarningCircleTracker");
    engine::Types::Register<TallObject>("TallObject");
    engine::Types::Register<Orvik::RuntimeFlow::AI>("AI");
    engine::Types::Register<ThugAim>("ThugAim");
    engine::Types::Register<LineAim>("LineAim");
    engine::Types::Register<RadiusAim>("RadiusAim");
    engine::Types::Register<Orvik::RuntimeFlow::ThugAI, Orvik::RuntimeFlow::AI>("ThugAI");
    engine::Types::Register<Orvik::RuntimeFlow::BanditAI, Orvik::RuntimeFlow::AI>("BanditAI");
    engine::Types::Register<Orvik::RuntimeFlow::PunkAI, Orvik::RuntimeFlow::AI>("PunkAI");
    engine::Types::Register<Orvik::RuntimeFlow::ArmedBanditAI, Orvik::RuntimeFlow::AI>("ArmedBanditAI");
    engine::Types::Register<Orvik::RuntimeFlow::GangsterAI, Orvik::RuntimeFlow::AI>("GangsterAI");

    // flow: the level graph and its nodes, the street, the camera rig.
    engine::Types::Register<Eye>("Eye");
    engine::Types::Register<World>("World");
    engine::Types::Register<EnvironmentPiece>("EnvironmentPiece");
    engine::Types::Register<Orvik::RuntimeFlow::Location, engine::Graph>("Location");
    engine::Types::Register<Orvik::RuntimeFlow::LaunchLocation, engine::Node>("LaunchLocation");
    engine::Types::Register<Orvik::RuntimeFlow::Play, engine::Node>("Play");
    engine::Types::Register<Orvik::RuntimeFlow::Cutscene, engine::Node>("Cutscene");
    engine::Types::Register<Orvik::RuntimeFlow::CharacterDeath, engine::Node>("CharacterDeath");
    engine::Types::Register<Orvik::RuntimeFlow::SwitchIntCustom, engine::Node>("SwitchIntCustom");
    engine::Types::Register<Orvik::RuntimeFlow::BrunchLaunch, engine::Node>("BrunchLaunch");
    engine::Types::Register<Orvik::RuntimeFlow::Wait, engine::Node>("Orvik.RuntimeFlow.Wait");
    engine::Types::Register<BoosterBox>("BoosterBox");
    engine::Types::Register<Orvik::RuntimeFlow::GoToComposition, engine::Node>("GoToComposition");
    engine::Types::Register<TallObjectPiece>("TallObjectPiece");
    engine::Types::Register<LocationMarkup>("LocationMarkup");
    engine::Types::Register<Location02Markup>("Location02Markup");
    engine::Types::Register<Orvik::RuntimeFlow::SpawnCharacter, engine::Node>("SpawnCharacter");
    engine::Types::Register<Orvik::RuntimeFlow::LandingCharacter, engine::Node>("LandingCharacter");
    engine::Types::Register<Orvik::RuntimeFlow::FTUE, engine::Node>("FTUE");
    engine::Types::Register<FTUEUtility>("FTUEUtility");
    engine::Types::Register<Orvik::RuntimeFlow::ProgressionFlow, engine::Node>("ProgressionFlow");
    engine::Types::Register<Orvik::RuntimeFlow::ResultSequence, engine::Node>("ResultSequence");
    engine::Types::Register<Orvik::RuntimeFlow::DeathSequence, engine::Node>("DeathSequence");
    engine::Types::Register<Orvik::RuntimeFlow::AbilitySequence, engine::Node>("AbilitySequence");
    engine::Types::Register<Orvik::RuntimeFlow::FTUEBackdash>("FTUEBackdash");
    engine::Types::Register<Orvik::RuntimeFlow::HardLevelCutscene, engine::Node>("HardLevelCutscene");
    engine::Types::Register<Orvik::RuntimeFlow::TalentCutscene, engine::Node>("TalentCutscene");

    // abilities: abilities, superpowers, the super-punch meter, talents.
    engine::Types::Register<Orvik::RuntimeFlow::TalentStrength, Orvik::RuntimeFlow::Talent,
                            Orvik::RuntimeFlow::Ability>("TalentStrength");
    engine::Types::Register<Orvik::RuntimeFlow::TalentPower, Orvik::RuntimeFlow::Talent,
                            Orvik::RuntimeFlow::Ability>("TalentPower");
    engine::Types::Register<Orvik::RuntimeFlow::TalentAttackSpeed, Orvik::RuntimeFlow::Talent,
                            Orvik::RuntimeFlow::Ability>("TalentAttackSpeed");
    engine::Types::Register<Orvik::RuntimeFlow::TalentShield, Orvik::RuntimeFlow::Talent,
                            Orvik::RuntimeFlow::Ability>("TalentShield");
    engine::Types::Register<Orvik::RuntimeFlow::TalentRecovery, Orvik::RuntimeFlow::Talent,
                            Orvik::RuntimeFlow::Ability>("TalentRecovery");
    engine::Types::Register<Orvik::RuntimeFlow::TalentInspiration, Orvik::RuntimeFlow::Talent,
                            Orvik::RuntimeFlow::Ability>("TalentInspiration");
    engine::Types::Register<Orvik::RuntimeFlow::TalentIncome, Orvik::RuntimeFlow::Talent,
                            Orvik::RuntimeFlow::Ability>("TalentIncome");
    engine::Types::Register<Orvik::RuntimeFlow::TalentArmorPenetration, Orvik::RuntimeFlow::Talent,
                            Orvik::RuntimeFlow::Ability>("TalentArmorPenetration");
    engine::Types::Register<Orvik::RuntimeFlow::TalentGlory, Orvik::RuntimeFlow::Talent,
                            Orvik::RuntimeFlow::Ability>("TalentGlory");
    engine::Types::Register<Orvik::RuntimeFlow::AbilityShieldRevive, Orvik::RuntimeFlow::Ability>(
        "AbilityShieldRevive");
    engine::Types::Register<Orvik::RuntimeFlow::AbilityComboCounter, Orvik::RuntimeFlow::Ability>(
        "AbilityComboCounter");
    engine::Types::Register<Orvik::RuntimeFlow::AbilityShieldAbsorbing, Orvik::RuntimeFlow::Ability>(
        "AbilityShieldAbsorbing");
    engine::Types::Register<Orvik::RuntimeFlow::SuperPunchMeter>("SuperPunchMeter");
    engine::Types::Register<Orvik::RuntimeFlow::SuperpowerDebris_ABGroup_1, Orvik::RuntimeFlow::Ability>(
        "SuperpowerDebris_ABGroup_1");
    engine::Types::Register<Orvik::RuntimeFlow::Debris>("Debris");
    engine::Types::Register<ICrutchSwing>("ICrutchSwing");
    engine::Types::Register<Orvik::RuntimeFlow::AbilityShieldStealthy, Orvik::RuntimeFlow::Ability>(
        "AbilityShieldStealthy");

    // ui: the UI manager, screens, popups, widgets, HUD.
    engine::Types::Register<Orvik::UI::Screen>("Screen");
    engine::Types::Register<Orvik::UI::UIManager>("UIManager");
    engine::Types::Register<Orvik::UI::PopupNoEnergy>("PopupNoEnergy");
    engine::Types::Register<Orvik::UI::PopupNoInternet>("PopupNoInternet");
    engine::Types::Register<Orvik::UI::PopupContinue>("PopupContinue");
    engine::Types::Register<Orvik::UI::LoaderNode>("LoaderNode");
    engine::Types::Register<IPhoneXUIFixer>("IPhoneXUIFixer");
    engine::Types::Register<TextReplacer>("TextReplacer");
    engine::Types::Register<TapCount>("TapCount");
    engine::Types::Register<AudioManager>("AudioManager");
    engine::Types::Register<Orvik::UI::ValueCounter>("ValueCounter");
    engine::Types::Register<Orvik::UI::HPOverlay>("HPOverlay");
    engine::Types::Register<Orvik::UI::HealthBar>("HealthBar");
    engine::Types::Register<Orvik::UI::UpBarCounter>("UpBarCounter");
    engine::Types::Register<Orvik::UI::WidgetWave>("WidgetWave");
    engine::Types::Register<Orvik::UI::WaveIndicator>("WaveIndicator");
    engine::Types::Register<Orvik::UI::ComboCounter>("ComboCounter");
    engine::Types::Register<Notifications>("Notifications");
    engine::Types::Register<Orvik::UI::PopupRevive>("PopupRevive");
    engine::Types::Register<Orvik::UI::PopupCountdown>("PopupCountdown");
    engine::Types::Register<Orvik::UI::ScreenDefeatResult>("ScreenDefeatResult");
    engine::Types::Register<Orvik::UI::ScreenWinResult>("ScreenWinResult");
    engine::Types::Register<Orvik::UI::ScreenNewSkin>("ScreenNewSkin");
    engine::Types::Register<Orvik::UI::CoinsCounter>("CoinsCounter");
    engine::Types::Register<Orvik::UI::KeysCounter>("KeysCounter");
    engine::Types::Register<Orvik::UI::TokensCounter>("TokensCounter");
    engine::Types::Register<Orvik::UI::EnergyCounter>("EnergyCounter");
    engine::Types::Register<Orvik::UI::ScreenControls>("ScreenControls");
    engine::Types::Register<ButtonDirectionControl>("ButtonDirectionControl");
    engine::Types::Register<ButtonSuperPunch>("ButtonSuperPunch");
    engine::Types::Register<Orvik::UI::AnnouncerLocation>("AnnouncerLocation");
    engine::Types::Register<Orvik::UI::AnnouncerLocationItem>("AnnouncerLocationItem");

    // meta: the menu hub, selection screens, hero base.
    engine::Types::Register<Orvik::UI::MainNavBar>("MainNavBar");
    engine::Types::Register<Orvik::UI::MainNavBarBtn>("MainNavBarBtn");
    engine::Types::Register<Orvik::UI::ScreenLocationList>("ScreenLocationList");
    engine::Types::Register<Orvik::UI::Components::LocationList>("LocationList");
    engine::Types::Register<Orvik::UI::Components::LocationListItem>("LocationListItem");
    engine::Types::Register<platform::VideoPlayer>("VideoPlayer");  // the cards' previews
    engine::Types::Register<Orvik::UI::AbilitiesPreviewScene>("AbilitiesPreviewScene");

    // services: store, ads, analytics, notifications.
    engine::Types::Register<Orvik::Analytics::AnalyticsAggregator>("AnalyticsAggregator");
    engine::Types::Register<Orvik::Purchasing::ShopManager>("ShopManager");
    engine::Types::Register<Orvik::Analytics::FirebaseRemoteConfig>("FirebaseRemoteConfig");
    engine::Types::Register<Orvik::NotificationManager>("NotificationManager");
    engine::Types::Register<Orvik::EnvironmentManager>("EnvironmentManager");
    engine::Types::Register<Orvik::EnvironmentProfile>("EnvironmentProfile");
    engine::Types::Register<Orvik::Ads::AdsManager>("AdsManager");

    // tools: cheat options and the test range.
}
