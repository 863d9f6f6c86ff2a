/*
 * Puts cards in two rows, and Update repeats the placement once a tunable differs from the value
 * last laid out. Adding a card moves nothing by itself, so Layout has to run after it.
 */
#include "game/meta/talents_layout.h"

#include "engine/math/scalar.h"
#include "game/meta/talent_list_item.h"

namespace Orvik::UI {

void TalentsLayout::AddItem(TalentListItem& item) {
    item.transform()->SetParent(transform(), false);
    children.emplace_back(item.GetComponent<engine::RectTransform>());
}

void TalentsLayout::Layout() {
    engine::RectTransform* first = children.empty() ? nullptr : children[0].get();
    // With a first card 200 wide and spacing 20, d is 220: card 0 lands at x -440, card 4 at 440,
    // card 5 at -330 and card 8 at 330.
    const float d = (first ? first->rect().width : 0) + spacing;
    for (size_t i = 0; i < children.size(); ++i) {
        // A null child is skipped but keeps its index, so the cards after it do not close the gap.
        engine::RectTransform* child = children[i].get();
        if (!child) continue;
        const float k = static_cast<float>(i);
        if (i <= 4)
            child->SetAnchoredPosition({(k - 2) * d, 0});
        else
            child->SetAnchoredPosition({(k - 5 - 1.5f) * d, -verticalStep});
    }
    currentSpacing = spacing;
    currentVStep = verticalStep;
}

void TalentsLayout::Update() {
    if (!engine::Approximately(spacing, currentSpacing)) Layout();
    if (!engine::Approximately(verticalStep, currentVStep)) Layout();
}

}  // namespace Orvik::UI
