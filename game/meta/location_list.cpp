/*
 * Turns a single scroll value into the place, size, tint and selection of a row of cards. A press
 * stores the starting point, Update moves scroll with the pointer, and Release picks a card and
 * starts a tween that carries scroll there; after each change of scroll Layout has to run, since
 * nothing else moves the cards. Layout also renews bounds, which the drag is clamped to, and the
 * owner's selectedChild, which the next press starts from. children and children2 are parallel, so
 * an index must mean the same card in both.
 */
#include "game/meta/location_list.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/math/scalar.h"
#include "engine/tween/tweens.h"
#include "engine/ui/event_system.h"
#include "engine/ui/pointer_event_data.h"
#include "game/data/db.h"
#include "game/data/table_locations.h"
#include "game/meta/screen_location_list.h"
#include "game/ui/ui_manager.h"

namespace Orvik::UI::Components {

void LocationList::Reflect(engine::Fields& f) {
    f("sensitivity", sensitivity);
    f("throwSensitivity", throwSensitivity);
    f("spacing", spacing);
    f("maxDuration", maxDuration);
    f("maxPath", maxPath);
    f("ease", ease);
    f("minScale", minScale);
    f("scaleCurve", scaleCurve);
    f("fromTo", fromTo);
    f("minAlpha", minAlpha);
    f("minColor", minColor);
}

bool LocationList::InputAllowed() {
    return UIManager::Instance()->inputAllowed;
}

void LocationList::Awake() {
    rt = engine::RectTransform::Of(*gameObject());
}

// With a first card 300 wide and a spacing of 20, card 2 sits at 2 × 300 + 2 × 20 = 640. The index
// is not checked against Count, and with no cards the width counts as 0.
float LocationList::SlotOffset(int i) const {
    engine::RectTransform* first = children.empty() ? nullptr : children[0].get();
    const float width = first ? first->rect().width : 0;
    return static_cast<float>(i) * width + static_cast<float>(i) * spacing;
}

void LocationList::AddItem(LocationListItem* item) {
    if (!item) return;
    item->transform()->SetParent(transform(), false);
    children.emplace_back(engine::RectTransform::Of(*item->gameObject()));
    children2.emplace_back(item);
    // Besides placing the new card this widens bounds, so a drag can reach it.
    Layout();
}

LocationListItem* LocationList::GetItem(int i) const {
    return i >= 0 && i < Count() ? children2[static_cast<size_t>(i)].get() : nullptr;
}

void LocationList::SelectChild(int i) {
    scroll = SlotOffset(i);
    Layout();
}

void LocationList::SelectChildAnimated(int i, float time) {
    // The running settle has to stop first, or two tweens would write scroll in turn.
    tweener.Kill(false);
    tweener = engine::Tweens::To([this] { return scroll; },
                                 [this](float value) {
                                     scroll = value;
                                     Layout();
                                 },
                                 SlotOffset(i), time, this)
                  .SetEase(ease)
                  .SetUpdate(true);
}

void LocationList::Layout() {
    ScreenLocationList* screen = owner.get();
    // Stays -1 while the cards are being placed, and for good when there are none.
    if (screen) screen->selectedChild = -1;
    int middle = -1;
    float best = std::numeric_limits<float>::max();
    for (int i = 0; i < Count(); ++i) {
        const float x = SlotOffset(i) - scroll;
        // Strictly nearer: of two at the same distance the earlier one stays.
        if (std::fabs(x) < best) {
            best = std::fabs(x);
            middle = i;
        }
        engine::RectTransform* rect = children[static_cast<size_t>(i)].get();
        if (rect) rect->SetAnchoredPosition({x, 0});
        // fromTo.x is the distance where the change begins and fromTo.y the length it takes, which
        // must not be 0. With {50, 400} a card 250 away gives (250 - 50) / 400 = 0.5, and from 450
        // on t stays 1.
        const float t = engine::Clamp(std::fabs(x) - fromTo.x, 0.0f, fromTo.y) / fromTo.y;
        const float e = scaleCurve.Evaluate(t);
        LocationListItem* card = children2[static_cast<size_t>(i)].get();
        if (!card) continue;
        if (engine::Image* frame = card->stroke.get())
            frame->SetColor(engine::LerpUnclamped(engine::Color::white, minColor, e));
        if (engine::CanvasGroup* group = card->fade.get())
            group->SetAlpha(engine::LerpUnclamped(1.0f, minAlpha, e));
        // The curve's value 0 means full size and 1 means minScale: with 0.8, a value of 0.5 gives
        // 0.9.
        const float scale = engine::LerpUnclamped(1.0f, minScale, e);
        card->transform()->SetLocalScale({scale, scale, scale});
    }
    if (screen) screen->selectedChild = middle;
    // A second pass, because the middle card is known only after the first. It runs on every frame
    // of a drag or settle, so SetSelected must bear being called again with the same value.
    for (int i = 0; i < Count(); ++i) {
        LocationListItem* card = children2[static_cast<size_t>(i)].get();
        if (!card) continue;
        if (i != middle) {
            card->SetSelected(false);
            continue;
        }
        card->SetSelected(true);
        if (screen) screen->SelectedWhat(Orvik::Data::DB::Instance()->locations()->GetItem(card->item));
    }
    // Three cards of 300 with a spacing of 20 give 0 to 640; a single card gives 0 to 0 and cannot
    // be dragged.
    bounds = {0, Count() > 1 ? SlotOffset(Count() - 1) : 0.0f};
}

void LocationList::OnPointerDown(engine::PointerEventData& eventData) {
    // A second finger is ignored while the first one drags.
    if (!InputAllowed() || drag) return;
    drag = true;
    ScreenLocationList* screen = owner.get();
    startedFrom = screen ? screen->selectedChild : -1;
    pointerStartPos = eventData.position;
    startScroll = scroll;
    pointer = eventData.pointerId;
    // A settle still running would go on writing scroll against the finger.
    tweener.Kill(false);
    tweener = {};
}

void LocationList::Update() {
    if (!drag) return;
    engine::EventSystem* events = engine::EventSystem::current();
    const engine::PointerEventData* data = events ? events->GetPointer(pointer) : nullptr;
    if (!data) {
        // The finger went while input was held off, so its release was ignored: without this the
        // carousel would wait for it for ever and refuse every new press.
        Release();
        return;
    }
    // A frame of no length says nothing about the speed.
    const float dt = engine::Time::unscaledDeltaTime();
    if (dt > 0) {
        // Pixels per second, kept in a ring of four: 12 pixels in 0.02 s is 600, and the fifth
        // sample overwrites the first.
        dragSpeeds[static_cast<size_t>(dragSpeedIdx)] = data->delta.x / dt;
        dragSpeedIdx = (dragSpeedIdx + 1) % static_cast<int>(dragSpeeds.size());
    }
    // Measured from the press, not added up per frame. A finger 100 pixels left of its start with
    // sensitivity 1.1 puts a scroll of 320 at 430.
    scroll =
        engine::Clamp(startScroll - (data->position.x - pointerStartPos.x) * sensitivity, bounds.x, bounds.y);
    Layout();
}

void LocationList::OnPointerUp(engine::PointerEventData&) {
    if (!InputAllowed() || !drag) return;
    Release();
}

void LocationList::Release() {
    // The drag is cleared before the check for an empty list, so that the next press is accepted
    // in either case.
    drag = false;
    pointerStartPos = {0, 0};
    startScroll = 0;
    pointer = 0;
    if (Count() == 0) return;
    float mean = 0;
    for (float speed : dragSpeeds) mean += speed;
    mean /= static_cast<float>(dragSpeeds.size());
    const float thrown = engine::Clamp(mean * throwSensitivity, -maxPath, maxPath);
    // Moving left gives a negative speed but a growing scroll, hence the minus: a mean of -600 ×
    // 0.4 is -240, and the landing lies 240 further on.
    const float landing = scroll - thrown;
    int target = 0;
    float best = std::numeric_limits<float>::max();
    for (int i = 0; i < Count(); ++i) {
        engine::Log::Info(engine::Format("scroll: {0}", SlotOffset(i)));
        const float distance = std::fabs(SlotOffset(i) - landing);
        if (distance < best) {
            best = distance;
            target = i;
        }
    }
    // Starting from card 2, a landing nearest card 4 settles on 3 and one nearest card 0 settles
    // on 1.
    if (target < startedFrom) target = std::max(startedFrom - 1, 0);
    if (target > startedFrom) target = std::min(startedFrom + 1, Count() - 1);
    // With maxPath 500 and maxDuration 0.5, a throw of 400 takes 0.4 s, while one of 100 would
    // take 0.1 s and is raised to 0.25 s. maxPath must not be 0.
    SelectChildAnimated(target, std::max(std::fabs(thrown) / maxPath * maxDuration, maxDuration * 0.5f));
}

}  // namespace Orvik::UI::Components
