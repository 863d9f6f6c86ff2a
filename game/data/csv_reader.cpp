#include "game/data/csv_reader.h"

#include "engine/core/exception.h"

namespace Orvik::Data {

CsvGrid CsvReader::Read(std::string_view text) {
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    CsvGrid grid;
    if (text.empty()) return grid;

    std::vector<std::string> row;
    std::string cell;
    size_t line = 1;
    size_t i = 0;
    const size_t n = text.size();
    auto endRow = [&] {
        row.push_back(std::move(cell));
        cell.clear();
        grid.push_back(std::move(row));
        row.clear();
    };
    while (i < n) {
        const char c = text[i];
        if (c == '"' && cell.empty()) {
            // A quote opens a quoted run only at the start of a cell; elsewhere it is text.
            const size_t openedAt = line;
            ++i;
            for (;;) {
                if (i >= n)
                    throw engine::Exception("line " + std::to_string(openedAt) +
                                            ": a quoted cell is not closed");
                const char q = text[i];
                if (q == '"') {
                    if (i + 1 < n && text[i + 1] == '"') {
                        cell += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                if (q == '\n' || (q == '\r' && (i + 1 >= n || text[i + 1] != '\n'))) ++line;
                cell += q;
                ++i;
            }
            // Whatever follows the closing quote up to the next separator stays part of the cell.
            continue;
        }
        if (c == ',') {
            row.push_back(std::move(cell));
            cell.clear();
            ++i;
        } else if (c == '\r' || c == '\n') {
            i += (c == '\r' && i + 1 < n && text[i + 1] == '\n') ? 2 : 1;
            ++line;
            endRow();
        } else {
            cell += c;
            ++i;
        }
    }
    // Text that does not end with a line break still ends its last row.
    const char last = text.back();
    if (last != '\n' && last != '\r') endRow();
    return grid;
}

}  // namespace Orvik::Data
