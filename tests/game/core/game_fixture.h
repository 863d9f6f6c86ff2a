#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>

#include "engine/assets/assets.h"
#include "engine/assets/engine_types.h"
#include "engine/assets/scene_files.h"
#include "engine/core/log.h"
#include "game/core/game_types.h"
#include "tests/support/app_fixture.h"

// A copy of the game's assets/ in a temporary asset root, where each test writes the locations and
// level scripts it needs over the data set's. Scenes load from their files; the save is in memory.
class GameFixture : public AppFixture {
protected:
    GameFixture() {
        engine::RegisterEngineTypes();
        RegisterGameTypes();
        source = engine::Assets::Root();
        std::string pattern = (std::filesystem::temp_directory_path() / "sidestrike-game-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        temp = pattern;
        root = temp / "assets";
        std::filesystem::create_directories(root);
        std::filesystem::copy(source, root, std::filesystem::copy_options::recursive);
        engine::Assets::SetRoot(root);
        engine::SceneFiles::Use();
    }
    ~GameFixture() override {
        app.reset();
        engine::Assets::SetRoot(source);
        std::error_code ignored;
        std::filesystem::remove_all(temp, ignored);
    }

    void Write(const std::string& path, const std::string& text) {
        auto file = root / path;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    }

    // The data set with these tables in place of its own: `locations` is the JSON list of location
    // records, `levels` the JSON list of level scripts.
    // A record without an announcer gets the shipped Downtown one: the data root refuses none.
    void WriteData(std::string locations, const std::string& levels) {
        if (locations.find("\"announcer\"") == std::string::npos)
            for (size_t at = locations.find("\"itemId\""); at != std::string::npos;
                 at = locations.find("\"itemId\"", at + kAnnouncer.size() + 1)) {
                locations.insert(at, kAnnouncer);
            }
        Write("tables/locations.json", R"({"type": "TableLocations", "items": )" + locations + "}");
        Write("tables/levels.json", R"({"type": "TableProgression", "levels": )" + levels + "}");
    }
    // Two locations on the first graph (position 0 "LOCATION_2", position 1 "LOCATION_1") and the
    // bonus location on a second one; level scripts: normal at position 1, bonus, normal at 0.
    void WriteStandardData() {
        Write("graphs/bonus.json", R"({"type": "FlowGraph", "graph": {"type": "Location"},
            "nodes": [{"id": "play", "type": "Play"}]})");
        WriteData(R"([
            {"itemId": "LOCATION_2", "title": "Docks", "so": "@graphs/location",
             "fog": [0.2, 0.3, 0.4, 1], "forStart": 5, "fogEnd": 40},
            {"itemId": "LOCATION_1", "title": "Street", "so": "@graphs/location",
             "fog": [0.5, 0.5, 0.5, 1], "forStart": 2, "fogEnd": 30},
            {"itemId": "BONUS_LOCATION_0", "title": "Vault", "so": "@graphs/bonus",
             "fog": [1, 0.8, 0, 1], "forStart": 1, "fogEnd": 20}])",
                  R"([
            {"type": "Normal", "levelIndex": 0, "location": 1},
            {"type": "Bonus", "levelIndex": 1, "location": 0, "bonusContainer": {"location": "BONUS_LOCATION_0"}},
            {"type": "Normal", "levelIndex": 2, "location": 0}])");
    }

    // Steps until the condition holds; false when it did not within `frames` frames.
    bool StepUntil(const std::function<bool()>& condition, int frames) {
        for (int i = 0; i < frames; ++i) {
            if (condition()) return true;
            Step();
        }
        return condition();
    }
    // The index of the first log line from `from` on that contains the text; -1 when none.
    static int LineOf(const std::string& text, int from = 0) {
        const auto& lines = engine::Log::Lines();
        for (int i = from; i < static_cast<int>(lines.size()); ++i)
            if (lines[i].text.find(text) != std::string::npos) return i;
        return -1;
    }

    std::filesystem::path source, temp, root;

private:
    static inline const std::string kAnnouncer = R"("announcer": "@templates/ui/announcers/downtown", )";
};
