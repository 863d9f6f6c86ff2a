#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace Orvik::Data {

class TableProgression;

// The `level-import` command: rebuilds the level table from the level sheets, read from CSV files
// of a folder or downloaded from the spreadsheet document, and writes the table asset.
//
//   level-import --sheets DIR [--sheet-ids ID,...] [--out FILE]
//   level-import --url ADDRESS --sheet-ids ID,... [--out FILE]
//
// From a folder, the sheet ids name its files (DIR/<id>.csv); without --sheet-ids every .csv file
// of the folder is a sheet, in file-name order. Sheet order is location order. The table is
// written only when every sheet imported without an error: to a file beside the target first,
// which then replaces the target, so a failed run leaves the old table as it was.
class LevelImportCommand {
public:
    struct Options {
        bool help = false;
        std::string sheetsDir;
        std::string url;
        std::vector<std::string> sheetIds;
        std::string out;  // empty: the table in the asset folder
    };

    // The table's path under the asset root, which the data root references.
    static constexpr std::string_view kTablePath = "tables/levels";

    // Exit status: 0 when the table was written (or --help), 1 when the import or the write
    // failed, 2 for bad options. Runs the frames of the current Application, or of its own when
    // none runs, until every download is back.
    static int Run(const std::vector<std::string>& args);

    // False with a message on an unknown option, a missing value or a bad combination.
    static bool ParseOptions(const std::vector<std::string>& args, Options& out, std::string& error);
    static std::string Usage();

    // The table asset's text as it is stored: indented JSON down to the wave commands, each
    // command on one line, so that a change to a sheet shows as a readable change to the file.
    static std::string TableText(const TableProgression& table);
    // Writes the text beside `path` (to the disk), then moves it over `path`; throws
    // engine::Exception naming the file and the system's reason when either step fails (the old
    // file then stays, and nothing is left beside it). Run removes a part-written file that a
    // killed run left there.
    static void WriteTable(const TableProgression& table, const std::filesystem::path& path);
};

}  // namespace Orvik::Data
