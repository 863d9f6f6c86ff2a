/*
 * Gives UI tests a screen of fixed size, builders for canvases and images on it, and gestures that
 * reach widgets as queued touches. A gesture queues one touch phase and then steps the app, so
 * nothing is left for the test to step before it checks the result. PointerLog is added to an
 * object as a component and appends what it receives to a journal the test owns; logs that share
 * one journal record the order of events between objects.
 */
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_interfaces.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/image.h"
#include "engine/ui/pointer_event_data.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_screen.h"
#include "tests/support/app_fixture.h"

namespace engine {
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Rect
// for failed comparisons to print through it.
inline void PrintTo(const Rect& r, std::ostream* os) {
    *os << "Rect(" << r.x << ", " << r.y << ", " << r.width << ", " << r.height << ")";
}
}  // namespace engine

// A 1000 x 1000 screen; canvases without a scaler, so canvas units are screen pixels.
class UIFixture : public AppFixture {
protected:
    UIFixture() { engine::UIScreen::SetSize(1000, 1000); }

    engine::Canvas* MakeCanvas(const std::string& name, int order = 0, bool raycaster = true,
                               engine::Transform* parent = nullptr) {
        auto* go = MakeObject(name, parent);
        auto* canvas = go->AddComponent<engine::Canvas>();
        canvas->SetSortingOrder(order);
        if (raycaster) go->AddComponent<engine::GraphicRaycaster>();
        return canvas;
    }
    // An image whose lower left corner is `min` from the parent's lower left corner.
    engine::Image* MakePanel(const std::string& name, engine::Component* parent, engine::Vector2 min,
                             engine::Vector2 size) {
        auto* rt = engine::RectTransform::Create(name, parent->transform());
        // With both anchors on one point, sizeDelta is the plain size, and with the pivot in the
        // lower left corner, anchoredPosition is that corner's offset: min {100, 0} and size {400,
        // 50} cover x 100..500, y 0..50.
        rt->SetAnchors({0, 0}, {0, 0});
        rt->SetPivot({0, 0});
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(min);
        return rt->gameObject()->AddComponent<engine::Image>();
    }
    // The finger stays down afterwards; MoveTo and Release continue the gesture only when given
    // the same finger.
    void Press(engine::Vector2 p, int finger = 0) {
        engine::Input::QueueTouch(finger, engine::TouchPhase::Began, p);
        Step();
    }
    void MoveTo(engine::Vector2 p, int finger = 0) {
        engine::Input::QueueTouch(finger, engine::TouchPhase::Moved, p);
        Step();
    }
    void Release(engine::Vector2 p, int finger = 0) {
        engine::Input::QueueTouch(finger, engine::TouchPhase::Ended, p);
        Step();
    }
    void Tap(engine::Vector2 p, int finger = 0) {
        Press(p, finger);
        Release(p, finger);
    }
};

// Writes "label:Kind" for every pointer event it gets.
class PointerLog : public engine::Behaviour,
                   public engine::IPointerDownHandler,
                   public engine::IPointerUpHandler,
                   public engine::IPointerEnterHandler,
                   public engine::IPointerExitHandler,
                   public engine::IPointerClickHandler,
                   public engine::IBeginDragHandler,
                   public engine::IDragHandler,
                   public engine::IEndDragHandler {
public:
    // The journal is held as a bare pointer, so it must outlive the last event this component
    // gets.
    PointerLog(std::vector<std::string>* journal, std::string label)
        : journal_(journal), label_(std::move(label)) {}
    void OnPointerDown(engine::PointerEventData&) override { Note("Down"); }
    void OnPointerUp(engine::PointerEventData&) override { Note("Up"); }
    void OnPointerEnter(engine::PointerEventData&) override { Note("Enter"); }
    void OnPointerExit(engine::PointerEventData&) override { Note("Exit"); }
    void OnPointerClick(engine::PointerEventData&) override { Note("Click"); }
    void OnBeginDrag(engine::PointerEventData&) override { Note("BeginDrag"); }
    void OnDrag(engine::PointerEventData&) override { Note("Drag"); }
    void OnEndDrag(engine::PointerEventData&) override { Note("EndDrag"); }

private:
    void Note(const char* kind) { journal_->push_back(label_ + ":" + kind); }
    std::vector<std::string>* journal_;
    std::string label_;
};
