/*
 * Times three things: checking a generated folder of asset files, checking the project's own
 * folder, and copying one loaded template. The types here give the generated JSON something to
 * fill: their Reflect methods name the keys that the JSON builders write. A benchmark on generated
 * files registers the types, creates an Application, then lets TempAssets point the asset root at
 * a temporary folder before it writes and loads. This setup stays outside the timed loops.
 */
#include "engine/assets/assets.h"

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/assets/data_event.h"
#include "engine/assets/engine_types.h"
#include "engine/assets/instantiate.h"
#include "engine/assets/types.h"
#include "engine/core/application.h"
#include "engine/core/log.h"

namespace {

namespace fs = std::filesystem;

// One row of the lists in Fighter and Roster. The names in Reflect must match the keys in
// FighterJson and in the table rows of LoadEveryAssetFile.
struct Hit {
    float delay = 0;
    int damage = 1;
    std::string fx;
    void Reflect(engine::Fields& f) {
        f("delay", delay);
        f("damage", damage);
        f("fx", fx);
    }
};

// A component of the size game components have: numbers, references, a list, an event.
class Fighter : public engine::Behaviour {
public:
    float speed = 1;
    float health = 100;
    int level = 1;
    bool boss = false;
    engine::Vector3 offset{0, 0, 0};
    engine::Ref<engine::Transform> target;
    engine::Ref<Fighter> partner;
    std::vector<Hit> hits;
    engine::DataEvent<int> onHit;
    void Reflect(engine::Fields& f) {
        f("speed", speed);
        f("health", health);
        f("level", level);
        f("boss", boss);
        f("offset", offset);
        f("target", target);
        f("partner", partner);
        f("hits", hits);
        f("onHit", onHit);
        // The event entries in FighterJson name their method as "Damage", so this string and that
        // one must change together.
        f.Method("Damage", &Fighter::Damage);
    }
    // Empty on purpose: it only has to exist with an int parameter, to match the "arg":1 of the
    // event entries.
    void Damage(int) {}
};

class Marker : public engine::Component {
public:
    int id = 0;
    void Reflect(engine::Fields& f) { f("id", id); }
};

// A table whose `prefab` points at a template in another file, so the generated tables hold
// references across files as well as rows.
class Roster : public engine::DataAsset {
public:
    std::vector<Hit> rows;
    engine::Ref<engine::GameObject> prefab;
    void Reflect(engine::Fields& f) {
        f("rows", rows);
        f("prefab", prefab);
    }
};

// Must run before any generated file is loaded: the names are the "type" strings in the JSON.
void Register() {
    engine::RegisterEngineTypes();
    engine::Types::Register<Fighter>("Fighter");
    engine::Types::Register<Marker>("Marker");
    engine::Types::Register<Roster>("Roster");
}

// `i` varies the numbers: 7 gives speed 1 + 7 % 5 = 3 and level 7. `partner` is written twice, as
// the field and as the target of the onHit entry. Both strings go in unescaped, so they must not
// hold quotes or backslashes.
std::string FighterJson(int i, const std::string& target, const std::string& partner) {
    return R"({"type":"Fighter","speed":)" + std::to_string(1 + i % 5) + R"(,"level":)" + std::to_string(i) +
           R"(,"offset":[0,1.5,0],"target":")" + target + R"(","partner":")" + partner +
           R"(","hits":[{"delay":0.1,"damage":2,"fx":"spark"},{"delay":0.3,"damage":5,"fx":"smoke"}],)" +
           R"("onHit":[{"target":")" + partner + R"(","method":"Damage","arg":1}]})";
}

// 30 objects (a root, five limbs of five parts each, and four props), 40 components besides the
// transforms: every limb part has a Fighter, the root and the limbs a Marker, two props another.
std::string RigJson() {
    std::string limbs;
    // Counts parts across all limbs, 0 to 24, so that the Fighters differ: part 3 of limb 2 gets
    // 13, hence speed 4 and level 13.
    int n = 0;
    for (int l = 0; l < 5; ++l) {
        std::string parts;
        for (int p = 0; p < 5; ++p) {
            // The path leaves out the root's name and must match the "Limb" and "Part" names
            // written below. Each part's Fighter targets the part that carries it.
            const std::string path = "Limb" + std::to_string(l) + "/Part" + std::to_string(p);
            parts += std::string(p ? "," : "") + R"({"name":"Part)" + std::to_string(p) +
                     R"(","components":[{"type":"Transform","localPosition":[0,0.2,0]},)" +
                     FighterJson(n++, "#" + path, "#:Fighter") + "]}";
        }
        limbs += std::string(l ? "," : "") + R"({"name":"Limb)" + std::to_string(l) +
                 R"(","components":[{"type":"Marker","id":)" + std::to_string(l) + R"(}],"children":[)" +
                 parts + "]}";
    }
    // Each prop begins with its own comma because the props follow the limbs, which are never
    // empty, in the same "children" array.
    std::string props;
    for (int p = 0; p < 4; ++p)
        props += R"(,{"name":"Prop)" + std::to_string(p) + R"(")" +
                 (p < 2 ? R"(,"components":[{"type":"Marker","id":9},{"type":"Marker","id":10}])" : "") + "}";
    return R"({"type":"GameObject","name":"Rig","components":[)" +
           FighterJson(99, "#Limb0/Part0", "#:Fighter") +
           R"(,{"type":"Marker"},{"type":"Marker"},{"type":"Marker"}],"children":[)" + limbs + props + "]}";
}

// Owns a temporary folder and makes it the asset root for its lifetime, then puts the previous
// root back. The benchmarks declare it after the Application, so it is destroyed first.
class TempAssets {
public:
    TempAssets() {
        // mkdtemp overwrites the six X's in place with a unique ending, so it needs a writable
        // string, and the folder's real name is read from `pattern` afterwards.
        std::string pattern = (fs::temp_directory_path() / "sidestrike-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        temp_ = pattern;
        root_ = temp_ / "assets";
        // Has to be read before SetRoot replaces it, or the destructor would restore the temporary
        // folder.
        previous_ = engine::Assets::Root();
        engine::Assets::SetRoot(root_);
    }
    ~TempAssets() {
        engine::Assets::SetRoot(previous_);
        // With an error code remove_all reports a failed deletion there instead of throwing out of
        // the destructor.
        std::error_code ignored;
        fs::remove_all(temp_, ignored);
    }
    void Write(const std::string& path, const std::string& text) {
        // The constructor creates only the outer folder; "assets" and its subfolders appear here,
        // with the first file that needs them.
        fs::create_directories((root_ / path).parent_path());
        // The unnamed stream closes at the end of the statement, so the file is complete before
        // anything loads it.
        std::ofstream(root_ / path) << text;
    }

private:
    fs::path temp_, root_, previous_;
};

// A folder of the size the game will have: 40 templates, 60 tables of 50 rows, 4 scenes.
void LoadEveryAssetFile(benchmark::State& state) {
    engine::Log::SetEcho(false);
    Register();
    engine::Application app;
    TempAssets assets;
    for (int i = 0; i < 40; ++i) assets.Write("templates/rig" + std::to_string(i) + ".json", RigJson());
    std::string rows;
    for (int r = 0; r < 50; ++r)
        rows += std::string(r ? "," : "") + R"({"delay":0.25,"damage":3,"fx":"hit"})";
    // The remainder keeps each reference on one of the 40 rigs written above: table 45 points at
    // rig5.
    for (int i = 0; i < 60; ++i)
        assets.Write("tables/t" + std::to_string(i) + ".json", R"({"type":"Roster","rows":[)" + rows +
                                                                   R"(],"prefab":"@templates/rig)" +
                                                                   std::to_string(i % 40) + "\"}");
    for (int i = 0; i < 4; ++i)
        assets.Write("scenes/s" + std::to_string(i) + ".json",
                     R"({"type":"Scene","objects":[{"template":"@templates/rig1"},{"name":"Camera"}]})");
    // Counted once, ahead of the loop, so that listing the folder is not timed.
    size_t files = engine::Assets::List().size();
    for (auto _ : state) {
        auto errors = engine::Assets::CheckAll();
        if (!errors.empty()) state.SkipWithError(errors.front().c_str());
        // Inside the timed loop, so its cost is part of the reported time.
        engine::Assets::Reset();
    }
    state.counters["files"] = static_cast<double>(files);
    // Rate and invert together give seconds per file: 10 passes over 104 files in 0.52 s come out
    // as 0.0005, half a millisecond each.
    state.counters["per_file"] =
        benchmark::Counter(static_cast<double>(files) * state.iterations(),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(LoadEveryAssetFile)->Unit(benchmark::kMillisecond);

// The project's own assets/ folder as it stands.
void LoadTheProjectsAssets(benchmark::State& state) {
    engine::Assets::SetFallbackRoot(std::filesystem::path(SIDESTRIKE_SOURCE_DIR) / "assets");
    engine::Log::SetEcho(false);
    // Fighter, Marker and Roster are not registered here, as they serve only the generated files.
    engine::RegisterEngineTypes();
    engine::Application app;
    for (auto _ : state) {
        benchmark::DoNotOptimize(engine::Assets::CheckAll());
        engine::Assets::Reset();
    }
    state.counters["files"] = static_cast<double>(engine::Assets::List().size());
}
BENCHMARK(LoadTheProjectsAssets)->Unit(benchmark::kMillisecond);

// A copy of a template of 30 objects and 40 components, references remapped, woken. Goal < 50 µs.
void InstantiateThirtyObjectTemplate(benchmark::State& state) {
    engine::Log::SetEcho(false);
    Register();
    engine::Application app;
    TempAssets assets;
    assets.Write("templates/rig.json", RigJson());
    // Loaded once before the loop, so reading and parsing the file stay out of the measured time.
    auto* rig = engine::Assets::Load<engine::GameObject>("templates/rig");
    std::vector<engine::GameObject*> made;
    // The list is emptied whenever it reaches 256 and clear keeps the capacity, so push_back never
    // reallocates while the clock runs.
    made.reserve(256);
    for (auto _ : state) {
        made.push_back(engine::Instantiate(rig));
        // Copies are destroyed in batches with the clock stopped. This bounds how many are alive
        // at once and spreads the cost of pausing over 256 iterations.
        if (made.size() == 256) {
            state.PauseTiming();
            for (auto* go : made) engine::DestroyImmediate(go);
            made.clear();
            app.Step();
            state.ResumeTiming();
        }
    }
    state.counters["objects"] = 30;
}
BENCHMARK(InstantiateThirtyObjectTemplate)->Unit(benchmark::kMicrosecond);

}  // namespace
