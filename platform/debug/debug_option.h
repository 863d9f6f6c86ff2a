#pragma once

#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace platform {

enum class DebugOptionKind : int { Button = 0, Toggle = 1, Number = 2, Choice = 3, Text = 4 };

// The values a number field accepts; entries outside are clamped, and integer fields round.
struct DebugNumberRange {
    double min = std::numeric_limits<double>::lowest();
    double max = std::numeric_limits<double>::max();
    bool integer = true;
};

// One entry of the debug console, as the front end draws it. Only the callbacks of its kind are
// set; a toggle, number or choice without a setter is shown read-only.
struct DebugOption {
    int id = 0;
    DebugOptionKind kind = DebugOptionKind::Button;
    std::string category;
    // The member's name: lookups and the change notification use it.
    std::string name;
    // What the panel shows; the name when left empty.
    std::string label;
    // Lower first within the category; equal priorities keep the order of registration.
    int priority = 0;

    std::function<void()> press;
    std::function<bool()> getToggle;
    std::function<void(bool)> setToggle;
    std::function<double()> getNumber;
    std::function<void(double)> setNumber;
    DebugNumberRange range;
    std::vector<std::string> choices;
    std::function<int()> getChoice;
    std::function<void(int)> setChoice;
    std::function<std::string()> getText;

    const std::string& shownLabel() const { return label.empty() ? name : label; }
    bool readOnly() const {
        switch (kind) {
            case DebugOptionKind::Toggle:
                return !setToggle;
            case DebugOptionKind::Number:
                return !setNumber;
            case DebugOptionKind::Choice:
                return !setChoice;
            case DebugOptionKind::Text:
                return true;
            case DebugOptionKind::Button:
                return false;
        }
        return true;
    }
};

}  // namespace platform
