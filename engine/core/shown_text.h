#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// Outside text (a cell, a line of a file, a value) as a message quotes it: bytes that are not
// printable (control bytes, NUL, broken UTF-8) as escapes such as \x00, \t or \xFF, and a text
// longer than `limit` bytes cut there with "... (N bytes)", so that one bad input never floods a log.
//   ShownText("a\tb") == "a\\tb"; ShownText(std::string(1 << 20, 'x'), 4) == "xxxx... (1048576 bytes)"
std::string ShownText(std::string_view text, std::size_t limit = 80);

}  // namespace engine
