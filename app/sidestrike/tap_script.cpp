#include "app/sidestrike/tap_script.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

namespace sidestrike {
namespace {

bool Number(const std::string& word, double& out) {
    const char* end = word.data() + word.size();
    auto [p, ec] = std::from_chars(word.data(), end, out);
    return ec == std::errc() && p == end && std::isfinite(out);
}

std::string Trimmed(std::string line) {
    line.erase(0, line.find_first_not_of(" \t"));
    line.erase(line.find_last_not_of(" \t\r") + 1);
    return line;
}

}  // namespace

std::vector<Tap> TapScript::Load(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw TapScriptError(file + ": cannot open the tap script");
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str(), file);
}

std::vector<Tap> TapScript::Parse(const std::string& text, const std::string& name) {
    std::vector<Tap> taps;
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        if (const size_t hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string word; words >> word;) w.push_back(word);
        if (w.empty()) continue;
        const std::string where = name + ":" + std::to_string(number) + ": ";
        double t = 0, x = 0, y = 0;
        if (w.size() >= 2 && w[1] == "option") {
            if (!Number(w[0], t) || w.size() == 2)
                throw TapScriptError(where + "expected 'time option NAME', got '" + Trimmed(line) + "'");
            if (t < 0) throw TapScriptError(where + "the time must not be negative, got " + w[0]);
            Tap press{t, 0, 0, w[2]};
            for (size_t i = 3; i < w.size(); ++i) press.option += " " + w[i];
            taps.push_back(std::move(press));
            continue;
        }
        if (w.size() != 3 || !Number(w[0], t) || !Number(w[1], x) || !Number(w[2], y)) {
            throw TapScriptError(where + "expected 'time x y' (seconds, pixels), got '" + Trimmed(line) +
                                 "'");
        }
        if (t < 0) throw TapScriptError(where + "the time must not be negative, got " + w[0]);
        taps.push_back({t, static_cast<float>(x), static_cast<float>(y), {}});
    }
    std::stable_sort(taps.begin(), taps.end(), [](const Tap& a, const Tap& b) { return a.time < b.time; });
    return taps;
}

}  // namespace sidestrike
