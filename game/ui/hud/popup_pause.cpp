/*
 * Stops the game for a menu and leads out of it by one of two ways. Show slows time, pauses the
 * runtime, turns input off and builds the ability rows afresh from the table and the hero's
 * current abilities. Resume closes the popup and opens the countdown, with the time request still
 * standing. Home goes through a question popup to LeaveToMenu, which withdraws the request itself
 * before it stops the runtime's work and changes to the menu.
 */
#include "game/ui/hud/popup_pause.h"

#include <algorithm>
#include <utility>

#include "engine/assets/instantiate.h"
#include "engine/core/format.h"
#include "engine/core/object.h"
#include "game/abilities/ability.h"
#include "game/combat/character.h"
#include "game/core/runtime.h"
#include "game/core/utility/time_manager.h"
#include "game/data/db.h"
#include "game/data/table_abilities.h"
#include "game/services/analytics_aggregator.h"
#include "game/ui/hud/popup_really_exit.h"
#include "game/ui/hud/screen_controls.h"
#include "game/ui/popup_countdown.h"
#include "game/ui/ui_manager.h"

namespace Orvik::UI {

namespace {

// Null when there is no runtime or no current location, so the caller has a single pointer to
// test.
Orvik::RuntimeFlow::Character* Hero() {
    ::Runtime* runtime = ::Runtime::Instance();
    Orvik::RuntimeFlow::Location* location = runtime ? runtime->CurrentLocation() : nullptr;
    return location ? location->Character() : nullptr;
}

ScreenControls* Controls() {
    return UIManager::Instance()->GetScreen<ScreenControls>();
}

// Both keys go out as opposite strings: goMenu true sends clicked_go_menu "True" and
// clicked_continue "False".
void ReportChoice(bool goMenu) {
    Orvik::Analytics::AnalyticsAggregator::Instance()->LogToAmp(
        "Pause_screen",
        {{"clicked_go_menu", goMenu ? "True" : "False"}, {"clicked_continue", goMenu ? "False" : "True"}});
}

}  // namespace

void PopupPause::Reflect(engine::Fields& f) {
    Screen::Reflect(f);
    f("home", home);
    f("resume", resume);
    f("_itemTemplate", _itemTemplate);
    // The path is copied now, while this object is being read, so the deferred check can still
    // report this place if the template is missing.
    if (engine::ReadContext* ctx = f.reading())
        ctx->Defer([this, ctx, at = ctx->Path()] {
            if (!_itemTemplate)
                ctx->FailAt(at, engine::Format("PopupPause on \"{0}\": _itemTemplate names no ability row "
                                               "(an object with a PausePopupAbilityItem)",
                                               gameObject() ? gameObject()->name() : std::string("?")));
        });
}

void PopupPause::InitializeScreen() {
    screenType = ScreenType::POPUP_PAUSE;
    if (PausePopupAbilityItem* row = _itemTemplate.get()) row->gameObject()->SetActive(false);
    // The listeners hold a Ref instead of a bare this and test it at each click, so a click that
    // finds the popup gone does nothing.
    const engine::Ref<PopupPause> self(this);
    if (engine::Button* button = home.get())
        button->onClick.AddListener([self] {
            if (PopupPause* popup = self.get()) popup->Home();
        });
    if (engine::Button* button = resume.get())
        button->onClick.AddListener([self] {
            if (PopupPause* popup = self.get()) popup->Resume();
        });
}

void PopupPause::Show(Action onComplete) {
    Screen::Show(std::move(onComplete));
    // A tween left from an earlier Show must end first, or two would drive the same owner's time
    // scale.
    _timeTweener.Kill();
    // SetUpdate(true) runs the tween on unscaled time, since it would otherwise slow itself down
    // as the scale nears 0. It ends just before hideSeconds is over: 0.5 gives 0.495 seconds.
    _timeTweener = TimeManager::Instance()
                       ->TweenTimeScale(kTimeOwner, 0, 0.99f * hideSeconds)
                       .SetEase(appearEase)
                       .SetUpdate(true)
                       .SetTarget(this);
    ::Runtime* runtime = ::Runtime::Instance();
    if (runtime) runtime->Pause();
    if (ScreenControls* controls = Controls()) controls->Hide();
    FillAbilities();
    if (runtime) runtime->inputEnabled = false;
}

// Walks the table, not the hero's list, so an ability the hero holds without a table record gets
// no row. With records A, B, A and a hero holding only A, the first A makes a row, B makes none
// and the second A is skipped.
void PopupPause::FillAbilities() {
    for (const auto& row : _createdItems)
        if (engine::GameObject* object = row.get()) engine::Destroy(object);
    // Cleared before the early return below, so the list does not keep destroyed rows when there
    // is no template or hero.
    _createdItems.clear();
    PausePopupAbilityItem* templ = _itemTemplate.get();
    Orvik::RuntimeFlow::Character* hero = Hero();
    if (!templ || !hero) return;
    std::vector<Orvik::Data::AbilityData::ItemID> listed;
    for (const auto& record : Orvik::Data::DB::Instance()->abilities()->Items()) {
        // A table that lists an id twice still gets one row for it.
        if (std::find(listed.begin(), listed.end(), record.itemId) != listed.end()) continue;
        const auto& abilities = hero->Abilities();
        // Empty entries in the hero's list are passed over. If the hero holds one id twice, the
        // first match supplies the level shown.
        const auto held = std::find_if(abilities.begin(), abilities.end(), [&record](const auto& ability) {
            return ability && ability->abilityID == record.itemId;
        });
        if (held == abilities.end()) continue;
        listed.push_back(record.itemId);
        PausePopupAbilityItem* row = engine::Instantiate(templ, templ->transform()->parent());
        // The copy is made from a hidden template, so it has to be switched on.
        row->gameObject()->SetActive(true);
        row->Init(**held, record);
        _createdItems.emplace_back(row->gameObject());
    }
}

// Of the changes made in Show, this brings back the controls and leaves the runtime pause, the
// input flag and the time request alone.
void PopupPause::Hide(Action onComplete) {
    Screen::Hide(std::move(onComplete));
    if (ScreenControls* controls = Controls()) controls->Show();
}

void PopupPause::Home() {
    UIManager* manager = UIManager::Instance();
    if (!manager->PopupPresent(ScreenType::POPUP_PAUSE)) return;
    // The answer arrives later, so the popup is held by Ref until then. A false answer changes
    // nothing and the pause stays open.
    const engine::Ref<PopupPause> self(this);
    manager->ShowPopup<PopupReallyExit>([self](bool leave) {
        PopupPause* popup = self.get();
        if (leave && popup) popup->LeaveToMenu();
    });
}

void PopupPause::LeaveToMenu() {
    UIManager* manager = UIManager::Instance();
    // Tested again because the pause may have closed between the question and its answer.
    if (!manager->PopupPresent(ScreenType::POPUP_PAUSE)) return;
    ReportChoice(true);
    // Killed first: a running slow-down would write the request back.
    _timeTweener.Kill();
    TimeManager::Instance()->RemoveOwner(kTimeOwner);
    manager->HidePopup(ScreenType::POPUP_PAUSE);
    ::Runtime* runtime = ::Runtime::Instance();
    // By this point the time request is gone and the popup is closed, so both happen even without
    // a runtime.
    if (!runtime) return;
    runtime->StopGraph(true);
    runtime->StopAllRoutines();
    runtime->GoToMenu();
}

void PopupPause::Resume() {
    UIManager* manager = UIManager::Instance();
    if (!manager->PopupPresent(ScreenType::POPUP_PAUSE)) return;
    ReportChoice(false);
    // The time request is kept on purpose for the countdown, which shares kTimeOwner; removing it
    // here would let time run before the countdown.
    manager->HidePopup(ScreenType::POPUP_PAUSE);
    manager->ShowPopup<PopupCountdown>();
}

}  // namespace Orvik::UI
