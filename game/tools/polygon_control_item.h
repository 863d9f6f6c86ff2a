#pragma once

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/fields.h"
#include "engine/core/component.h"
#include "engine/core/enum_names.h"
#include "engine/core/ref.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

namespace Orvik::Polygon {

// One picker row of the test range's control screen: "◀", the name, "▶" and an apply button. A step
// saves the shown name under the row's key at once; only apply hands it on.
class PolygonControlItem : public engine::Behaviour {
public:
    using OnApply = std::function<void(const std::string&)>;

    void Reflect(engine::Fields& f) {
        f("left", left);
        f("right", right);
        f("apply", apply);
        f("state", state);
        f("title", title);
    }

    // The names of the value's enumeration by ascending value; starts at the saved name under
    // `key`, or at the value's own name when the saved one is not among them. Calls onApply once
    // with the starting name and returns the apply button.
    template <class E>
    engine::Button* Setup(E value, std::string rowKey, OnApply onApply) {
        std::vector<std::pair<long long, std::string>> entries;
        for (const auto& entry : engine::EnumValues<E>())
            entries.emplace_back(static_cast<long long>(entry.value), std::string(entry.name));
        std::stable_sort(entries.begin(), entries.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<std::string> all;
        for (auto& [number, name] : entries)
            if (std::find(all.begin(), all.end(), name) == all.end()) all.push_back(std::move(name));
        return Setup(engine::EnumToString(value), std::move(all), std::move(rowKey), std::move(onApply));
    }
    // The same over a list of names, starting at `value` when nothing valid is saved.
    engine::Button* Setup(const std::string& value, std::vector<std::string> allValues, std::string rowKey,
                          OnApply onApply);

    // Steps by `side` (wrapping at both ends), shows the new name and saves it; onApply is not
    // called.
    void Chainge(int side);
    // The shown name; empty before Setup.
    std::string CurrentName() const;

    engine::Ref<engine::Button> left;
    engine::Ref<engine::Button> right;
    engine::Ref<engine::Button> apply;
    engine::Ref<engine::Text> state;
    engine::Ref<engine::Text> title;  // what the row picks
    int current = 0;
    std::vector<std::string> names;
    std::string key;

private:
    void Show();

    OnApply onApply_;
};

}  // namespace Orvik::Polygon
