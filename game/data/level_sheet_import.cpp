/*
 * Turns spreadsheet pages, downloaded as CSV one after another, into level scripts of waves and
 * commands, and replaces the table's levels only when the import as a whole succeeds.
 * ImportFromGoogleSheets resets the state and enters CVSNext, which fetches a sheet, passes it to
 * ImportSheet and repeats until the queue is empty or the import has stopped; Finish then commits
 * or refuses. Within a sheet ReadHeader has to run first, because the parsers find their cells
 * through the column members it sets. An unreadable cell is reported and parsing goes on; a
 * structural error throws, and ImportSheet turns it into a stop.
 */
#include "game/data/level_sheet_import.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <regex>
#include <set>
#include <type_traits>

#include "engine/core/exception.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/shown_text.h"
#include "engine/net/http.h"
#include "game/data/table_progression.h"

namespace Orvik::Data {
namespace {

SheetCommand Command(WaveCommand command) {
    SheetCommand row;
    row.command = command;
    return row;
}

using Orvik::RuntimeFlow::ScreenSpaceAnchor;

// A position outside the grid reads as an empty cell, so short rows and columns that ReadHeader
// left at -1 need no test at the call. The shared static string gives those cases something to
// refer to after the return; otherwise the reference points into the grid and lives only as long
// as it does.
const std::string& Cell(const CsvGrid& data, int row, int colum) {
    static const std::string empty;
    if (row < 0 || colum < 0 || row >= static_cast<int>(data.size())) return empty;
    const auto& cells = data[row];
    return colum < static_cast<int>(cells.size()) ? cells[colum] : empty;
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// Returns a view into the same characters, so the source string has to outlive the result.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

// Space-separated parts, empty ones dropped.
std::vector<std::string_view> Parts(std::string_view text) {
    // The parts are views into text, not copies. Only the space character separates: "150 get1"
    // gives "150" and "get1", while a tab stays inside its part.
    std::vector<std::string_view> parts;
    size_t i = 0;
    while (i < text.size()) {
        size_t j = text.find(' ', i);
        if (j == std::string_view::npos) j = text.size();
        if (j > i) parts.push_back(text.substr(i, j - i));
        // When no space is left, j is the text's size, so i moves past the end and the loop
        // finishes.
        i = j + 1;
    }
    return parts;
}

bool Contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

// Whole numbers as the sheets write them: optional blanks and sign, then digits only.
bool ReadInt(std::string_view text, int& out) {
    text = Trim(text);
    // std::from_chars accepts a minus but not a plus, so the plus is taken off by hand.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty() || text.front() == '+') return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    // Both tests are needed: ec catches text with no number and numbers too large for an int, and
    // the end test catches leftovers such as the "x" in "12x". In that second case out already
    // holds 12, so a caller that keeps using out after a failure has to reset it.
    return ec == std::errc() && end == text.data() + text.size();
}

// Decimal numbers with a point (never a comma: "1,5" must not quietly read as 15), finite.
bool ReadFloat(std::string_view text, float& out) {
    text = Trim(text);
    // digits is a copy used only to look past the sign. Requiring a digit or a point there keeps
    // out "inf" and "nan", which std::from_chars would otherwise accept, and a second sign.
    std::string_view digits = text;
    if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) digits.remove_prefix(1);
    if (digits.empty() ||
        !(std::isdigit(static_cast<unsigned char>(digits.front())) || digits.front() == '.'))
        return false;
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out, std::chars_format::general);
    // For "1,5" the conversion stops at the comma with 1 in out; the end test is what refuses the
    // cell.
    return ec == std::errc() && end == text.data() + text.size() && std::isfinite(out);
}

// An enumeration value by its exact name or by its number; a number that names no value is no value.
template <class E>
bool ReadEnum(std::string_view text, E& out) {
    text = Trim(text);
    // The name is tried first, the number second. Blank characters around the cell do not matter,
    // but inside it the name has to match as EnumFromName expects.
    if (auto value = engine::EnumFromName<E>(text)) {
        out = *value;
        return true;
    }
    int number = 0;
    if (!ReadInt(text, number) || !engine::EnumName(static_cast<E>(number))) return false;
    out = static_cast<E>(number);
    return true;
}

template <class T>
bool ReadValue(std::string_view text, T& out) {
    // The choice is made at compile time, so the branches for other types are never compiled for
    // T. Whatever is neither an enumeration nor a float goes to ReadInt, which takes only an int.
    if constexpr (std::is_enum_v<T>)
        return ReadEnum(text, out);
    else if constexpr (std::is_same_v<T, float>)
        return ReadFloat(text, out);
    else
        return ReadInt(text, out);
}

// How messages name the type a cell should have held.
template <class T>
std::string_view TypeLabel() {
    // A type read through TryParse needs a branch here. The static_assert depends on T, so it
    // fires only when a type without a label is used, and the build stops instead of producing a
    // nameless message.
    if constexpr (std::is_same_v<T, int>)
        return "Int32";
    else if constexpr (std::is_same_v<T, float>)
        return "Single";
    else if constexpr (std::is_same_v<T, ParametrType>)
        return "ParametrType";
    else if constexpr (std::is_same_v<T, EnemiesData::ItemID>)
        return "EnemiesData.ItemID";
    else if constexpr (std::is_same_v<T, LocationData::ItemID>)
        return "LocationData.ItemID";
    else if constexpr (std::is_same_v<T, AbilityData::ItemID>)
        return "AbilityData.ItemID";
    else if constexpr (std::is_same_v<T, ScreenSpaceAnchor>)
        return "ScreenSpaceAnchor";
    else if constexpr (std::is_same_v<T, WaveCommand>)
        return "WaveCommand";
    else
        static_assert(!sizeof(T), "TypeLabel: name this type");
}

// Spreadsheet column letters: 0 is A, 25 Z, 26 AA.
std::string ColumnName(int colum) {
    // There is no zero digit in column letters, hence the shift by one on each round. For 27, c
    // starts at 28: 27 % 26 is 1, giving B, then c becomes 27 / 26 = 1, giving A in front, so the
    // result is "AB".
    std::string name;
    for (int c = colum + 1; c > 0; c = (c - 1) / 26)
        name.insert(name.begin(), static_cast<char>('A' + (c - 1) % 26));
    return name;
}

}  // namespace

LevelSheetImport::LevelSheetImport(TableProgression& table) : table_(table) {}

LevelSheetImport::~LevelSheetImport() = default;

template <class T>
bool LevelSheetImport::TryParse(int row, int colum, const CsvGrid& data, T& value) {
    // False has two meanings: a blank cell, which is not reported, and an unreadable one, which
    // is. A caller for whom blank is an error has to test for it separately, as ParseWave does for
    // overrides.
    const std::string& text = Cell(data, row, colum);
    // Each path writes value, so whatever the caller had stored there is gone even if the cell
    // turns out blank.
    value = T{};
    if (Trim(text).empty()) return false;
    if (ReadValue(text, value)) return true;
    // A failed read can leave a partial number behind, for example 12 from "12x"; it is cleared so
    // that callers see the type's zero value.
    value = T{};
    ReportCell(row, colum, text, TypeLabel<T>());
    return false;
}

// The template's body is in this source file, so other source files can link only against the
// types instantiated here. A new type used elsewhere needs its own line, and a branch in
// TypeLabel.
template bool LevelSheetImport::TryParse<int>(int, int, const CsvGrid&, int&);
template bool LevelSheetImport::TryParse<float>(int, int, const CsvGrid&, float&);
template bool LevelSheetImport::TryParse<ParametrType>(int, int, const CsvGrid&, ParametrType&);
template bool LevelSheetImport::TryParse<EnemiesData::ItemID>(int, int, const CsvGrid&, EnemiesData::ItemID&);
template bool LevelSheetImport::TryParse<ScreenSpaceAnchor>(int, int, const CsvGrid&, ScreenSpaceAnchor&);

void LevelSheetImport::ReportCell(int row, int colum, const std::string& text, std::string_view type) {
    // Counted apart from errors_ so that Finish can say how many of the errors were unreadable
    // cells.
    ++unreadableCells_;
    Report(row, colum,
           engine::Format("Error parse [{0}:{1}] value: {2} type of {3}", row, colum, engine::ShownText(text),
                          type));
}

// Records an error without stopping, so one import can list many mistakes. Row and colum count
// from 0 but are shown as in the spreadsheet: row 4, colum 2 reads "row 5, column C". A negative
// colum leaves the column out.
void LevelSheetImport::Report(int row, int colum, const std::string& message) {
    std::string line = engine::Format("{0} row {1}", sheet_, row + 1);
    if (colum >= 0) line += ", column " + ColumnName(colum);
    line += ": " + message;
    engine::Log::Error(line);
    errors_.push_back(std::move(line));
}

// Unlike Report, this ends the import: with stopped_ set, ImportSheet refuses further sheets and
// CVSNext goes straight to Finish. The sheet name is put in front only when there is one.
void LevelSheetImport::Stop(const std::string& message) {
    std::string line = sheet_.empty() ? message : sheet_ + ": " + message;
    engine::Log::Error(line);
    errors_.push_back(std::move(line));
    stopped_ = true;
}

void LevelSheetImport::Fail(const std::string& id, const std::string& message) {
    // Set before Stop, which takes the name for its message from sheet_.
    sheet_ = id;
    Stop(message);
}

void LevelSheetImport::ReadHeader(const CsvGrid& data) {
    struct Header {
        const char* text;
        int LevelSheetImport::*column;
    };
    // Ties each header text to the member that receives its position. A new column needs a line
    // here, and the reset, the search and the duplicate check below then cover it.
    static const Header headers[] = {
        {"lvl", &LevelSheetImport::columnLevel},
        {"oKey", &LevelSheetImport::columnOverride},
        {"command", &LevelSheetImport::columnWaveCommand},
        {"mult", &LevelSheetImport::columnWaveMult},
        {"enemy", &LevelSheetImport::columnWaveEnemy},
        {"direction", &LevelSheetImport::columnWaveDirection},
        {"heart", &LevelSheetImport::columnWaveDropHeart},
        {"berserk", &LevelSheetImport::columnWaveDropBerserk},
        {"weapon", &LevelSheetImport::columnWaveDropWeapon},
        {"IsHard", &LevelSheetImport::columnWaveIsHard},
        {"value", &LevelSheetImport::columnWaveValue},
        {"IsGold", &LevelSheetImport::columnIsGold},
        {"bossName", &LevelSheetImport::columnBossName},
    };
    // Every sheet says where its own columns are: nothing carries over from the sheet before.
    for (const auto& h : headers) this->*h.column = -1;
    // A sheet without rows is treated as one with an empty header row, so it fails below on the
    // missing "lvl" column instead of reading data[0].
    const std::vector<std::string> none;
    const auto& row = data.empty() ? none : data[0];
    for (int c = 0; c < static_cast<int>(row.size()); ++c)
        for (const auto& h : headers)
            if (row[c] == h.text) {
                // The reset to -1 makes a value of 0 or more mean that this header was already
                // seen. Without the check the later column would silently win.
                if (this->*h.column >= 0)
                    throw engine::Exception(engine::Format("two \"{0}\" columns ({1} and {2})", h.text,
                                                           ColumnName(this->*h.column), ColumnName(c)));
                this->*h.column = c;
            }
    // Only these four are required of every sheet. The columns for Spawn rows are checked in
    // ParseSpawn when such a row occurs, and IsHard, IsGold and bossName may be missing.
    for (const char* required : {"lvl", "command", "value", "oKey"})
        for (const auto& h : headers)
            if (std::string_view(h.text) == required && this->*h.column < 0)
                throw engine::Exception(engine::Format("no \"{0}\" column in the header row", required));
}

// True means the sheet was read to its end, not that its cells were all readable: those errors
// stay in errors_ for Finish. After a stop each call returns false until ImportFromGoogleSheets
// clears the flag.
bool LevelSheetImport::ImportSheet(const std::string& id, std::string_view text) {
    if (stopped_) return false;
    sheet_ = id;
    try {
        if (size_t bad = engine::Http::FindInvalidUtf8(text); bad != std::string_view::npos)
            throw engine::Exception(engine::Format("not UTF-8 text (byte {0})", bad));
        CsvGrid grid = CsvReader::Read(text);
        ReadHeader(grid);
        // index is the location given to the levels of this sheet. It goes up only after a
        // successful sheet, so locations follow the order of the sheets, starting at 0.
        ParseLevels(grid, index);
    } catch (const engine::Exception& e) {
        Stop(e.what());
        return false;
    }
    ++index;
    engine::Log::Info("Done " + id);
    return true;
}

// Works in three steps: collect the level markers row by row, check that starts and ends pair up,
// then build the levels. Nothing is added to levels_ before the pairing is proved, since the last
// step relies on starts[i] and ends[i] belonging together.
void LevelSheetImport::ParseLevels(const CsvGrid& data, int location) {
    const int rows = static_cast<int>(data.size());
    std::vector<int> starts, ends;
    std::vector<LevelType> types;
    // The containers and counts are keyed by the level's position within this sheet, the same i
    // that indexes starts and ends. Levels without such a block have no entry.
    std::map<int, std::unique_ptr<ContainerAbility>> abilityContainers;
    std::map<int, std::unique_ptr<ContainerBonus>> bonusContainers;
    std::map<int, int> keys, tokens;
    std::set<int> hardLevels;
    // Position of the level whose "start" was seen last. It does not change at "end", so a marker
    // row between two levels counts for the earlier one.
    int k = 0;

    // "keys 3", "tokens 2": the second part is the count; one such row per level.
    auto readCount = [&](int r, const std::string& cell, std::map<int, int>& into, const char* what) {
        auto parts = Parts(cell);
        int count = 0;
        if (parts.size() < 2 || !ReadInt(parts[1], count)) return ReportCell(r, columnLevel, cell, "Int32");
        // emplace keeps the first count and returns false for a second one, which is then
        // reported, not added.
        if (!into.emplace(k, count).second)
            Report(r, columnLevel,
                   engine::Format("a second \"{0}\" row for the level that starts at row {1}", what,
                                  starts.empty() ? 0 : starts[k] + 1));
    };

    // Row 0 is the header row.
    for (int r = 1; r < rows; ++r) {
        const std::string& L = Cell(data, r, columnLevel);
        if (L == "start") {
            types.push_back(LevelType::Normal);
            // Taken before the push, so it is the index the new start is about to get: 0 for the
            // first, 1 for the second.
            k = static_cast<int>(starts.size());
            starts.push_back(r);
            // The cell right below "start" gives the kind of level. It is read ahead here, and the
            // loop still visits that row afterwards for the other markers.
            if (r + 1 < rows) {
                const std::string& M = Cell(data, r + 1, columnLevel);
                if (Contains(M, "bonus")) {
                    types[k] = LevelType::Bonus;
                    // Takes what follows "-l", in either case, as the location's name or number:
                    // "bonus-l2" yields "2". Being static, the pattern is compiled once.
                    static const std::regex locationPattern("-l(.*)", std::regex::icase);
                    std::smatch match;
                    LocationData::ItemID bonusLocation{};
                    // Without "-l" the level has no bonus container and plays at its sheet's location.
                    if (std::regex_search(M, match, locationPattern)) {
                        if (!ReadEnum(match[1].str(), bonusLocation))
                            ReportCell(r + 1, columnLevel, M, TypeLabel<LocationData::ItemID>());
                        else
                            bonusContainers[k] =
                                std::make_unique<ContainerBonus>(ContainerBonus{bonusLocation});
                    }
                }
                if (Contains(M, "ability")) {
                    // Tested after "bonus", so a cell that contains both words makes an ability
                    // level.
                    types[k] = LevelType::Ability;
                    auto container = std::make_unique<ContainerAbility>();
                    ReadAbilityBlock(data, r, *container);
                    abilityContainers[k] = std::move(container);
                }
            }
        }
        if (Contains(L, "keys")) readCount(r, L, keys, "keys");
        // The space after the word matters: "tokens 2" is the level's reward, whereas "3 tokens"
        // belongs to the ability block and must not match here.
        if (Contains(L, "tokens ")) readCount(r, L, tokens, "tokens");
        if (L == "hard level") hardLevels.insert(k);
        if (L == "end") ends.push_back(r);
    }

    // Comes before the pairing loop, which indexes ends by the positions of starts and would run
    // past its end if there were fewer of them.
    if (starts.size() != ends.size())
        throw engine::Exception(
            engine::Format("on locatoin {0} : mismatch of levels braces: {1} starts; but {2} ends", location,
                           starts.size(), ends.size()));
    // Equal counts still pair badly when an "end" comes before its "start" or after the next one.
    for (size_t i = 0; i < starts.size(); ++i) {
        if (ends[i] < starts[i])
            throw engine::Exception(
                engine::Format("on locatoin {0} : mismatch of levels braces: an \"end\" at row {1} comes "
                               "before its \"start\"",
                               location, ends[i] + 1));
        // Example: starts at 3 and 10 with ends at 12 and 20. The counts agree, but 10 is less
        // than 12, so the first level would swallow the second one's start.
        if (i + 1 < starts.size() && starts[i + 1] < ends[i])
            throw engine::Exception(
                engine::Format("on locatoin {0} : mismatch of levels braces: the \"start\" at row "
                               "{1} has no \"end\" before the next \"start\" at row {2}",
                               location, starts[i] + 1, starts[i + 1] + 1));
    }

    // levels_ holds the levels of the earlier sheets too, so the limit applies to the import as a
    // whole.
    if (levels_.size() + starts.size() > kMaxLevels)
        throw engine::Exception(engine::Format("the sheets hold more than {0} levels", kMaxLevels));
    for (size_t i = 0; i < starts.size(); ++i) {
        // Numbering runs on across sheets: if earlier sheets gave 12 levels, the first level here
        // gets levelIndex 12 and is logged as level 13.
        const int g = static_cast<int>(levels_.size());
        engine::Log::Info(engine::Format("level {0}: [{1}->{2}]", g + 1, starts[i], ends[i]));
        LevelScript level;
        level.location = location;
        level.levelIndex = g;
        const std::string& reward = Cell(data, ends[i], columnWaveValue);
        // Read with ReadInt and not TryParse because an "end" row must state a reward: here a
        // blank cell is an error as well.
        if (!ReadInt(reward, level.endLevelReward)) {
            level.endLevelReward = 0;
            ReportCell(ends[i], columnWaveValue, reward, "Int32");
        }
        const int n = static_cast<int>(i);
        level.type = types[i];
        if (auto it = abilityContainers.find(n); it != abilityContainers.end())
            level.abilityContainer = std::move(it->second);
        if (auto it = bonusContainers.find(n); it != bonusContainers.end())
            level.bonusContainer = std::move(it->second);
        if (auto it = keys.find(n); it != keys.end()) level.endLevelKeysReward = it->second;
        if (auto it = tokens.find(n); it != tokens.end()) level.endLevelTokensReward = it->second;
        level.IsHard = hardLevels.count(n) > 0;
        levels_.push_back(std::move(level));
        // Called after the push so that the waves go straight into the stored level. This can
        // still change the type set above, since a boss wave turns the level into a Boss level.
        ParseLevel(data, levels_.back(), starts[i], ends[i]);
    }
}

// Reads the rows under an ability level's "start": money rewards with their slots, an optional
// token amount, and the abilities on offer. The one slot entry for the ability is added last,
// because its place depends on which slots the money rows took.
void LevelSheetImport::ReadAbilityBlock(const CsvGrid& data, int r, ContainerAbility& container) {
    const int rows = static_cast<int>(data.size());
    std::vector<int> usedOrders;
    bool tokens = false;
    int tokensAmount = 0;
    int choice = 0;
    // r is the "start" row and r + 1 the row that names the kind of level, so the block begins at
    // r + 2.
    for (int q = r + 2; q < rows; ++q) {
        const std::string& L = Cell(data, q, columnLevel);
        if (L == "end" || L == "ability stop") break;
        if (L.empty()) continue;
        if (Contains(L, "get")) {
            // "150 get1": 150 coins in slot 1.
            auto parts = Parts(L);
            // The amount is all the text before " get" and the slot is what follows "get": "150
            // get1" gives amount 150 and order 1. A bare "get" has only three characters and is
            // refused for lack of a slot.
            const size_t cut = L.find(" get");
            int order = 0, amount = 0;
            if (parts.size() < 2 || parts[1].size() <= 3 || cut == std::string::npos ||
                !ReadInt(parts[1].substr(3), order) || !ReadInt(std::string_view(L).substr(0, cut), amount)) {
                ReportCell(q, columnLevel, L, "Int32");
                continue;
            }
            if (std::find(ContainerAbility::Indexes.begin(), ContainerAbility::Indexes.end(), order) ==
                ContainerAbility::Indexes.end()) {
                Report(q, columnLevel,
                       engine::Format("{0}: the slot of a money reward is 1, 2 or 3", engine::ShownText(L)));
                continue;
            }
            if (std::find(usedOrders.begin(), usedOrders.end(), order) != usedOrders.end()) {
                Report(q, columnLevel,
                       engine::Format("{0}: slot {1} is already taken", engine::ShownText(L), order));
                continue;
            }
            container.rewards.push_back(amount);
            usedOrders.push_back(order);
            container.orderedRewards.emplace_back(ContainerAbility::RewardType::Money, amount,
                                                  AbilityData::ItemID::NONE, order, false);
        } else if (Contains(L, " tokens")) {
            // "3 tokens": the ability slot pays tokens.
            auto parts = Parts(L);
            if (parts.empty() || !ReadInt(parts[0], tokensAmount)) {
                // Clears what a failed read may have left, so the ability entry below does not pay
                // a partial number.
                tokensAmount = 0;
                ReportCell(q, columnLevel, L, "Int32");
                continue;
            }
            tokens = true;
        } else if (L == "start" || L == "hard level" || Contains(L, "keys") || Contains(L, "tokens ")) {
            // Level markers, read by the level pass (a "start" here is a brace error it reports).
        } else {
            auto parts = Parts(L);
            AbilityData::ItemID id{};
            if (parts.empty() || !ReadEnum(parts[0], id)) {
                ReportCell(q, columnLevel, L, TypeLabel<AbilityData::ItemID>());
                continue;
            }
            container.ability.push_back(id);
            // choice equals the position of the ability just pushed, because it goes up only for
            // rows that could be read. With "-p" on the second readable ability, primaryAbility
            // becomes 1; if several rows carry the mark, the last one counts.
            if (parts.size() > 1 && Contains(parts[1], "-p")) container.primaryAbility = choice;
            ++choice;
        }
    }
    // The ability takes the first slot no money row has used: with money in 1 and 3 it gets 2. The
    // return after the first hit keeps it to a single entry.
    for (int order : ContainerAbility::Indexes)
        if (std::find(usedOrders.begin(), usedOrders.end(), order) == usedOrders.end()) {
            container.orderedRewards.emplace_back(ContainerAbility::RewardType::Ability, tokensAmount,
                                                  AbilityData::ItemID::NONE, order, tokens);
            return;
        }
    Report(r + 1, columnLevel, "the money rewards take all three slots: none is left for the ability");
}

// Splits the level's rows into waves. A wave is created only at its EndWave, when both its first
// and last row are known, and ParseWave then goes over those rows again for their content.
void LevelSheetImport::ParseLevel(const CsvGrid& data, LevelScript& lvl, int levelStart, int levelEnd) {
    if (levelEnd < levelStart) return;
    int waveStart = -1;
    bool boss = false;
    int nextWave = 0;
    for (int r = levelStart; r <= levelEnd; ++r) {
        WaveCommand command{};
        // Inside a level a command cell is a command or empty: a misspelt one would drop its row.
        if (!TryParse(r, columnWaveCommand, data, command)) continue;
        if (command == WaveCommand::BeginWave) {
            // waveStart is -1 when no wave is open. After this report the newer BeginWave takes
            // over as the start.
            if (waveStart >= 0)
                Report(r, columnWaveCommand,
                       engine::Format("BeginWave while the wave begun at row {0} has no EndWave",
                                      waveStart + 1));
            boss = Cell(data, r, columnWaveValue) == "boss";
            if (boss) lvl.type = LevelType::Boss;
            waveStart = r;
        } else if (command == WaveCommand::EndWave) {
            if (waveStart < 0) {
                Report(r, columnWaveCommand, "EndWave without a BeginWave");
                continue;
            }
            // Equality, not "at least", so a level with too many waves gets this message once and
            // not for each extra wave.
            if (nextWave == kMaxWavesPerLevel)
                Report(waveStart, columnWaveCommand,
                       engine::Format("the wave begun here is wave {0}: a level has at most {1}",
                                      nextWave + 1, kMaxWavesPerLevel));
            WaveScript wave;
            wave.waveIndex = nextWave;
            wave.isBossFight = boss;
            lvl.waves.push_back(std::move(wave));
            ParseWave(data, lvl.waves.back(), waveStart, r);
            // The count includes the BeginWave and EndWave rows, which ParseWave also turns into
            // commands.
            if (const size_t commands = lvl.waves.back().commands.size(); commands > kMaxCommandsPerWave)
                Report(waveStart, columnWaveCommand,
                       engine::Format("the wave begun here has {0} commands: at most {1}", commands,
                                      kMaxCommandsPerWave));
            if (const int enemies = lvl.waves.back().enemiesOnLevel; enemies > kMaxEnemiesPerWave)
                Report(waveStart, columnWaveCommand,
                       engine::Format("the wave begun here spawns {0} enemies: at most {1}", enemies,
                                      kMaxEnemiesPerWave));
            ++nextWave;
            waveStart = -1;
        }
    }
    if (waveStart >= 0) Report(waveStart, columnWaveCommand, "the wave begun here has no EndWave");
}

// A row can hold two independent things: an enemy override in the three columns from oKey on, and
// a command. The override is read first and counts even if the command cell is blank.
void LevelSheetImport::ParseWave(const CsvGrid& data, WaveScript& wave, int waveStart, int waveEnd) {
    for (int r = waveStart; r <= waveEnd; ++r) {
        EnemiesData::ItemID kind{};
        if (TryParse(r, columnOverride, data, kind)) {
            ParametrModificator modificator;
            // An override without its stat or its value would set a stat to 0: both must be there.
            if (!TryParse(r, columnOverride + 1, data, modificator.parametr) &&
                Trim(Cell(data, r, columnOverride + 1)).empty())
                Report(r, columnOverride + 1, "an enemy override needs a stat (a ParametrType) here");
            if (!TryParse(r, columnOverride + 2, data, modificator.value) &&
                Trim(Cell(data, r, columnOverride + 2)).empty())
                Report(r, columnOverride + 2, "an enemy override needs a value here");
            // Each enemy has one entry per wave: two override rows for the same enemy end up as
            // two modifiers in that one entry.
            auto it = std::find_if(wave.modificators.begin(), wave.modificators.end(),
                                   [&](const EnemyModificator& m) { return m.enemy == kind; });
            if (it != wave.modificators.end()) {
                it->parametrModificators.push_back(modificator);
            } else {
                EnemyModificator entry;
                entry.enemy = kind;
                entry.parametrModificators.push_back(modificator);
                wave.modificators.push_back(std::move(entry));
            }
        }

        // The level pass already reported a command cell that names no command.
        WaveCommand command{};
        if (!ReadEnum(Cell(data, r, columnWaveCommand), command)) continue;
        switch (command) {
            case WaveCommand::Spawn:
                ParseSpawn(data, wave, r);
                break;
            case WaveCommand::EndWave: {
                int reward = 0;
                // A blank value cell gives a reward of 0 without a report, unlike the level reward
                // at "end".
                TryParse(r, columnWaveValue, data, reward);
                wave.waveReward = reward;
                wave.commands.push_back(Make(Command(command)));
                break;
            }
            case WaveCommand::BeginWave:
            case WaveCommand::WaitKillAll:
            case WaveCommand::Ability:
                wave.commands.push_back(Make(Command(command)));
                break;
            case WaveCommand::WaitSeconds: {
                float seconds = 0;
                if (TryParse(r, columnWaveValue, data, seconds)) {
                    SheetCommand row = Command(command);
                    row.waitSeconds = seconds;
                    wave.commands.push_back(Make(row));
                }
                break;
            }
            // These two make no command. A boss fight is marked by "boss" in the value cell of
            // BeginWave.
            case WaveCommand::Boss:
            case WaveCommand::Bonus:
                break;
        }
    }
}

void LevelSheetImport::ParseSpawn(const CsvGrid& data, WaveScript& wave, int r) {
    const std::pair<const char*, int> needed[] = {
        {"mult", columnWaveMult},           {"enemy", columnWaveEnemy},
        {"direction", columnWaveDirection}, {"heart", columnWaveDropHeart},
        {"berserk", columnWaveDropBerserk}, {"weapon", columnWaveDropWeapon},
    };
    // Checked only when a Spawn row turns up, so a sheet without such rows can leave these columns
    // out. A missing one throws, which ends the import.
    for (const auto& [header, column] : needed)
        if (column < 0)
            throw engine::Exception(
                engine::Format("no \"{0}\" column, which Spawn rows need (row {1})", header, r + 1));

    int mult = 0;
    TryParse(r, columnWaveMult, data, mult);
    // A blank or zero cell means a group of one.
    if (mult == 0) mult = 1;
    if (mult < 0 || mult > kMaxGroupSize) {
        Report(r, columnWaveMult,
               engine::Format("a group of {0} enemies: a Spawn row makes 1 to {1}", mult, kMaxGroupSize));
        return;
    }
    // Added only after the range check, so a refused group does not count towards the wave's total
    // that ParseLevel compares with its limit.
    wave.enemiesOnLevel += mult;

    EnemiesData::ItemID enemy = EnemiesData::ItemID::Fighter;
    TryParse(r, columnWaveEnemy, data, enemy);
    ScreenSpaceAnchor direction = ScreenSpaceAnchor::Left;
    TryParse(r, columnWaveDirection, data, direction);
    // Only the exact text "TRUE" counts as yes; a blank or any other spelling is no.
    const bool heart = Cell(data, r, columnWaveDropHeart) == "TRUE";
    const bool berserk = Cell(data, r, columnWaveDropBerserk) == "TRUE";
    const bool weapon = Cell(data, r, columnWaveDropWeapon) == "TRUE";
    const bool gold = columnIsGold >= 0 && Cell(data, r, columnIsGold) == "TRUE";
    const std::string bossName = columnBossName >= 0 ? Cell(data, r, columnBossName) : std::string();
    if (!bossName.empty()) engine::Log::Info(engine::ShownText(bossName));
    const bool hard = columnWaveIsHard >= 0 && Cell(data, r, columnWaveIsHard) == "TRUE";

    // "1;2.5;" is three offsets, the last one empty (3 by default).
    const std::string& value = Cell(data, r, columnWaveValue);
    // Split by hand and not with Parts, because empty pieces count here. Even a blank cell gives
    // one empty piece, which fits a group of one.
    std::vector<std::string_view> parts;
    for (size_t i = 0;;) {
        const size_t j = value.find(';', i);
        parts.push_back(
            std::string_view(value).substr(i, j == std::string::npos ? std::string::npos : j - i));
        if (j == std::string::npos) break;
        i = j + 1;
    }
    // There has to be one offset per enemy. With mult 3, "1;2.5;" passes as 1, 2.5 and 3, while
    // "1;2.5" gives two pieces and throws, ending the import.
    if (static_cast<int>(parts.size()) != mult)
        throw engine::Exception(
            engine::Format("Offsets mismatch in wave {0}, row {1} : {2} enemies vs {3} offsets",
                           wave.waveIndex, r + 1, mult, parts.size()));
    std::vector<float> offsets;
    for (std::string_view part : parts) {
        float offset = 3.0f;
        if (!Trim(part).empty() && !ReadFloat(part, offset)) {
            offset = 0;
            ReportCell(r, columnWaveValue, std::string(part), "Single");
        }
        offsets.push_back(offset);
    }

    // Each Spawn row of a boss wave writes this, so with several rows the last one names the boss.
    if (wave.isBossFight) wave.boss = enemy;
    SheetCommand row = Command(WaveCommand::Spawn);
    row.count = mult;
    row.enemy = enemy;
    row.isHard = hard;
    row.bossName = bossName;
    row.direction = direction;
    row.offsets = std::move(offsets);
    row.dropHeart = heart;
    row.dropBerserk = berserk;
    row.dropWeapon = weapon;
    row.isGold = gold;
    wave.commands.push_back(Make(row));
}

std::unique_ptr<LevelNode> LevelSheetImport::Make(const SheetCommand& row) {
    // Without the registered factory no command can be built. The exception reaches ImportSheet,
    // which stops the import with this text.
    if (!makeCommand)
        throw engine::Exception(
            "the wave commands are not registered: call RegisterGameTypes before importing");
    return makeCommand(row);
}

// Starts a fresh import and drops the results and errors of the one before. The outcome arrives
// through onDone, which may be empty.
void LevelSheetImport::ImportFromGoogleSheets(std::function<void(bool)> onDone) {
    levels_.clear();
    errors_.clear();
    unreadableCells_ = 0;
    stopped_ = false;
    // A copy of the ids, so that taking sheets off the queue leaves the table's own list alone.
    sheets.assign(table_.sheetsIDs.begin(), table_.sheetsIDs.end());
    index = 0;
    if (!engine::Http::IsAllowedUrl(table_.tableUrl)) {
        Stop("only http and https addresses are fetched, not \"" + table_.tableUrl + "\"");
        // With the queue empty and the import stopped, CVSNext makes no request and goes directly
        // to Finish, so the caller still gets its answer through onDone.
        sheets.clear();
    }
    CVSNext(std::move(onDone));
}

// Handles one sheet per call, and the next request goes out only after the previous reply was
// processed. That keeps levels and locations in the order of the sheet ids.
void LevelSheetImport::CVSNext(std::function<void(bool)> onDone) {
    if (sheets.empty() || stopped_) {
        const bool ok = Finish();
        if (onDone) onDone(ok);
        return;
    }
    // Copied before pop_front destroys the element it came from.
    const std::string id = sheets.front();
    sheets.pop_front();
    // Trailing slashes are dropped so that joining with "/export" does not produce a double slash.
    std::string address = table_.tableUrl;
    while (!address.empty() && address.back() == '/') address.pop_back();
    const std::string url = address + "/export?format=csv&gid=" + id;
    // The reply may come after this object is gone. The weak pointer lets the callback notice that
    // before it touches any member; in that case onDone is not called.
    std::weak_ptr<bool> alive = alive_;
    engine::Http::Get(url, [this, alive, id, onDone = std::move(onDone)](const engine::HttpResult& result) {
        if (alive.expired()) return;
        if (!result.success) {
            sheet_ = id;
            Stop("download failed: " + result.error);
        } else {
            ImportSheet(id, result.body);
        }
        // Also reached after a failure: stopped_ is then set, so this call finishes the import
        // instead of fetching the next sheet.
        CVSNext(onDone);
    });
}

bool LevelSheetImport::Finish() {
    // An import without levels is an error of its own, but it is added only if nothing else was
    // reported. The sheet name is cleared because the message concerns all the sheets, not the
    // last one read.
    if (levels_.empty() && errors_.empty()) {
        sheet_.clear();
        Stop("the sheets hold no level (no \"start\" row): a level table needs at least one");
    }
    if (failed()) {
        engine::Log::Error(
            engine::Format("Level import failed: {0} errors, {1} of them unreadable cells; the level table "
                           "is left as it was",
                           errors_.size(), unreadableCells_));
        return false;
    }
    // The table is changed only past the failure check above, so a failed import leaves the old
    // levels in place.
    table_.levels = std::move(levels_);
    levels_.clear();
    // The back pointers are set last, when levels and waves have reached their final place. Set
    // during parsing, they could point at elements that moved as the lists grew. Code that later
    // adds or removes levels or waves has to set them again.
    for (LevelScript& level : table_.levels)
        for (WaveScript& wave : level.waves) {
            wave.level = &level;
            for (auto& command : wave.commands) command->SetOwner(&wave);
        }
    engine::Log::Info("All Done");
    return true;
}

}  // namespace Orvik::Data
