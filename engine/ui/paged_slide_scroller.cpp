/*
 * Keeps pages and dots in two parallel lists and moves the content rectangle so that the current
 * page lines up with the scroller. A gesture runs from OnInitializePotentialDrag, which clears the
 * tap-or-drag flag, through OnBeginDrag, which records the starting points, and OnDrag, which
 * shifts the content from them, to OnEndDrag, which picks a page. Page changes meet in GoToPage,
 * which clamps the index, recolours the dots and moves the content, usually by the tween held in
 * snap_. That tween is killed before anything else takes over the position.
 */
#include "engine/ui/paged_slide_scroller.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/instantiate.h"
#include "engine/core/object.h"
#include "engine/tween/tweens.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform_utility.h"
#include "engine/ui/ui_tweens.h"

namespace engine {

void PagedSlideScroller::Reflect(Fields& f) {
    f("pages", pages_);
    f("dots", dots_);
    f("content", content);
    f("dotsRoot", dotsRoot);
    f("pagePrefab", pagePrefab);
    f("dotPrefab", dotPrefab);
    f("snapDuration", snapDuration);
    f("snapEase", snapEase);
    f("swipeThreshold", swipeThreshold);
    f("dotColor", dotColor);
    f("dotSelectedColor", dotSelectedColor);
}

void PagedSlideScroller::AddPage(GameObject* page) {
    if (!page) return;
    pages_.emplace_back(page);
    // Places the whole list again, so earlier pages also pick up the scroller's current width.
    PlacePages();
}

void PagedSlideScroller::AddDot(GameObject* dot) {
    if (!dot) return;
    dots_.emplace_back(dot);
    ShowDots();
}

GameObject* PagedSlideScroller::AddNewPage() {
    const GameObject* pfb = pagePrefab.get();
    if (!pfb) return nullptr;
    GameObject* page = Instantiate(pfb, content ? content->transform() : transform());
    if (const GameObject* dotPfb = dotPrefab.get())
        AddDot(Instantiate(dotPfb, dotsRoot ? dotsRoot->transform() : transform()));
    AddPage(page);
    return page;
}

// The two lists are cut separately, since either may be shorter than the other.
void PagedSlideScroller::RemovePagesFrom(size_t index) {
    for (auto* list : {&pages_, &dots_}) {
        for (size_t i = index; i < list->size(); ++i)
            if (GameObject* go = (*list)[i].get()) Destroy(go);
        // The test keeps resize from growing a shorter list with null entries.
        if (list->size() > index) list->resize(index);
    }
    const int last = std::max(0, static_cast<int>(pages_.size()) - 1);
    // With five pages and page 4 showing, removing from 2 leaves last = 1 and jumps there without
    // animation. With no pages left, last is 0.
    if (currentPage_ > last) GoToPage(last, true);
    // Needed as well as the call in GoToPage, which is skipped when the current page is still in
    // range.
    ShowDots();
}

GameObject* PagedSlideScroller::GetPage(size_t index) const {
    return index < pages_.size() ? pages_[index].get() : nullptr;
}

GameObject* PagedSlideScroller::GetDot(size_t index) const {
    return index < dots_.size() ? dots_[index].get() : nullptr;
}

float PagedSlideScroller::PageWidth() {
    auto* own = gameObject()->GetComponent<RectTransform>();
    return own ? own->rect().width : 0;
}

// Page i goes to i widths from the start and keeps its own height offset. A null entry still takes
// up its slot, so the later pages do not move up.
void PagedSlideScroller::PlacePages() {
    if (!content) return;
    const float w = PageWidth();
    for (size_t i = 0; i < pages_.size(); ++i)
        if (GameObject* page = pages_[i].get())
            if (auto* rect = page->GetComponent<RectTransform>())
                rect->SetAnchoredPosition({w * static_cast<float>(i), rect->anchoredPosition().y});
}

void PagedSlideScroller::ShowDots() {
    for (size_t i = 0; i < dots_.size(); ++i)
        if (GameObject* dot = dots_[i].get())
            if (auto* image = dot->GetComponent<Image>())
                image->SetColor(static_cast<int>(i) == currentPage_ ? dotSelectedColor : dotColor);
}

void PagedSlideScroller::GoToPage(int index, bool instant) {
    const int last = std::max(0, static_cast<int>(pages_.size()) - 1);
    currentPage_ = std::clamp(index, 0, last);
    ShowDots();
    RectTransform* c = content.get();
    if (!c) return;
    // A running snap would go on writing the same x as the new move.
    if (snap_.IsActive()) snap_.Kill();
    // The content moves opposite to the page order: page 2 at width 400 rests at -800.
    const float x = -PageWidth() * static_cast<float>(currentPage_);
    if (instant) {
        c->SetAnchoredPosition({x, c->anchoredPosition().y});
        return;
    }
    snap_ = UITweens::AnchorPosX(c, x, snapDuration).SetEase(snapEase).SetUpdate(true);
}

// Measured in the scroller's own rectangle rather than the content's, because the content moves
// during the drag and would shift the coordinates along with it.
bool PagedSlideScroller::LocalPoint(const PointerEventData& data, Vector2 screen, Vector2& local) {
    auto* own = gameObject()->GetComponent<RectTransform>();
    return own && RectTransformUtility::ScreenPointToLocalPointInRectangle(*own, screen,
                                                                           data.pressEventCamera(), local);
}

void PagedSlideScroller::OnInitializePotentialDrag(PointerEventData& /*eventData*/) {
    NotifyPress();
}

void PagedSlideScroller::OnBeginDrag(PointerEventData& data) {
    // Set before the content check, so a drag is told from a tap even when there is nothing to
    // move.
    lastPressWasDrag_ = true;
    RectTransform* c = content.get();
    if (!c) return;
    if (snap_.IsActive()) snap_.Kill();
    dragging_ = true;
    // From the press, not from where the drag threshold was crossed: the pages stay under the finger.
    pointerStartLocal_ = Vector2(0, 0);
    LocalPoint(data, data.pressPosition, pointerStartLocal_);
    // Read after the snap is killed, so a drag that interrupts one picks the content up where it
    // stands.
    contentStartX_ = c->anchoredPosition().x;
}

void PagedSlideScroller::OnDrag(PointerEventData& data) {
    RectTransform* c = content.get();
    if (!dragging_ || !c) return;
    Vector2 local;
    if (!LocalPoint(data, data.position, local)) return;
    // Computed from the starting points rather than added to the last position, so a skipped event
    // loses no distance: from -400, a pointer 90 to the left gives -490.
    c->SetAnchoredPosition({contentStartX_ + (local.x - pointerStartLocal_.x), c->anchoredPosition().y});
}

void PagedSlideScroller::OnEndDrag(PointerEventData& /*eventData*/) {
    RectTransform* c = content.get();
    if (!dragging_ || !c) return;
    dragging_ = false;
    const float w = PageWidth();
    // Without a width there is no page to measure against, and the division below would be by
    // zero.
    if (w <= 0) return;
    // In pages, positive to the right of the current page's rest.
    const float moved = (c->anchoredPosition().x + w * static_cast<float>(currentPage_)) / w;
    // Width 400, page 1 at rest at -400, threshold 0.15: release at -440 is -0.1 pages and returns
    // to page 1. At -490 it is -0.225, which rounds to 0 but is raised to 1, so page 2. At -1050
    // it is -1.625, which rounds to 2, so page 3.
    int target = currentPage_;
    if (moved < -swipeThreshold)
        target = currentPage_ + std::max(1, static_cast<int>(std::lround(-moved)));
    else if (moved > swipeThreshold)
        target = currentPage_ - std::max(1, static_cast<int>(std::lround(moved)));
    // The target may lie past either end; GoToPage clamps it, so pulling beyond the last page
    // slides back to it.
    GoToPage(target);
}

}  // namespace engine
