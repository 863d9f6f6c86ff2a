#pragma once

#include <cstddef>
#include <vector>

#include "engine/assets/fields.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"

namespace engine {

// A control that shows pages side by side with a dot per page. So far it only keeps the list of
// its pages and the list of their dots, in order; whoever makes a page or a dot parents it and
// hands it over. Removed objects stay in the lists and read as null.
class PagedSlideScroller : public Behaviour {
public:
    PagedSlideScroller() { receivesFrameCallbacks_ = false; }
    // pages, dots
    void Reflect(Fields& f);

    // Appends to the list; null is ignored.
    void AddPage(GameObject* page);
    void AddDot(GameObject* dot);

    size_t pageCount() const { return pages_.size(); }
    size_t dotCount() const { return dots_.size(); }
    // Null past the end.
    GameObject* GetPage(size_t index) const;
    GameObject* GetDot(size_t index) const;

private:
    std::vector<Ref<GameObject>> pages_;
    std::vector<Ref<GameObject>> dots_;
};

}  // namespace engine
