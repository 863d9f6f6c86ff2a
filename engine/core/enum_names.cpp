/*
 * Cuts a comma-separated list into trimmed names, returned as views into the caller's text, which
 * must therefore outlive them.
 */
#include "engine/core/enum_names.h"

namespace engine::enum_detail {

std::vector<std::string_view> SplitNames(std::string_view list) {
    std::vector<std::string_view> names;
    auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    size_t start = 0;
    while (start <= list.size()) {
        size_t end = list.find(',', start);
        if (end == std::string_view::npos) end = list.size();
        std::string_view name = list.substr(start, end - start);
        while (!name.empty() && isSpace(name.front())) name.remove_prefix(1);
        while (!name.empty() && isSpace(name.back())) name.remove_suffix(1);
        // Blank pieces are dropped, so a trailing comma or an empty list adds no name.
        if (!name.empty()) names.push_back(name);
        start = end + 1;
    }
    return names;
}

}  // namespace engine::enum_detail
