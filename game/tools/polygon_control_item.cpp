/*
 * Steps through a list of names with two arrows, keeping the choice in the preferences under the
 * row's key. Stepping only shows and saves a name; the callback gets it when apply is pressed, or
 * at the end of Setup.
 */
#include "game/tools/polygon_control_item.h"

#include "engine/prefs/prefs.h"

namespace Orvik::Polygon {

engine::Button* PolygonControlItem::Setup(const std::string& value, std::vector<std::string> allValues,
                                          std::string rowKey, OnApply onApply) {
    names = std::move(allValues);
    key = std::move(rowKey);
    onApply_ = std::move(onApply);
    const std::string saved = engine::Prefs::GetString(key, value);
    auto at = std::find(names.begin(), names.end(), saved);
    // A saved name no longer in the list falls back to the default, then to index 0.
    if (at == names.end()) at = std::find(names.begin(), names.end(), value);
    current = at == names.end() ? 0 : static_cast<int>(at - names.begin());
    engine::Ref<PolygonControlItem> self(this);
    if (engine::Button* button = left.get())
        button->onClick.AddListener([self] {
            if (self) self->Chainge(-1);
        });
    if (engine::Button* button = right.get())
        button->onClick.AddListener([self] {
            if (self) self->Chainge(+1);
        });
    if (engine::Button* button = apply.get())
        button->onClick.AddListener([self] {
            if (self && self->onApply_) self->onApply_(self->CurrentName());
        });
    Show();
    // Puts the restored choice into effect without a press; an empty list passes an empty string.
    if (onApply_) onApply_(CurrentName());
    return apply.get();
}

void PolygonControlItem::Chainge(int side) {
    if (names.empty()) return;
    const int count = static_cast<int>(names.size());
    // Adding count keeps the remainder from going negative: with 3 names, left from 0 gives -1,
    // then 2.
    current = ((current + side) % count + count) % count;
    Show();
    engine::Prefs::SetString(key, names[static_cast<size_t>(current)]);
}

std::string PolygonControlItem::CurrentName() const {
    if (current < 0 || static_cast<size_t>(current) >= names.size()) return {};
    return names[static_cast<size_t>(current)];
}

void PolygonControlItem::Show() {
    if (engine::Text* text = state.get()) text->SetText(CurrentName());
}

}  // namespace Orvik::Polygon
