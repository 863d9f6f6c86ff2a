#include "engine/ui/paged_slide_scroller.h"

namespace engine {

void PagedSlideScroller::Reflect(Fields& f) {
    f("pages", pages_);
    f("dots", dots_);
}

void PagedSlideScroller::AddPage(GameObject* page) {
    if (page) pages_.emplace_back(page);
}

void PagedSlideScroller::AddDot(GameObject* dot) {
    if (dot) dots_.emplace_back(dot);
}

GameObject* PagedSlideScroller::GetPage(size_t index) const {
    return index < pages_.size() ? pages_[index].get() : nullptr;
}

GameObject* PagedSlideScroller::GetDot(size_t index) const {
    return index < dots_.size() ? dots_[index].get() : nullptr;
}

}  // namespace engine
