#pragma once

#include <vector>

#include "engine/assets/fields.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/rect_transform.h"

namespace Orvik::UI {

class TalentListItem;

// The card grid of the older talents screen: a row of five centred on its middle card, then a
// second row, centred as a row of four, one verticalStep lower. Lays out again when either
// tunable changes.
class TalentsLayout : public engine::Behaviour {
public:
    void Reflect(engine::Fields& f) {
        f("spacing", spacing);
        f("verticalStep", verticalStep);
    }

    // Under the layout (world position not kept), at the end of the children.
    void AddItem(TalentListItem& item);
    // d = the first child's width + spacing: child k at ((k - 2) d, 0) for k <= 4, at
    // ((k - 6.5) d, -verticalStep) after.
    void Layout();
    void Update() override;

    float spacing = 0;
    float verticalStep = 200;
    std::vector<engine::Ref<engine::RectTransform>> children;
    float currentSpacing = 0;
    float currentVStep = 0;
};

}  // namespace Orvik::UI
