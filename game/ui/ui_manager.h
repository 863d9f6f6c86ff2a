#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/assets/fields.h"
#include "engine/core/exception.h"
#include "engine/core/find.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/transform.h"
#include "engine/math/vector.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/core/utility/singleton.h"
#include "game/data/enemies_data.h"
#include "game/services/ads/ad_result.h"
#include "game/ui/announcer.h"
#include "game/ui/announcer_location.h"
#include "game/ui/combo_counter.h"
#include "game/ui/composition.h"
#include "game/ui/counter.h"
#include "game/ui/hp_overlay.h"
#include "game/ui/hud/low_hp_indicator.h"
#include "game/ui/notifications.h"
#include "game/ui/popup.h"
#include "game/ui/screen.h"
#include "game/ui/screen_type.h"

namespace Orvik::UI {

// The one UI manager of the game scene. It owns the list of every screen, widget and popup of the
// scene and decides which are visible: exactly one composition (a named set of screen types from
// the scene data) is current, and a switch hides the screens that leave, tells those that stay and
// shows the new ones, ending only when every animation has ended; requests made meanwhile wait in
// a queue and run one per ended switch, first in first out. Popups open by class on top, one per
// type, several at once, and answer through the callback given to ShowPopup.
//
// It also gates the main-menu buttons, lays out the paged menu screens once the canvas has a size,
// asks once for a store review, runs the hero-base transition and registers the developer options
// "UI composition NAME" and "UI popup NAME".
class UIManager : public Singleton<UIManager> {
public:
    using Action = Screen::Action;

    void Reflect(engine::Fields& f);

    void Setup() override;
    // The per-frame step: the first layout of the paged menu screens.
    virtual void LayoutWhenCanvasReady();
    void Update() override { LayoutWhenCanvasReady(); }
    void OnDestroy() override;

    Composition CurrentComposition() const { return currentComposition; }
    void GoToComposition(Composition composition);

    // The first screen of `screens` of that type, or null.
    Screen* GetScreen(ScreenType screenType) const;
    // The first screen of `screens` whose class is exactly T (a subclass does not match), or null.
    template <class T>
    T* GetScreen() const {
        for (const auto& ref : screens)
            if (Screen* screen = ref.get(); screen && engine::IsExactly<T>(*screen))
                return static_cast<T*>(screen);
        return nullptr;
    }

    // Opens the first screen of `screens` that is a TPopup (or derives from it): it logs
    // "showing popup: {type}", registers it, hands it the callback and shows it. A popup whose type
    // is open already is refused with the warning "cannot show popup {type} twice" and its callback
    // dropped. Throws engine::Exception "popup TResult is not found" when there is no such screen.
    template <class TPopup>
    void ShowPopup(typename TPopup::Result popupResult = {}) {
        for (const auto& ref : screens)
            if (auto* popup = dynamic_cast<TPopup*>(ref.get())) {
                OpenPopup(popup, [popup, popupResult = std::move(popupResult)] {
                    popup->InjectResult(popupResult);
                });
                return;
            }
        throw engine::Exception("popup TResult is not found");
    }
    // Hides the open popup of that type and forgets it at once (the callback comes when its hide
    // has ended). Nothing, and no callback, when none is open.
    void HidePopup(ScreenType v, Action onComplete = {});
    void HidePopupInstant(ScreenType v);
    void HideAllPopups();
    bool PopupPresent(ScreenType v) const;
    int CurrentPopupsCount() const { return static_cast<int>(currentPopups.size()); }

    // Every registered main-menu button but `without` stops taking presses, and so do the
    // navigation bar's; Unlock gives them all back.
    static void LockMainMenuButtons(engine::Button* without);
    static void UnlockMainMenuButtons();

    bool MultipleTouchEnabled() const { return multipleTouchEnabled; }
    void SetMultipleTouchEnabled(bool enabled);

    // The menu backdrop: up at once, down over 0.3 s of game time.
    void ShowFade();
    void HideFade();

    // Covers the screen with the transition image, calls back once it is covered, then uncovers.
    void TransitionToHeroBase(Action onSceneHidden);
    void TransitionFromHeroBase(Action onHeroBaseHidden);

    // Plays the boss's announcer from the enemies table, or bossAnnouncer when the table has none
    // for it, through announcerLocation. Nothing without a widget or a template.
    void ShowBossAnnouncer(Orvik::Data::EnemiesData::ItemID bossType);

    // The shared failure handler of rewarded videos: a failed or cancelled video changes nothing.
    // Static, so it can be handed over as it is: ShowRewardedVideo(..., &UIManager::OnAdManagerFailed, ...).
    static void OnAdManagerFailed(Orvik::Ads::AdResult /*result*/) {}

    // The stack of the counters shown together: a shown counter is appended (again when it is
    // there already), a hidden one loses its first entry; then they stand sorted by order (stable)
    // from firstCounterPos, one counterOffset apart.
    void OnCounterShown(Counter* counter, bool shown);

    // Buttons that lock and unlock together; they register themselves from their screens'
    // InitializeScreen. Survives scene loads, so Setup empties it.
    static std::vector<engine::Ref<engine::Button>> mainMenuButtons;

    engine::Ref<engine::Camera> guiCamera;
    // Every screen of the scene; its order is the order of every lookup and loop.
    std::vector<engine::Ref<Screen>> screens;
    // The composition table: which screen types each composition shows.
    std::map<Composition, std::vector<ScreenType>> compositions;
    // For each table entry, the screens of the listed types, in the order of `screens`.
    std::map<Composition, std::vector<engine::Ref<Screen>>> compositionsRuntime;
    Composition currentComposition = Composition::NONE;
    std::vector<engine::Ref<Screen>> compositionObjects;
    std::vector<ScreenType> currentPopups;
    std::vector<engine::Ref<Screen>> popupsObjects;
    bool transiting = false;
    // The tutorial's dimming layer, moved on top of its siblings at set-up.
    engine::Ref<engine::Image> ftueFade;
    // The menu backdrop behind the main menu screens; carries a canvas group.
    engine::Ref<engine::Transform> fadeBack;
    // The input gate of the menu buttons; the manager itself never changes it.
    bool inputAllowed = true;
    std::vector<Composition> queue;
    // The root canvas, watched for its first size.
    engine::Ref<engine::RectTransform> canvasTransform;
    engine::Ref<engine::Image> transitionImage;
    // The layer of the bars and counters over world points.
    engine::Ref<HPOverlay> hpOverlay;
    // The low-health tint; its check is switched on at set-up.
    engine::Ref<::LowHPIndicator> lowHpIndicator;
    // The in-level banners and the HUD combo counter; the wave commands skip them when unset.
    engine::Ref<::Notifications> notifications;
    engine::Ref<ComboCounter> comboCounter;
    // The combo's flying word, and the damage one that nothing flies yet.
    engine::Ref<Announcer> announcer;
    engine::Ref<AnnouncerMoreDamage> announcerMoreDamage;
    engine::Ref<AnnouncerLocation> announcerLocation;
    engine::Ref<engine::GameObject> bossAnnouncer;
    bool multipleTouchEnabled = true;
    float counterHideDelay = 0;  // seconds a tokens or keys counter stays after its last flying item
    engine::Vector3 counterOffset{0, 0, 0};
    std::vector<engine::Ref<Counter>> shownCounters;
    // The coins counter's place at set-up.
    engine::Vector3 firstCounterPos{0, 0, 0};
    // HUD images the developer tools swap for a plain sprite and back.
    std::vector<engine::Ref<engine::Image>> replaceImages;
    std::string replaceSprite;
    std::vector<std::string> originalImages;
    // The paged menu screens still wait for their first layout.
    bool layouting = true;

private:
    void OpenPopup(Screen* popup, const std::function<void()>& inject);
    void ServeQueue();
    void SwitchToNone();
    void SwitchInstantly(Composition composition);
    void SwitchAnimated(Composition composition);
    engine::Routine ShowStep(Composition composition);
    void Transition(Action onCovered);
    void StoreReviewOnce();
    // The console's screen options and the tester's gives, only where cheats are allowed.
    void AddDebugOptions();
    // "Give ability ID" and "Give superpower ID", category "Test".
    void AddTestOptions();

    std::vector<int> debugOptions_;
};

}  // namespace Orvik::UI

// Compiled once, in ui_manager.cpp, not again in every unit that asks for the service.
extern template class Singleton<Orvik::UI::UIManager>;
