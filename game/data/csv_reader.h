#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Orvik::Data {

// Rows of cells, row 0 first; a row has as many cells as its line had.
using CsvGrid = std::vector<std::vector<std::string>>;

// Comma-separated text as spreadsheets export it: a cell may be quoted, and inside quotes a
// comma, a line break (LF, CR LF or CR) and a doubled quote ("") are part of the cell's text,
// kept as written. Rows end at LF, CR LF or CR; the last line break of the text ends the last row
// rather than starting an empty one, and a UTF-8 byte-order mark at the start is dropped. An
// empty line is a row of one empty cell.
class CsvReader {
public:
    // Throws engine::Exception when a quoted cell is never closed ("line 12: a quoted cell is not
    // closed"), with the line where it opened; the caller names the file.
    static CsvGrid Read(std::string_view text);
};

}  // namespace Orvik::Data
