/*
 * Turns a text script into a list of taps and option presses sorted by time. Load reads a whole
 * file and hands its text to Parse, which goes line by line: it cuts the comment, splits the rest
 * into words, then reads them as an option press or as a tap. The first bad line ends the parse
 * with a TapScriptError, so a caller gets a complete list or none.
 */
#include "app/sidestrike/tap_script.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string_view>

#include "engine/core/shown_text.h"

namespace sidestrike {
namespace {

// from_chars takes no leading blank or '+', and a word such as "1.5s" fails because the number
// stops before its end. It does read "inf" and "nan", which isfinite turns away.
bool Number(const std::string& word, double& out) {
    const char* end = word.data() + word.size();
    auto [p, ec] = std::from_chars(word.data(), end, out);
    return ec == std::errc() && p == end && std::isfinite(out);
}

// The line as a message quotes it: without its surrounding blanks, cut and escaped.
std::string Shown(std::string_view line) {
    // On an all-blank line the search returns npos: min turns that into the full size here, and
    // npos + 1 wraps to 0 in the next line, so both cuts stay in range.
    line.remove_prefix(std::min(line.size(), line.find_first_not_of(" \t")));
    line.remove_suffix(line.size() - std::min(line.size(), line.find_last_not_of(" \t\r") + 1));
    return engine::ShownText(line);
}

// A screen position: finite once it is a float too (1e39 is not).
bool Coordinate(const std::string& word, double& out) {
    return Number(word, out) && std::fabs(out) <= std::numeric_limits<float>::max();
}

// The words were split on blanks already: only the ones around '=' are left.
std::string Trimmed(std::string text) {
    while (!text.empty() && text.back() == ' ') text.pop_back();
    const size_t first = text.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : text.substr(first);
}

}  // namespace

std::vector<Tap> TapScript::Load(const std::string& file) {
    std::error_code ec;
    if (std::filesystem::is_directory(file, ec))
        throw TapScriptError(file + ": is a folder, not a tap script");
    std::ifstream in(file, std::ios::binary);
    if (!in) throw TapScriptError(file + ": cannot open the tap script: " + std::strerror(errno));
    std::ostringstream text;
    // An empty file sets failbit on `text` alone, so it goes on to Parse as a script with no taps.
    text << in.rdbuf();
    if (in.bad()) throw TapScriptError(file + ": cannot read the tap script: " + std::strerror(errno));
    return Parse(text.str(), file);
}

std::vector<Tap> TapScript::Parse(const std::string& source, const std::string& name) {
    std::vector<Tap> taps;
    // Editors on some systems start a text file with a byte-order mark.
    std::string_view text = source;
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    std::istringstream lines{std::string(text)};
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        // A '#' cuts the line wherever it stands, so an option name or value cannot contain one.
        if (const size_t hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string word; words >> word;) w.push_back(word);
        if (w.empty()) continue;
        const std::string where = name + ":" + std::to_string(number) + ": ";
        double t = 0, x = 0, y = 0;
        if (w.size() >= 2 && w[1] == "option") {
            if (!Number(w[0], t) || w.size() == 2)
                throw TapScriptError(where + "expected 'time option NAME', got '" + Shown(line) + "'");
            if (t < 0)
                throw TapScriptError(where + "the time must not be negative, got " + engine::ShownText(w[0]));
            // Runs of blanks shrink to one space: "2 option Add   coins" gives "Add coins".
            std::string rest = w[2];
            for (size_t i = 3; i < w.size(); ++i) rest += " " + w[i];
            Tap press{t, 0, 0, rest, std::nullopt};
            // The first '=' splits, later ones stay in the value: "A = b=c" sets A to "b=c". An
            // empty name is refused, since a Tap with an empty option counts as a screen tap.
            if (const size_t equals = rest.find('='); equals != std::string::npos) {
                press.option = Trimmed(rest.substr(0, equals));
                press.value = Trimmed(rest.substr(equals + 1));
                if (press.option.empty() || press.value->empty())
                    throw TapScriptError(where + "expected 'time option NAME = VALUE', got '" + Shown(line) +
                                         "'");
            }
            taps.push_back(std::move(press));
            continue;
        }
        if (w.size() != 3 || !Number(w[0], t) || !Coordinate(w[1], x) || !Coordinate(w[2], y))
            throw TapScriptError(where + "expected 'time x y' (seconds, pixels), got '" + Shown(line) + "'");
        if (t < 0)
            throw TapScriptError(where + "the time must not be negative, got " + engine::ShownText(w[0]));
        taps.push_back({t, static_cast<float>(x), static_cast<float>(y), {}});
    }
    // The times are finite by now; a NaN among them would break the ordering the sort relies on.
    std::stable_sort(taps.begin(), taps.end(), [](const Tap& a, const Tap& b) { return a.time < b.time; });
    return taps;
}

}  // namespace sidestrike
