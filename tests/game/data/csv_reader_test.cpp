/*
 * Checks CsvReader::Read, which turns text into a grid of cell strings, by comparing small inputs
 * with the grids expected of them. Quoted cells keep commas, line breaks and doubled quotes, and a
 * quote left open must raise an engine::Exception.
 */
#include "game/data/csv_reader.h"

#include <gtest/gtest.h>

#include "engine/core/exception.h"

using Orvik::Data::CsvGrid;
using Orvik::Data::CsvReader;

TEST(CsvReaderTest, QuotedCellsKeepCommasQuotesAndLineBreaks) {
    struct Case {
        const char* name;
        std::string text;
        CsvGrid grid;
    };
    // An empty line gives a row with one empty cell, while empty text gives a grid without rows.
    const Case cases[] = {
        {"plain", "a,b,c\n1,2,3\n", {{"a", "b", "c"}, {"1", "2", "3"}}},
        {"no final line break", "a,b\n1,2", {{"a", "b"}, {"1", "2"}}},
        {"CR LF rows", "a,b\r\n1,2\r\n", {{"a", "b"}, {"1", "2"}}},
        {"CR rows", "a\r1\r", {{"a"}, {"1"}}},
        {"empty cells", ",x,\n", {{"", "x", ""}}},
        {"empty line is a row", "a\n\nb\n", {{"a"}, {""}, {"b"}}},
        {"comma in quotes", "\"Big, bad\",2\n", {{"Big, bad", "2"}}},
        {"doubled quote", "\"say \"\"hi\"\"\",x\n", {{"say \"hi\"", "x"}}},
        {"only a quote", "\"\"\"\"\n", {{"\""}}},
        {"empty quoted cell", "\"\",1\n", {{"", "1"}}},
        {"LF in quotes", "\"two\nlines\",x\ny\n", {{"two\nlines", "x"}, {"y"}}},
        {"CR LF in quotes", "\"two\r\nlines\",x\r\ny\r\n", {{"two\r\nlines", "x"}, {"y"}}},
        {"quote inside a cell is text", "ab\"c,d\n", {{"ab\"c", "d"}}},
        {"byte-order mark", "\xEF\xBB\xBFlvl,command\n", {{"lvl", "command"}}},
        {"nothing", "", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(CsvReader::Read(c.text), c.grid) << c.name;
}

TEST(CsvReaderTest, UnclosedQuoteNamesTheLineItOpenedOn) {
    try {
        CsvReader::Read("a,b\n1,2\n\"open,\nstill open\n");
        FAIL() << "no error";
    } catch (const engine::Exception& e) {
        EXPECT_STREQ(e.what(), "line 3: a quoted cell is not closed");
    }
}
