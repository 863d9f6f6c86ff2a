#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/core/clock.h"
#include "engine/core/manual_clock.h"
#include "engine/prefs/prefs.h"
#include "engine/prefs/prefs_store.h"
#include "game/core/game_types.h"
#include "game/save/inventory.h"
#include "game/services/analytics_aggregator.h"
#include "tests/support/app_fixture.h"

namespace save_test {

// 2021-01-04 12:00:00 UTC, a Monday.
inline constexpr int64_t kNow = 1609761600;
// The four booster levels a booster record needs, all worth nothing.
inline const std::string kNoBooster = R"("progression": [0, 0, 0, 0], "fakeProgression": [0, 0, 0, 0])";

// A store whose values outlive it, so that a test can quit the game and start it again on the
// same save; it records every write.
class SharedStore : public engine::PrefsStore {
public:
    using Values = std::map<std::string, engine::PrefValue, std::less<>>;
    explicit SharedStore(std::shared_ptr<Values> values) : values_(std::move(values)) {}

    std::optional<engine::PrefValue> Get(std::string_view key) override {
        auto it = values_->find(key);
        if (it == values_->end()) return std::nullopt;
        return it->second;
    }
    bool Set(std::string_view key, const engine::PrefValue& value) override {
        (*values_)[std::string(key)] = value;
        writes.emplace_back(key);
        return true;
    }
    bool Delete(std::string_view key) override {
        if (auto it = values_->find(key); it != values_->end()) values_->erase(it);
        writes.push_back("-" + std::string(key));
        return true;
    }
    bool DeleteAll() override {
        values_->clear();
        writes.emplace_back("-*");
        return true;
    }
    bool Save() override { return true; }

    // Keys written, in order ("-key" for a deletion).
    std::vector<std::string> writes;

private:
    std::shared_ptr<Values> values_;
};

// A headless game with a data root of its own (every table the root needs, most of them empty),
// an in-memory store and a calendar clock set to kNow. Tests replace tables before the save is
// made, then step the two set-up steps themselves.
class SaveFixture : public AppFixture {
protected:
    SaveFixture() {
        RegisterGameTypes();
        std::string pattern = (std::filesystem::temp_directory_path() / "sidestrike-save-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        temp = pattern;
        previousRoot = engine::Assets::Root();
        tables = DefaultTables();
        Begin();
    }
    ~SaveFixture() override {
        app.reset();
        engine::Assets::SetRoot(previousRoot);
        std::error_code ignored;
        std::filesystem::remove_all(temp, ignored);
    }

    // The data the tests start from; a test changes an entry before the save is made.
    static std::map<std::string, std::string> DefaultTables() {
        return {
            {"tables/damage", R"({"type": "TableDamage"})"},
            {"tables/abilities",
             R"({"type": "TableAbilities", "items": [{"itemId": 2}, {"itemId": 25}, {"itemId": 3}]})"},
            {"tables/superpowers", R"({"type": "TableSuperpowers", "items": [{"itemId": 1}, {"itemId": 2}],
               "superpowerProgressions": [{"level": 3}, {"level": 8}, {"level": 15}]})"},
            {"tables/equipment", R"({"type": "TableEquipment"})"},
            {"tables/talents", R"({"type": "TableTalents"})"},
            {"tables/locations", R"({"type": "TableLocations"})"},
            {"tables/energy", R"({"type": "TableEnergy"})"},
            {"tables/enemies", R"({"type": "TableEnemies"})"},
            {"tables/enemySkins", R"({"type": "TableEnemySkins"})"},
            {"tables/skins",
             R"({"type": "TableSkins", "items": [{"itemId": 0}, {"itemId": 20, "adsToUnlock": 3},
               {"itemId": 50}]})"},
            {"tables/gamePlus", R"({"type": "TableGamePlus"})"},
            {"tables/purchases", R"({"type": "TablePurchases"})"},
            {"tables/boosters", R"({"type": "TableBoosters", "items": [{"itemId": 30, )" + kNoBooster +
                                    R"(}, {"itemId": 0, )" + kNoBooster + R"(},
               {"itemId": 1000}, {"itemId": 10, )" +
                                    kNoBooster + "}]}"},
            {"tables/sharedGameData", R"({"type": "SharedGameData", "levelStartInter": 7})"},
            {"tables/progression", R"({"type": "TableProgression"})"},
            {"tables/superPunchMeterSettings", R"({"type": "SuperPunchMeterSettings"})"},
            {"tables/characterSpotJumpSettings", R"({"type": "SpotJumpSettings"})"},
            {"tables/enemySpotJumpSettings", R"({"type": "EnemySpotJumpSettings"})"},
            {"tables/laboratory", R"({"type": "TableLaboratory", "keysToUnlock": 2, "items": [
               {"itemId": 0, "progression": [{}, {}]}, {"itemId": 1, "progression": [{}, {}]},
               {"itemId": 2, "progression": [{}, {}]}, {"itemId": 3, "progression": [{}, {}]}]})"},
            {"tables/quests", R"({"type": "TableQuests"})"},
        };
    }

    // Tears the game down and starts a fresh one on the current tables. The store survives when
    // `keepStore` (a quit and a restart), else it starts empty.
    void Restart(bool keepStore) {
        if (!keepStore) values = std::make_shared<SharedStore::Values>();
        app.reset();
        engine::Log::Clear();
        app = std::make_unique<engine::Application>();
        Begin();
    }

    // A text stored before the save is made; not counted as a write.
    void Preset(const std::string& key, const std::string& text) { (*values)[key] = text; }

    // The first set-up step; the second waits for the analytics settings.
    Inventory& Start() { return *Inventory::Instance(); }
    // Raises the analytics flag and steps until a fixed step has tested it.
    void CompleteSettings() {
        Orvik::Analytics::AnalyticsAggregator::isSettingsComplit = true;
        Step(2);
    }
    Inventory& StartAndSetUp() {
        Inventory& inventory = Start();
        CompleteSettings();
        return inventory;
    }

    std::string Stored(const std::string& key) { return engine::Prefs::GetString(key, "<absent>"); }
    // Keys written, in order, since the start or the last Forget.
    const std::vector<std::string>& Written() const { return store->writes; }
    void Forget() { store->writes.clear(); }

    std::map<std::string, std::string> tables;
    std::shared_ptr<SharedStore::Values> values = std::make_shared<SharedStore::Values>();
    SharedStore* store = nullptr;
    engine::ManualClock* clock = nullptr;

private:
    void Begin() {
        // A fresh folder each time, so that the asset database reads the tables again.
        root = temp / ("assets" + std::to_string(generation++));
        std::filesystem::create_directories(root);
        std::string groups =
            R"({"type": "GameObject", "name": "[DB]", "components": [{"type": "DB", "Group": 0,
            "A_B_Groups": [{"damages": ["@tables/damage"])";
        for (const char* name :
             {"abilities", "superpowers", "equipment", "talents", "locations", "energy", "enemies",
              "enemySkins", "skins", "gamePlus", "purchases", "boosters", "sharedGameData", "progression",
              "superPunchMeterSettings", "characterSpotJumpSettings", "enemySpotJumpSettings", "laboratory",
              "quests"})
            groups += std::string(", \"") + name + "\": \"@tables/" + name + "\"";
        groups += "}]}]}";
        WriteFile("resources/Services/[DB]", groups);
        for (const auto& [path, text] : tables) WriteFile(path, text);
        engine::Assets::SetRoot(root);
        store = static_cast<SharedStore*>(&engine::Prefs::Use(std::make_unique<SharedStore>(values)));
        clock = &engine::Clock::Set(std::make_unique<engine::ManualClock>(kNow));
    }
    void WriteFile(const std::string& path, const std::string& text) {
        auto file = root / (path + ".json");
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    }

    std::filesystem::path temp, root, previousRoot;
    int generation = 0;
};

}  // namespace save_test
