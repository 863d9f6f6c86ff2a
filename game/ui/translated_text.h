#pragma once

#include <string>
#include <string_view>

namespace Orvik::UI {

// Every `marker` in `text` replaced by `by`, left to right, never inside what was put in.
std::string ReplaceAll(std::string text, std::string_view marker, std::string_view by);
// The translation of `key` with its "%NEWLINE%" markers as line breaks.
std::string TranslatedLines(const std::string& key);
// The same with "%VALUE%" replaced by `value` first.
std::string TranslatedLines(const std::string& key, std::string_view value);

}  // namespace Orvik::UI
