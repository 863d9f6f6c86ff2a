/*
 * Turns command-line options into a rebuilt level table. Run parses the options, fills a table
 * through LevelSheetImport from CSV files or from downloads, and calls WriteTable only when the
 * import reported success. TableText takes the compact JSON from engine::Assets::Write and lays it
 * out again with Indent, which leans on HoldsContainers and SkipValue. These three walk the text
 * by index and trust it to be valid and free of spaces, so they suit only such text. All of them
 * share one convention: an index stands on the first character of a value.
 */
#include "app/level_import/level_import_command.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>

#include "engine/assets/assets.h"
#include "engine/core/application.h"
#include "engine/core/exception.h"
#include "engine/core/log.h"
#include "engine/net/http.h"
#include "game/core/game_types.h"
#include "game/data/level_sheet_import.h"
#include "game/data/table_progression.h"

namespace Orvik::Data {
namespace {

namespace fs = std::filesystem;

// The index just past the JSON value that starts at i (the text is valid compact JSON).
size_t SkipValue(std::string_view json, size_t i) {
    if (json[i] == '"') {
        // The character after a backslash is stepped over, so an escaped quote does not end the
        // string. For "a\"b", six characters from index 0, the loop stops on the last quote at 5
        // and 6 is returned.
        for (++i; json[i] != '"'; ++i)
            if (json[i] == '\\') ++i;
        return i + 1;
    }
    if (json[i] == '{' || json[i] == '[') {
        // One counter serves both kinds of bracket, since valid JSON closes them in matching
        // order. For {"a":[1]} the depth goes 1, 2, 1, 0 and the result is 9.
        int depth = 0;
        for (;; ++i) {
            const char c = json[i];
            if (c == '"') {
                // Strings are jumped whole, so a bracket inside one is not counted. The minus one
                // makes up for the loop's own ++i.
                i = SkipValue(json, i) - 1;
            } else if (c == '{' || c == '[') {
                ++depth;
            } else if (c == '}' || c == ']') {
                if (--depth == 0) return i + 1;
            }
        }
    }
    while (i < json.size() && json[i] != ',' && json[i] != '}' && json[i] != ']') ++i;
    // A number, true, false or null ends at the next comma or closing bracket, or at the end of
    // the text when it is the whole document.
    return i;
}

// Whether a container holds another non-empty container directly: only those are worth lines.
bool HoldsContainers(std::string_view json, size_t i) {
    // Expects a bracket at i; Indent tests for one before it calls this.
    const bool object = json[i] == '{';
    for (size_t j = i + 1; json[j] != '}' && json[j] != ']';) {
        if (object) j = SkipValue(json, j) + 1;  // the key and its colon
        // One character of lookahead tells an empty container from a filled one: [{},[]] gives
        // false, [[1]] gives true.
        if ((json[j] == '{' && json[j + 1] != '}') || (json[j] == '[' && json[j + 1] != ']')) return true;
        j = SkipValue(json, j);
        if (json[j] == ',') ++j;
    }
    return false;
}

// Containers nested this deep stay on one line: a wave command, an override, a reward slot.
constexpr int kCompactDepth = 6;

// Appends the value at i to `out` and leaves i just past it, which the recursion relies on to find
// the comma or closing bracket that follows. {"a":[[1]]} opens the object and the outer array over
// several lines but keeps [1] on one, as it holds no container.
void Indent(std::string_view json, size_t& i, int depth, std::string& out) {
    const char open = json[i];
    const size_t end = SkipValue(json, i);
    // The bracket test has to come first, because HoldsContainers reads json[i] as a container.
    // Whatever passes all three tests has at least one element, so the loop below can handle an
    // element before it looks for the end.
    if ((open != '{' && open != '[') || depth >= kCompactDepth || !HoldsContainers(json, i)) {
        out.append(json.substr(i, end - i));
        i = end;
        return;
    }
    const bool object = open == '{';
    out += open;
    ++i;
    for (;;) {
        out += '\n';
        out.append(2 * (depth + 1), ' ');
        if (object) {
            // `key` is the index of the colon after the quoted name, so the value starts one
            // further on.
            const size_t key = SkipValue(json, i);
            out.append(json.substr(i, key - i));
            out += ": ";
            i = key + 1;
        }
        Indent(json, i, depth + 1, out);
        if (json[i] != ',') break;
        out += ',';
        ++i;
    }
    out += '\n';
    out.append(2 * depth, ' ');
    // The closing bracket is copied from the text, so the same code ends objects and arrays.
    out += json[i];
    ++i;
}

// Keeps empty pieces so that ParseOptions can refuse them: "1,,2" gives three ids, the middle one
// empty. std::getline yields nothing after a final comma, so for "1," the empty last id is added
// by hand.
std::vector<std::string> SplitIds(const std::string& list) {
    std::vector<std::string> ids;
    std::stringstream in(list);
    for (std::string id; std::getline(in, id, ',');) ids.push_back(id);
    if (!list.empty() && list.back() == ',') ids.push_back("");
    return ids;
}

// An empty file counts as read: inserting nothing sets the fail bit on `buffer`, while the result
// looks at `in`. Binary mode leaves the line endings as they are.
bool ReadFile(const fs::path& file, std::string& text) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    text = buffer.str();
    return !in.bad();
}

}  // namespace

std::string LevelImportCommand::Usage() {
    return "usage: level-import --sheets DIR [--sheet-ids ID,...] [--out FILE]\n"
           "       level-import --url ADDRESS --sheet-ids ID,... [--out FILE]\n"
           "Rebuilds the level table from the level sheets, one sheet per location, in location order.\n"
           "  --sheets DIR        read each sheet from DIR/<id>.csv (without --sheet-ids: every .csv\n"
           "                      file of DIR, in file-name order)\n"
           "  --url ADDRESS       download each sheet from ADDRESS/export?format=csv&gid=<id>\n"
           "                      (http and https only)\n"
           "  --sheet-ids ID,...  the sheets, in location order\n"
           "  --out FILE          where to write the table (default: assets/" +
           std::string(kTablePath) +
           ".json)\n"
           "  --help              this text\n"
           "The table is written only when every sheet imported without an error; exit status 0 then.\n";
}

// Reads the arguments left to right and checks their combination only at the end, so their order
// does not matter. An option given twice keeps its last value.
bool LevelImportCommand::ParseOptions(const std::vector<std::string>& args, Options& out,
                                      std::string& error) {
    bool idsGiven = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        auto value = [&](std::string& into) {
            // A word that starts with two dashes is taken for the next option, not for a value:
            // "--out --help" is an error. Empty values are refused too, so an empty field in
            // Options later means the option was not given.
            if (i + 1 >= args.size() || args[i + 1].empty() || args[i + 1].rfind("--", 0) == 0) {
                error = arg + " needs a value";
                return false;
            }
            // Moves the outer loop's index as well, so the value is not read again as an option.
            into = args[++i];
            return true;
        };
        if (arg == "--help" || arg == "-h") {
            out.help = true;
        } else if (arg == "--sheets") {
            if (!value(out.sheetsDir)) return false;
        } else if (arg == "--url") {
            if (!value(out.url)) return false;
        } else if (arg == "--out") {
            if (!value(out.out)) return false;
        } else if (arg == "--sheet-ids") {
            std::string list;
            if (!value(list)) return false;
            out.sheetIds = SplitIds(list);
            idsGiven = true;
            if (std::find(out.sheetIds.begin(), out.sheetIds.end(), "") != out.sheetIds.end())
                return error = "--sheet-ids: an empty sheet id in \"" + list + "\"", false;
        } else {
            error = "unknown option: " + arg;
            return false;
        }
    }
    // Help skips the combination checks, but a bad option found before this point has already
    // failed.
    if (out.help) return true;
    // The two are equal when both are missing or both are given, and either case is refused.
    if (out.sheetsDir.empty() == out.url.empty())
        return error = "give either --sheets DIR or --url ADDRESS", false;
    if (!out.url.empty()) {
        if (!idsGiven) return error = "--url needs --sheet-ids", false;
        if (!engine::Http::IsAllowedUrl(out.url))
            return error = "--url: only http and https addresses are fetched, not \"" + out.url + "\"", false;
    }
    return true;
}

std::string LevelImportCommand::TableText(const TableProgression& table) {
    const std::string compact = engine::Assets::Write(table);
    std::string out;
    out.reserve(compact.size() * 2);
    size_t i = 0;
    Indent(compact, i, 0, out);
    out += '\n';
    return out;
}

void LevelImportCommand::WriteTable(const TableProgression& table, const fs::path& path) {
    const std::string text = TableText(table);
    // The side file lies in the target's own folder, so the rename stays within one file system
    // and can replace the target in a single step.
    fs::path aside = path;
    aside += ".new";
    // Each failure gives the system's reason; nothing is left beside the table.
    auto fail = [&aside](const std::string& what, int error) {
        std::error_code ignored;
        fs::remove(aside, ignored);
        throw engine::Exception(what + ": " + std::strerror(error));
    };
    const int fd = ::open(aside.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) fail("cannot write " + aside.string(), errno);
    for (size_t done = 0; done < text.size();) {
        // write may take fewer bytes than it was given; the loop goes on from `done` until the
        // whole text is out. A call interrupted by a signal is simply repeated.
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            // Saved before close, which may set errno itself and hide the real reason.
            const int error = errno;
            ::close(fd);
            fail("cannot write " + aside.string(), error);
        }
        done += static_cast<size_t>(n);
    }
    // On the disk before it takes the table's place: a crash then leaves the old table or the new
    // one, whole.
    if (::fsync(fd) != 0) {
        const int error = errno;
        ::close(fd);
        fail("cannot write " + aside.string(), error);
    }
    if (::close(fd) != 0) fail("cannot write " + aside.string(), errno);
    std::error_code ec;
    fs::rename(aside, path, ec);
    if (ec) {
        std::error_code ignored;
        fs::remove(aside, ignored);
        throw engine::Exception("cannot replace " + path.string() + ": " + ec.message());
    }
}

int LevelImportCommand::Run(const std::vector<std::string>& args) {
    Options options;
    std::string error;
    if (!ParseOptions(args, options, error)) {
        std::fprintf(stderr, "level-import: %s\n%s", error.c_str(), Usage().c_str());
        return 2;
    }
    if (options.help) {
        std::printf("%s", Usage().c_str());
        return 0;
    }
    RegisterGameTypes();
    const fs::path out = options.out.empty() ? engine::Assets::Root() / (std::string(kTablePath) + ".json")
                                             : fs::path(options.out);

    // A run killed while writing leaves its part-written file beside the table.
    fs::path stale = out;
    // Has to be the same suffix that WriteTable adds, or a leftover would not be found.
    stale += ".new";
    if (std::error_code ec; fs::is_regular_file(stale, ec)) {
        fs::remove(stale, ec);
        if (ec)
            std::fprintf(stderr,
                         "level-import: cannot remove %s, left by an import that did not finish: %s\n",
                         stale.string().c_str(), ec.message().c_str());
        else
            std::printf("level-import: removed %s, left by an import that did not finish\n",
                        stale.string().c_str());
    }

    // Made by code, never loaded: the table in the asset folder is only ever replaced whole.
    TableProgression table;
    LevelSheetImport importer(table);
    bool ok = false;
    if (!options.sheetsDir.empty()) {
        const fs::path dir = options.sheetsDir;
        std::vector<std::string> ids = options.sheetIds;
        std::error_code ec;
        if (!fs::is_directory(dir, ec)) {
            std::fprintf(stderr, "level-import: --sheets: no folder %s\n", dir.string().c_str());
            return 1;
        }
        // The ids are file names without the extension, sorted as text: "10" comes before "9".
        // Folder iteration has no set order, so without the sort the location order could differ
        // between runs.
        if (ids.empty()) {
            for (const auto& entry : fs::directory_iterator(dir, ec))
                if (entry.is_regular_file() && entry.path().extension() == ".csv")
                    ids.push_back(entry.path().stem().string());
            std::sort(ids.begin(), ids.end());
        }
        table.sheetsIDs = ids;
        for (const std::string& id : ids) {
            const fs::path file = dir / (id + ".csv");
            std::string text;
            if (!ReadFile(file, text)) {
                // The failure goes through the importer and ends the loop, yet Finish below is
                // still called and gives the final result.
                importer.Fail(id, "cannot read " + file.string());
                break;
            }
            if (!importer.ImportSheet(id, text)) break;
        }
        ok = importer.Finish();
    } else {
        table.tableUrl = options.url;
        table.sheetsIDs = options.sheetIds;
        std::unique_ptr<engine::Application> own;
        // An Application is made only when none is current. `own` lives to the end of this branch,
        // so it outlasts the download loop.
        if (!engine::Application::Current()) own = std::make_unique<engine::Application>();
        engine::Application& app = *engine::Application::Current();
        bool finished = false;
        // The callback writes to `ok` and `finished` by reference; both are declared before the
        // call, so an answer that comes at once is not lost.
        importer.ImportFromGoogleSheets([&](bool success) {
            ok = success;
            finished = true;
        });
        while (!finished) {
            app.Step();
            // Looked at again after Step, because the step that delivers the last answer may also
            // bring the pending count to zero, which would otherwise be reported as an error.
            if (finished) break;
            // Every request comes back, failed or not; none pending and no answer means a callback broke.
            if (engine::Http::pendingCount() == 0) {
                engine::Log::Error("level import: a download callback ended without finishing the import");
                break;
            }
            // A short rest between frames keeps the wait from using a whole processor core.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    if (!ok) {
        std::fprintf(stderr, "level-import: nothing written; %s is as it was\n", out.string().c_str());
        return 1;
    }
    try {
        WriteTable(table, out);
    } catch (const engine::Exception& e) {
        std::fprintf(stderr, "level-import: %s\n", e.what());
        return 1;
    }
    std::printf("level-import: wrote %zu levels to %s\n", table.levels.size(), out.string().c_str());
    return 0;
}

}  // namespace Orvik::Data
