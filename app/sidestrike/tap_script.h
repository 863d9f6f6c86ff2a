#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace sidestrike {

struct Tap {
    double time = 0;  // seconds of unscaled game time
    float x = 0;      // screen pixels, origin lower left
    float y = 0;
    // Not empty: the line presses this debug option instead of tapping.
    std::string option;
    // Set by "= VALUE": the option (a number, toggle or choice) is set to it instead of pressed.
    std::optional<std::string> value = std::nullopt;
};

// A bad tap script: the message names the file and the line.
class TapScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Scripted taps for the runners: one "time x y" per line, "time option NAME" to press the debug
// option NAME (the rest of the line, words joined by single spaces), or "time option NAME = VALUE"
// to set it; blank lines and '#' comments are ignored. Taps come back in time order (equal times keep the
// file's order).
class TapScript {
public:
    static std::vector<Tap> Load(const std::string& file);
    // `name` is what messages call the text.
    static std::vector<Tap> Parse(const std::string& text, const std::string& name);
};

}  // namespace sidestrike
