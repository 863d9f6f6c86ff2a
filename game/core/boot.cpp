#include "game/core/boot.h"

#include "engine/assets/assets.h"
#include "engine/assets/engine_types.h"
#include "engine/assets/scene_files.h"
#include "engine/core/clock.h"
#include "engine/core/exception.h"
#include "engine/core/log.h"
#include "engine/math/random.h"
#include "engine/prefs/prefs.h"
#include "game/core/game_types.h"

bool Boot::Start(const Options& options) {
    engine::RegisterEngineTypes();
    RegisterGameTypes();

    const std::filesystem::path root = engine::Assets::Root();
    std::error_code ec;
    if (!std::filesystem::is_directory(root, ec)) {
        engine::Log::Error("Boot: no game data: " + root.string() +
                           " is not a folder (the game's assets/ folder belongs beside the program)");
        return false;
    }
    engine::Log::Info("Boot: game data from " + root.string());

    const auto errors = engine::Assets::CheckAll();
    for (const auto& e : errors) engine::Log::Error(e);
    if (!errors.empty()) return false;
    engine::SceneFiles::Use();

    if (options.memoryPrefs) {
        engine::Prefs::UseInMemory();
    } else {
        const auto dir =
            options.dataDir.empty() ? engine::Prefs::DefaultDataDir(kDataFolderName) : options.dataDir;
        // Without a file store the game still runs, and Prefs has said why in one line; the save
        // then lasts as long as the process.
        engine::Prefs::OpenDataDir(dir);
    }

    const uint32_t seed =
        options.seed ? *options.seed : static_cast<uint32_t>(engine::Clock::Current().UnixSeconds());
    engine::Random::InitState(static_cast<int>(seed));

    if (!options.buildFirstScene) return true;
    try {
        engine::SceneFiles::Build(kFirstSceneFile);
    } catch (const engine::Exception& e) {
        engine::Log::Error(e.what());
        return false;
    }
    return true;
}
