#pragma once

#include <cstddef>
#include <vector>

#include "engine/assets/fields.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween.h"
#include "engine/ui/pointer_event_data.h"
#include "engine/ui/rect_transform.h"

namespace engine {

// A control that shows pages side by side, one at a time, with a dot per page. It keeps the list
// of its pages and the list of their dots, in order; pages made elsewhere are handed over with
// AddPage and AddDot. Removed objects stay in the lists and read as null.
//
// With a `content` rectangle it also pages: its pages stand one scroller width apart in the
// content, a sideways drag moves them under the finger, and the release snaps to the nearest page,
// or on to the next one in the drag's direction once the drag went past `swipeThreshold` of a
// page. The current page's dot takes `dotSelectedColor`, the others `dotColor`. Snaps run on
// unscaled time. Without `content` it only keeps the lists and ignores drags.
//
// A press that turns into a drag is remembered until the next press (lastPressWasDrag), so the
// buttons on the pages (SlideScrollerButton) and what they call can tell a tap from the end of a
// swipe. What lies on the pages passes its drags on (OnBeginDrag, OnDrag, OnEndDrag).
class PagedSlideScroller : public Behaviour {
public:
    PagedSlideScroller() { receivesFrameCallbacks_ = false; }
    // pages, dots, content, dotsRoot, pagePrefab, dotPrefab, snapDuration, snapEase,
    // swipeThreshold, dotColor, dotSelectedColor
    void Reflect(Fields& f);

    // Appends to the list; null is ignored.
    void AddPage(GameObject* page);
    void AddDot(GameObject* dot);
    // A page from pagePrefab under content (or the scroller) and a dot from dotPrefab under
    // dotsRoot, both appended and laid out. Null without a page template.
    GameObject* AddNewPage();
    // Destroys the pages and dots from `index` on and drops them from the lists; nothing when there
    // are no more. The current page stays within the rest.
    void RemovePagesFrom(size_t index);

    size_t pageCount() const { return pages_.size(); }
    size_t dotCount() const { return dots_.size(); }
    // Null past the end.
    GameObject* GetPage(size_t index) const;
    GameObject* GetDot(size_t index) const;

    int currentPage() const { return currentPage_; }
    // The width of one page: the scroller's own.
    float PageWidth();
    // Clamped to the pages; animated unless instant.
    void GoToPage(int index, bool instant = false);

    // Whether the last press on the scroller, or on anything that tells it of its presses, became
    // a drag.
    bool lastPressWasDrag() const { return lastPressWasDrag_; }
    // A press begins: until a drag starts, its release is a tap.
    void NotifyPress() { lastPressWasDrag_ = false; }

    // The drag of whatever is on the pages, passed on by it: the scroller takes no pointer events
    // of its own, so a control above it that drags otherwise keeps its drags.
    void OnInitializePotentialDrag(PointerEventData& eventData);
    void OnBeginDrag(PointerEventData& eventData);
    void OnDrag(PointerEventData& eventData);
    void OnEndDrag(PointerEventData& eventData);

    Ref<RectTransform> content;
    Ref<GameObject> dotsRoot;
    Ref<GameObject> pagePrefab;
    Ref<GameObject> dotPrefab;
    float snapDuration = 0.25f;
    Ease snapEase = Ease::OutCubic;
    float swipeThreshold = 0.15f;
    Color dotColor{0.45f, 0.47f, 0.52f, 1};
    Color dotSelectedColor{1, 1, 1, 1};

private:
    void PlacePages();
    void ShowDots();
    bool LocalPoint(const PointerEventData& data, Vector2 screen, Vector2& local);

    std::vector<Ref<GameObject>> pages_;
    std::vector<Ref<GameObject>> dots_;
    int currentPage_ = 0;
    bool lastPressWasDrag_ = false;
    bool dragging_ = false;
    Vector2 pointerStartLocal_{0, 0};
    float contentStartX_ = 0;
    Tween snap_;
};

}  // namespace engine
