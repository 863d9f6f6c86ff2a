/*
 * Stores a page's width and passes it to the layout element when there is one.
 */
#include "game/meta/selection/screen_abilities_page_item.h"

namespace Orvik::UI {

void ScreenAbilitiesPageItem::Init(float width) {
    preferredWidth = width;
    if (engine::LayoutElement* element = layoutElement.get()) element->SetPreferredWidth(width);
}

}  // namespace Orvik::UI
