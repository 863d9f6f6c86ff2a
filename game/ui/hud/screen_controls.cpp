/*
 * Turns screen presses into hero actions and launches the selected superpower. A press runs from
 * OnPointerDown through PressPanel to DirectionChange, which announces it, checks it against
 * wantedDirection and then passes it to the hero. HighlightDirection sets that demand along with
 * its visuals, and the matching press clears it and releases the tutorial's time scale.
 * DisableHighlight removes the visuals separately, so the tutorial needs both the press and that
 * call to finish a step. DoSuperPunch is a path of its own and leaves the directions alone.
 */
#include "game/ui/hud/screen_controls.h"

#include <string>

#include "engine/core/exception.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/statics.h"
#include "engine/tween/tweens.h"
#include "engine/ui/pointer_event_data.h"
#include "engine/ui/rect_transform_utility.h"
#include "game/abilities/ability.h"
#include "game/abilities/super_punch_meter.h"
#include "game/combat/character.h"
#include "game/core/runtime.h"
#include "game/core/utility/time_manager.h"
#include "game/data/db.h"
#include "game/flow/location.h"
#include "game/save/inventory.h"
#include "game/services/analytics_aggregator.h"
#include "game/ui/hud/button_direction_control.h"

namespace Orvik::UI {

engine::Event<engine::Vector2Int> ScreenControls::OnAction;

namespace {

// OnAction is static and outlives a single screen, so its listeners are dropped through this reset
// and not with an instance.
engine::StaticReset resetOnAction{[] { ScreenControls::OnAction.Clear(); }};

Orvik::RuntimeFlow::Character* Hero() {
    Runtime* runtime = Runtime::Instance();
    Runtime::Location* location = runtime ? runtime->CurrentLocation() : nullptr;
    return location ? location->Character() : nullptr;
}

}  // namespace

void ScreenControls::Reflect(engine::Fields& f) {
    Screen::Reflect(f);
    f("left", left);
    f("right", right);
    f("darkLeft", darkLeft);
    f("darkRight", darkRight);
    f("leftPanel", leftPanel);
    f("rightPanel", rightPanel);
    f("wantedDirection", wantedDirection);
}

void ScreenControls::InitializeScreen() {
    screenType = ScreenType::GAME_CONTROLS;
    _canvas = GetComponentInParent<engine::Canvas>(true);
}

// Null is the right answer for an overlay canvas, whose rectangles already lie in screen space. A
// missing canvas is handled in the same way.
const engine::Component* ScreenControls::CanvasCamera() const {
    const engine::Canvas* canvas = _canvas.get();
    if (!canvas || canvas->renderMode() == engine::RenderMode::ScreenSpaceOverlay) return nullptr;
    return canvas->worldCamera().get();
}

void ScreenControls::OnPointerDown(engine::PointerEventData& eventData) {
    PressPanel(leftPanel.get(), eventData.position);
    PressPanel(rightPanel.get(), eventData.position);
}

void ScreenControls::PressPanel(engine::RectTransform* panel, engine::Vector2 position) {
    if (!panel ||
        !engine::RectTransformUtility::RectangleContainsScreenPoint(*panel, position, CanvasCamera()))
        return;
    auto* control = panel->GetComponent<ButtonDirectionControl>();
    // The direction comes from this component, so a panel without one has nothing to send.
    if (!control) return;
    control->PunchScale();
    DirectionChange(control->direction);
}

// Only the signs of x are compared. With a demand of (1, 0), a press of (-1, 0) is announced and
// stops there, while (1, 0) reaches the hero and ends the demand. With x at 0 in the demand, every
// press passes.
void ScreenControls::DirectionChange(engine::Vector2Int direction) {
    OnAction.Invoke(direction);
    const bool demanded = wantedDirection.x != 0;
    if (demanded &&
        !((direction.x < 0 && wantedDirection.x < 0) || (direction.x > 0 && wantedDirection.x > 0)))
        return;
    lastDirection = direction;
    if (Orvik::RuntimeFlow::Character* hero = Hero()) hero->DoAction(lastDirection);
    if (!demanded) return;
    // Ends an earlier release before starting the next. The new one runs on unscaled time, because
    // a tween on game time would not move while the scale is 0.
    timeTween.Kill();
    timeTween = TimeManager::Instance()
                    ->TweenTimeScale("FTUE", 1, kReleaseTime)
                    .SetEase(engine::Ease::Linear)
                    .SetUpdate(true)
                    .SetTarget(this);
    // From here both sides work again and HighlightDirection can set a new demand without
    // throwing.
    wantedDirection = {0, 0};
}

bool ScreenControls::DoSuperPunch() {
    using Orvik::RuntimeFlow::Ability;
    const auto id = Orvik::RuntimeFlow::SuperPunchMeter::GetSelectedSuperpower();
    // Resolved before the meter is touched: a superpower that cannot launch must not cost it.
    Ability* ability = nullptr;
    // A missing table and an engine::Exception from the lookup end in the same logged failure. An
    // item that is found but is not an Ability comes out of the cast as null and is caught by the
    // next check.
    try {
        Orvik::Data::TableSuperpowers* table = Orvik::Data::DB::Instance()->superpowers();
        if (!table) throw engine::Exception("no superpowers table");
        ability = dynamic_cast<Ability*>(table->GetItem(id).so.get());
    } catch (const engine::Exception& e) {
        engine::Log::Error(engine::Format("ScreenControls: cannot launch superpower {0}: {1}", id, e.what()));
        return false;
    }
    if (!ability) {
        engine::Log::Error(
            engine::Format("ScreenControls: superpower {0} has no ability asset; nothing launched", id));
        return false;
    }
    Orvik::RuntimeFlow::Character* hero = Hero();
    if (!hero) return false;
    // In the test range the ability is still given, but the meter stays as it is and the use is
    // neither reported nor counted.
    const bool polygon = Runtime::IsPolygon();
    if (!polygon)
        if (auto* meter = hero->superPunchMeter()) meter->Empty();
    hero->AddAbility(ability, ability->abilityID, false, -1);
    if (!polygon) {
        Inventory& inventory = *Inventory::Instance();
        // The count is sent before it is raised, so it tells how many uses came earlier: the first
        // use sends "0" and leaves 1 stored.
        Orvik::Analytics::AnalyticsAggregator::Instance()->LogToAmp(
            "Super_power_button_pressed", {{"super_power_count", std::to_string(inventory.superpunchUses)}});
        ++inventory.superpunchUses;
    }
    return true;
}

void ScreenControls::HighlightDirection(engine::Vector2Int wanted, bool needUIHighlight, FTUEType fTUEType) {
    // Only x makes a demand. A wanted direction with x at 0 shows no visuals, blocks no presses
    // and does not make a later call throw.
    if (wantedDirection.x != 0)
        throw engine::Exception(engine::Format("no please: want {0}; has {1}", wanted, wantedDirection));
    FTUEUtility& ftue = *FTUEUtility::Instance();
    const bool toLeft = wanted.x < 0;
    if (wanted.x != 0) {
        engine::RectTransform* dark = (toLeft ? darkLeft : darkRight).get();
        engine::RectTransform* panel = (toLeft ? leftPanel : rightPanel).get();
        engine::ParticleSystem* effect = (toLeft ? left : right).get();
        if (dark) {
            // DisableButtons switches this parent off, and a child of an inactive object does not
            // show, so both must be turned on.
            if (engine::Transform* root = dark->transform()->parent()) root->gameObject()->SetActive(true);
            dark->gameObject()->SetActive(true);
        }
        if (panel) panel->gameObject()->SetActive(true);
        if (effect) effect->Play(true);
        if (dark) {
            // Moves the tap hint sideways by 30% of the width: at a width of 200 the left hint
            // goes 60 to the right and the right hint 60 to the left.
            const float offset = (toLeft ? 0.3f : -0.3f) * dark->rect().width;
            ftue.ShowTap(dark->transform(), engine::Vector2(offset, 0));
        }
        if (toLeft)
            ftue.FlipLeftTap();
        else
            ftue.FlipRightTap();
        // The highlight is put on the parent, the same object DisableHighlight gives to
        // EndHighlight; the two must stay in step.
        if (needUIHighlight && dark && dark->transform()->parent())
            ftue.BeginHighlight(dark->transform()->parent()->gameObject(), fTUEType);
    }
    wantedDirection = wanted;
}

// EndHighlight is called whether or not the highlight was asked for. The parent object stays
// active, and the tap hint is hidden even when x is 0.
void ScreenControls::DisableHighlight(engine::Vector2Int wanted) {
    FTUEUtility& ftue = *FTUEUtility::Instance();
    if (wanted.x != 0) {
        const bool toLeft = wanted.x < 0;
        engine::RectTransform* dark = (toLeft ? darkLeft : darkRight).get();
        if (engine::ParticleSystem* effect = (toLeft ? left : right).get()) effect->Stop(true);
        if (dark) {
            dark->gameObject()->SetActive(false);
            if (engine::Transform* root = dark->transform()->parent()) ftue.EndHighlight(root->gameObject());
        }
    }
    ftue.HideTap();
}

// Switches off both sides, including the parents of the dark images. HighlightDirection turns the
// wanted side's objects on again.
void ScreenControls::DisableButtons() {
    for (engine::RectTransform* dark : {darkLeft.get(), darkRight.get()})
        if (dark && dark->transform()->parent()) dark->transform()->parent()->gameObject()->SetActive(false);
    EnableLeftButton(false);
    EnableRightButton(false);
}

void ScreenControls::EnableLeftButton(bool enable) {
    if (leftPanel) leftPanel->gameObject()->SetActive(enable);
}

void ScreenControls::EnableRightButton(bool enable) {
    if (rightPanel) rightPanel->gameObject()->SetActive(enable);
}

}  // namespace Orvik::UI
