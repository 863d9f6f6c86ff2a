/*
 * Names the layout overrides for data; values go in unchecked, so a negative number there also
 * leaves a size unset.
 */
#include "engine/ui/layout_element.h"

#include "engine/assets/fields.h"

namespace engine {

void LayoutElement::Reflect(Fields& f) {
    f("ignoreLayout", ignoreLayout_);
    f("minWidth", minWidth_);
    f("minHeight", minHeight_);
    f("preferredWidth", preferredWidth_);
    f("preferredHeight", preferredHeight_);
    f("flexibleWidth", flexibleWidth_);
    f("flexibleHeight", flexibleHeight_);
}

}  // namespace engine
