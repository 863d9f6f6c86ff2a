#pragma once

#include "engine/assets/fields.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/layout_element.h"

namespace Orvik::UI {

// One page of a selection grid, a canvas wide; its grid arranges the slots.
class ScreenAbilitiesPageItem : public engine::Behaviour {
public:
    void Reflect(engine::Fields& f) {
        f("layoutElement", layoutElement);
        f("gridLayout", gridLayout);
    }

    // Keeps the page width and makes it the layout element's preferred width.
    void Init(float width);

    engine::Ref<engine::LayoutElement> layoutElement;
    engine::Ref<engine::GridLayoutGroup> gridLayout;
    float preferredWidth = 0;
};

}  // namespace Orvik::UI
