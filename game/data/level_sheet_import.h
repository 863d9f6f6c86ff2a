#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/data/csv_reader.h"
#include "game/data/level_script.h"
#include "game/data/screen_space_anchor.h"

namespace Orvik::Data {

class TableProgression;

// What one command row of a sheet asks for. The wave commands made of it are the game's flow,
// above this layer: the flow sets LevelSheetImport::makeCommand when it registers its types.
struct SheetCommand {
    WaveCommand command = WaveCommand::BeginWave;
    float waitSeconds = 0;  // WaitSeconds
    // Spawn: `count` enemies of one kind from one screen edge, each at its offset beyond it.
    int count = 0;
    EnemiesData::ItemID enemy = EnemiesData::ItemID::Fighter;
    bool isHard = false;
    std::string bossName;  // for the health bar; empty: none
    Orvik::RuntimeFlow::ScreenSpaceAnchor direction = Orvik::RuntimeFlow::ScreenSpaceAnchor::Left;
    std::vector<float> offsets;
    bool dropHeart = false;
    bool dropBerserk = false;
    bool dropWeapon = false;
    bool isGold = false;  // the enemies pay their coins as gold coins
};

// Rebuilds the level list of a level table from the level sheets, one sheet per location in
// location order: the levels between "start" and "end" rows of the "lvl" column, their waves
// between BeginWave and EndWave commands, one wave command per command row.
//
// Nothing reaches the table until the whole import went through: the levels are built aside and
// replace the table's list only when every sheet parsed without a single error. Every cell that
// cannot be read (a number that is not one, a name that is no value of its enumeration) is
// logged with its sheet, row and column and counted; the import goes on to report them all and
// then fails. A broken sheet layout (unbalanced "start"/"end", a group whose offsets do not match
// its size, a missing column) stops the import at that sheet.
//
// Column positions are read from each sheet's own header row.
//
// What a table may hold is bounded, so that every table the import writes loads and plays: a sheet
// beyond a bound is reported where it passes it and nothing is written.
class LevelSheetImport : public LevelLimits {
public:
    explicit LevelSheetImport(TableProgression& table);

    // Makes the wave command of a row; set by the flow (see SheetCommand). Without it the import
    // fails at the first command row.
    static inline std::unique_ptr<LevelNode> (*makeCommand)(const SheetCommand& row) = nullptr;
    ~LevelSheetImport();
    LevelSheetImport(const LevelSheetImport&) = delete;
    LevelSheetImport& operator=(const LevelSheetImport&) = delete;

    // Downloads the table's sheets one after another from tableUrl + "/export?format=csv&gid=" +
    // id through engine::Http (an Application must run and be stepped) and parses each when it
    // arrives; then calls onDone with Finish()'s answer. Only http and https addresses are fetched:
    // another address fails at once (onDone runs before this returns). Throws engine::Exception
    // when no Application runs.
    void ImportFromGoogleSheets(std::function<void(bool)> onDone = {});

    // One sheet's comma-separated text, as the next location; `id` names it in messages. False
    // when the import stopped here or earlier (later sheets are then ignored).
    bool ImportSheet(const std::string& id, std::string_view text);

    // Stops the import with a failure that belongs to no cell (a file that cannot be read).
    void Fail(const std::string& id, const std::string& message);

    // Ends the import: when nothing went wrong, replaces the table's levels with the new ones,
    // links waves and commands to their owners, logs "All Done" and returns true. Otherwise logs
    // what failed, leaves the table as it was and returns false.
    bool Finish();

    bool failed() const { return !errors_.empty(); }
    int unreadableCells() const { return unreadableCells_; }
    // Every problem reported so far, one message each.
    const std::vector<std::string>& errors() const { return errors_; }
    // The levels built so far (not yet in the table).
    const std::vector<LevelScript>& levels() const { return levels_; }

    // The steps, in the order a sheet goes through them.
    void ReadHeader(const CsvGrid& data);
    void ParseLevels(const CsvGrid& data, int location);
    void ParseLevel(const CsvGrid& data, LevelScript& lvl, int levelStart, int levelEnd);
    void ParseWave(const CsvGrid& data, WaveScript& wave, int waveStart, int waveEnd);
    // One cell as an enumeration value (its name, or its number, blanks around ignored) or a
    // number (en-US: a point for decimals). An empty or absent cell gives 0 and false without a
    // report; an unreadable one gives 0 and false and is reported.
    template <class T>
    bool TryParse(int row, int colum, const CsvGrid& data, T& value);

    // Columns of the sheet being read, found by their header text; -1 when it has none.
    int columnLevel = -1;            // "lvl"
    int columnOverride = -1;         // "oKey" and the two columns after it
    int columnWaveCommand = -1;      // "command"
    int columnWaveMult = -1;         // "mult"
    int columnWaveEnemy = -1;        // "enemy"
    int columnWaveDirection = -1;    // "direction"
    int columnWaveDropHeart = -1;    // "heart"
    int columnWaveDropBerserk = -1;  // "berserk"
    int columnWaveDropWeapon = -1;   // "weapon"
    int columnWaveIsHard = -1;       // "IsHard"
    int columnWaveValue = -1;        // "value"
    int columnIsGold = -1;           // "IsGold"
    int columnBossName = -1;         // "bossName"

    // Sheet ids still to download, and the location of the sheet being imported.
    std::deque<std::string> sheets;
    int index = 0;

private:
    void CVSNext(std::function<void(bool)> onDone);
    void ParseSpawn(const CsvGrid& data, WaveScript& wave, int r);
    static std::unique_ptr<LevelNode> Make(const SheetCommand& row);
    void ReadAbilityBlock(const CsvGrid& data, int r, ContainerAbility& container);
    void Stop(const std::string& message);
    // Reports an unreadable cell: "<sheet> row 12, column F: Error parse [11:5] value: ... type of ...".
    void ReportCell(int row, int colum, const std::string& text, std::string_view type);
    void Report(int row, int colum, const std::string& message);

    TableProgression& table_;
    std::vector<LevelScript> levels_;
    std::string sheet_;  // the id of the sheet being parsed
    int unreadableCells_ = 0;
    bool stopped_ = false;
    std::vector<std::string> errors_;
    // Download callbacks outlive nothing: they check this before touching the import.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace Orvik::Data
