/*
 * Ties the UI classes to the text names by which the engine's type registry knows them. It is one
 * flat function of independent calls, each giving a class as the template argument and its name as
 * a string, with no state kept here. The names are the bare class names without their namespace,
 * except for one that would clash with a class elsewhere.
 */
#include "game/ui/ui_types.h"

#include "engine/assets/types.h"
#include "game/ui/announcer.h"
#include "game/ui/announcer_location.h"
#include "game/ui/audio_manager.h"
#include "game/ui/coins_counter.h"
#include "game/ui/combo_counter.h"
#include "game/ui/energy_counter.h"
#include "game/ui/health_bar.h"
#include "game/ui/hp_overlay.h"
#include "game/ui/hud/button_direction_control.h"
#include "game/ui/hud/button_super_punch.h"
#include "game/ui/hud/enemy_detector.h"
#include "game/ui/hud/low_hp_indicator.h"
#include "game/ui/hud/pause_popup_ability_item.h"
#include "game/ui/hud/popup_pause.h"
#include "game/ui/hud/popup_really_exit.h"
#include "game/ui/hud/screen_controls.h"
#include "game/ui/hud/screen_top_hud.h"
#include "game/ui/i_phone_x_ui_fixer.h"
#include "game/ui/keys_counter.h"
#include "game/ui/loader_node.h"
#include "game/ui/notifications.h"
#include "game/ui/popup_continue.h"
#include "game/ui/popup_countdown.h"
#include "game/ui/popup_no_energy.h"
#include "game/ui/popup_no_internet.h"
#include "game/ui/popup_revive.h"
#include "game/ui/results/over_ui_object.h"
#include "game/ui/results/popup_ability.h"
#include "game/ui/results/popup_result.h"
#include "game/ui/results/screen_booster.h"
#include "game/ui/results/screen_new_skin.h"
#include "game/ui/results/screen_win_result.h"
#include "game/ui/results/widget_game_over_ui.h"
#include "game/ui/screen.h"
#include "game/ui/screen_defeat_result.h"
#include "game/ui/screen_quests.h"
#include "game/ui/tap_count.h"
#include "game/ui/text_replacer.h"
#include "game/ui/tokens_counter.h"
#include "game/ui/tweens/tween_groups.h"
#include "game/ui/tweens/tween_kinds.h"
#include "game/ui/ui_manager.h"
#include "game/ui/up_bar_counter.h"
#include "game/ui/wave_indicator.h"
#include "game/ui/widget_level.h"
#include "game/ui/widget_wave.h"
#include "game/ui/widgets/button_ads_available.h"
#include "game/ui/widgets/button_scale_behaviour.h"
#include "game/ui/widgets/button_sound_behaviour.h"
#include "game/ui/widgets/button_yoyo.h"
#include "game/ui/widgets/linear_progress.h"
#include "game/ui/widgets/notification_mark.h"
#include "game/ui/widgets/play_widget.h"
#include "game/ui/widgets/radial_progress.h"
#include "game/ui/widgets/slide_toggle.h"
#include "game/ui/widgets/tab_toggle.h"
#include "game/ui/widgets/value_counter.h"
#include "game/ui/xp_bar.h"

// A new UI class needs its header among the includes and a call here with a name not yet taken.
// The string is separate from the C++ name: renaming a class does not change it, and changing the
// string breaks whatever refers to the class by the old one.
void RegisterUiTypes() {
    // The base class has a name of its own beside the screens derived from it, so a plain Screen
    // can be asked for by name too.
    engine::Types::Register<Orvik::UI::Screen>("Screen");
    engine::Types::Register<Orvik::UI::UIManager>("UIManager");
    // UIManager::ShowPopup finds a popup by a dynamic cast over its screens, so an object of a
    // derived class would serve there as well.
    engine::Types::Register<Orvik::UI::PopupNoEnergy>("PopupNoEnergy");
    engine::Types::Register<Orvik::UI::PopupNoInternet>("PopupNoInternet");
    engine::Types::Register<Orvik::UI::PopupContinue>("PopupContinue");
    engine::Types::Register<Orvik::UI::LoaderNode>("LoaderNode");
    // Classes written without Orvik:: are declared in the global namespace. Since the strings
    // leave the namespace out, nothing in them shows the difference.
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
    // Global as well, which is why UIManager, itself inside Orvik::UI, spells the type with a
    // leading ::.
    engine::Types::Register<Notifications>("Notifications");
    engine::Types::Register<Orvik::UI::PopupRevive>("PopupRevive");
    engine::Types::Register<Orvik::UI::PopupCountdown>("PopupCountdown");
    engine::Types::Register<Orvik::UI::ScreenDefeatResult>("ScreenDefeatResult");
    engine::Types::Register<Orvik::UI::ScreenWinResult>("ScreenWinResult");
    engine::Types::Register<Orvik::UI::ScreenNewSkin>("ScreenNewSkin");
    // UIManager::Setup looks this one up by its exact class. If a derived class stood in the scene
    // instead, the lookup would miss it and the counter stack would start from zero.
    engine::Types::Register<Orvik::UI::CoinsCounter>("CoinsCounter");
    engine::Types::Register<Orvik::UI::KeysCounter>("KeysCounter");
    engine::Types::Register<Orvik::UI::TokensCounter>("TokensCounter");
    engine::Types::Register<Orvik::UI::EnergyCounter>("EnergyCounter");
    engine::Types::Register<Orvik::UI::ScreenControls>("ScreenControls");
    engine::Types::Register<ButtonDirectionControl>("ButtonDirectionControl");
    engine::Types::Register<ButtonSuperPunch>("ButtonSuperPunch");
    engine::Types::Register<Orvik::UI::AnnouncerLocation>("AnnouncerLocation");
    // No header above bears this class's name, so it comes in through another one; the same goes
    // for SecretItem and BoosterLevel further down. Removing an include that looks unused can
    // therefore break a call here.
    engine::Types::Register<Orvik::UI::AnnouncerLocationItem>("AnnouncerLocationItem");
    // The tween classes come from Orvik::Tweens and bring their own Tween prefix, which keeps
    // their short names apart from the widgets' even without the namespace.
    engine::Types::Register<Orvik::Tweens::TweenCanvasGroup>("TweenCanvasGroup");
    engine::Types::Register<Orvik::Tweens::TweenColor>("TweenColor");
    engine::Types::Register<Orvik::Tweens::TweenFov>("TweenFov");
    engine::Types::Register<Orvik::Tweens::TweenPosition>("TweenPosition");
    engine::Types::Register<Orvik::Tweens::TweenPositionGlobal>("TweenPositionGlobal");
    engine::Types::Register<Orvik::Tweens::TweenRectTransformPosition>("TweenRectTransformPosition");
    engine::Types::Register<Orvik::Tweens::TweenRectTransformSize>("TweenRectTransformSize");
    engine::Types::Register<Orvik::Tweens::TweenRotation>("TweenRotation");
    engine::Types::Register<Orvik::Tweens::TweenRotationEulers>("TweenRotationEulers");
    engine::Types::Register<Orvik::Tweens::TweenScale>("TweenScale");
    engine::Types::Register<Orvik::Tweens::TweenShaderColor>("TweenShaderColor");
    engine::Types::Register<Orvik::Tweens::TweenShaderFloat>("TweenShaderFloat");
    engine::Types::Register<Orvik::Tweens::TweenSpriteAnimation>("TweenSpriteAnimation");
    engine::Types::Register<Orvik::Tweens::TweenUiPosition>("TweenUiPosition");
    // Groups are registered like the single tweens, each under its own name.
    engine::Types::Register<Orvik::Tweens::TweenGroup>("TweenGroup");
    engine::Types::Register<Orvik::Tweens::TweenGroupComposite>("TweenGroupComposite");
    engine::Types::Register<Orvik::Tweens::TweenAnimationClip>("TweenAnimationClip");
    engine::Types::Register<Orvik::UI::PlayWidget>("PlayWidget");
    engine::Types::Register<ButtonScaleBehaviour>("ButtonScaleBehaviour");
    engine::Types::Register<ButtonSoundBehaviour>("ButtonSoundBehaviour");
    engine::Types::Register<Orvik::UI::ButtonYoyo>("ButtonYoyo");
    engine::Types::Register<Orvik::UI::ButtonAdsAvailable>("ButtonAdsAvailable");
    engine::Types::Register<Orvik::UI::TabToggle>("TabToggle");
    engine::Types::Register<Orvik::UI::NotificationMark>("NotificationMark");
    engine::Types::Register<SlideToggle>("SlideToggle");
    engine::Types::Register<Orvik::UI::LinearProgress>("LinearProgress");
    engine::Types::Register<Orvik::UI::RadialProgress>("RadialProgress");
    engine::Types::Register<Orvik::UI::PopupResult>("PopupResult");
    // The level graph's node of the same name has the short one.
    engine::Types::Register<Orvik::UI::Announcer>("Orvik.UI.Announcer");
    // Keeps the short form: only the plain Announcer needs its name written out with the
    // namespace.
    engine::Types::Register<Orvik::UI::AnnouncerMoreDamage>("AnnouncerMoreDamage");
    engine::Types::Register<Orvik::UI::XPBar>("XPBar");
    engine::Types::Register<Orvik::UI::WidgetLevel>("WidgetLevel");
    engine::Types::Register<Orvik::UI::ScreenQuests>("ScreenQuests");
    engine::Types::Register<Orvik::UI::WidgetGameOverUI>("WidgetGameOverUI");
    // The coin and token variants are separate classes, so each has its own name, though no header
    // is named after either.
    engine::Types::Register<Orvik::UI::CoinOverUIObject>("CoinOverUIObject");
    engine::Types::Register<Orvik::UI::TokenOverUIObject>("TokenOverUIObject");
    engine::Types::Register<Orvik::UI::PopupAbility>("PopupAbility");
    engine::Types::Register<Orvik::UI::SecretItem>("SecretItem");
    engine::Types::Register<Orvik::UI::ScreenBooster>("ScreenBooster");
    engine::Types::Register<Orvik::UI::BoosterLevel>("BoosterLevel");
    engine::Types::Register<Orvik::UI::ScreenTopHUD>("ScreenTopHUD");
    engine::Types::Register<Orvik::UI::EnemyDetector>("EnemyDetector");
    // Another global class; UIManager refers to it as ::LowHPIndicator and switches its check on
    // in Setup.
    engine::Types::Register<LowHPIndicator>("LowHPIndicator");
    engine::Types::Register<Orvik::UI::PopupPause>("PopupPause");
    engine::Types::Register<PausePopupAbilityItem>("PausePopupAbilityItem");
    // The calls use nothing from one another, so a new one can join the group it belongs to
    // instead of going at the end.
    engine::Types::Register<Orvik::UI::PopupReallyExit>("PopupReallyExit");
}
