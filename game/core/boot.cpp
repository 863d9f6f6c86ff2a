#include "game/core/boot.h"

#include "engine/assets/assets.h"
#include "engine/assets/engine_types.h"
#include "engine/assets/scene_files.h"
#include "engine/core/clock.h"
#include "engine/core/exception.h"
#include "engine/core/log.h"
#include "engine/math/random.h"
#include "engine/prefs/prefs.h"
#include "game/combat/character.h"
#include "game/core/game_types.h"
#include "game/data/db.h"
#include "game/data/table_purchases.h"
#include "game/tools/debug_options.h"
#include "platform/store/store.h"

namespace {

constexpr const char* kHeroTemplate = "templates/hero";

// The hero plays every level. An enemy's template is checked where it loads, at its first use
// (EnemiesData), so a start reads none of them.
void CheckHero() {
    if (auto* hero = engine::Assets::TryLoad<engine::GameObject>(kHeroTemplate))
        if (auto* character = hero->GetComponent<Orvik::RuntimeFlow::Character>())
            character->Health().CheckTemplate(*hero, "Character");
}

// A bundle that grants what no table holds would fail only when a player has paid for it.
void CheckPurchases(Orvik::Data::DB& db) {
    if (db.A_B_Groups.empty()) return;
    const Orvik::Data::DB::ABGroup& first = db.A_B_Groups.front();
    for (auto& group : db.A_B_Groups) {
        if (!group.purchases) continue;
        // An empty reference falls back to group 0's table, as every read does.
        const auto pick = [&](const auto& ref, const auto& fallback) {
            return ref ? ref.get() : fallback.get();
        };
        group.purchases->CheckContents(pick(group.skins, first.skins), pick(group.abilities, first.abilities),
                                       pick(group.superpowers, first.superpowers));
    }
}

}  // namespace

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

    // Every file under assets/ is checked by the tests, which load the whole tree. A start
    // loads only what it reads, each file once, where it is needed: the audio declarations
    // here, the tables, the fighters and the first scene below. Loading stays strict, so a file
    // broken later fails with the same message naming the file and the path.
    const auto errors = engine::Assets::CheckFolder("audio");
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
        // The store's own record of charges sits beside the save, never inside it.
        platform::Store::Instance().OpenJournal(dir / platform::StoreJournal::kFileName);
    }

    const uint32_t seed =
        options.seed ? *options.seed : static_cast<uint32_t>(engine::Clock::Current().UnixSeconds());
    engine::Random::InitState(static_cast<int>(seed));
    // The cheat options last as long as the process, in every scene.
    DebugOptions::AddToConsole();

    if (!options.buildFirstScene) return true;
    try {
        // What the tables say of one another (kinds, locations, the level table's bounds) is
        // checked here: found in play, a fault only repeats an error line every frame.
        CheckHero();
        CheckPurchases(*Orvik::Data::DB::Instance());
        engine::SceneFiles::Build(kFirstSceneFile);
    } catch (const engine::Exception& e) {
        engine::Log::Error(e.what());
        return false;
    }
    return true;
}
