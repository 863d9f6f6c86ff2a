/*
 * Gives the asset tests a common set of types and a fixture with an asset folder of its own. The
 * Reflect methods name the fields that asset files may hold, and RegisterTypes ties each class to
 * the name that a file's "type" member uses. AssetFixture registers the types, creates the folder
 * and points engine::Assets at it; a test then puts files there with Write and loads them by their
 * path without ".json".
 */
#pragma once

#include <stdlib.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/assets/data_event.h"
#include "engine/assets/engine_types.h"
#include "engine/assets/fields.h"
#include "engine/assets/types.h"
#include "engine/core/enum_names.h"
#include "engine/math/animation_curve.h"
#include "engine/math/color.h"
#include "tests/support/app_fixture.h"

// Types the asset tests load, copy and write: one of every field kind.
namespace assets_test {

// Biker is 7, not 2, so mixing up a name's position in the list with its value would show.
enum class Kind : int { None = 0, Bandit = 1, Biker = 7 };
ENGINE_ENUM_NAMES(Kind, None, Bandit, Biker)

struct Step {
    float delay = 0;
    std::string name;
    void Reflect(engine::Fields& f) {
        f("delay", delay);
        f("name", name);
    }
};

// The virtual destructor is needed because AllKinds and Table delete derived commands through a
// Command pointer. Reflect is not virtual: called through such a pointer it would name only
// "order", so the derived fields depend on the registered type being known.
struct Command {
    virtual ~Command() = default;
    int order = 0;
    void Reflect(engine::Fields& f) { f("order", order); }
};
struct WaitSeconds : Command {
    float seconds = 1;
    void Reflect(engine::Fields& f) {
        // The derived Reflect hides the base one, so it has to call it; without this line "order"
        // would be neither read nor written.
        Command::Reflect(f);
        f("seconds", seconds);
    }
};
struct SpawnWave : Command {
    std::vector<Kind> kinds;
    Step step;
    void Reflect(engine::Fields& f) {
        Command::Reflect(f);
        f("kinds", kinds);
        f("step", step);
    }
};

// Every kind that needs no template around it.
struct AllKinds {
    int8_t i8 = 0;
    uint8_t u8 = 0;
    int16_t i16 = 0;
    uint16_t u16 = 0;
    int32_t i32 = 0;
    uint32_t u32 = 0;
    int64_t i64 = 0;
    uint64_t u64 = 0;
    float f = 0;
    double d = 0;
    bool b = false;
    std::string s;
    Kind e = Kind::None;
    engine::Vector2 v2{0, 0};
    engine::Vector3 v3{0, 0, 0};
    engine::Vector4 v4{0, 0, 0, 0};
    glm::ivec2 iv2{0, 0};
    engine::Quaternion q{1, 0, 0, 0};
    engine::Color c;
    engine::AnimationCurve curve;
    std::vector<int> list;
    // Listed beside the other vectors because its elements are packed bits: they cannot be bound
    // to a bool reference, so code for ordinary lists does not fit it.
    std::vector<bool> bools;
    std::array<float, 3> fixed{};
    std::map<std::string, int> byName;
    std::unordered_map<Kind, float> byKind;
    std::set<std::string> names;
    std::vector<Step> steps;
    Step step;
    std::unique_ptr<Step> maybe;
    std::vector<std::unique_ptr<Command>> commands;
    std::shared_ptr<Command> shared;

    void Reflect(engine::Fields& r) {  // "f" is a field here
        r("i8", i8);
        r("u8", u8);
        r("i16", i16);
        r("u16", u16);
        r("i32", i32);
        r("u32", u32);
        r("i64", i64);
        r("u64", u64);
        r("f", f);
        r("d", d);
        r("b", b);
        r("s", s);
        r("e", e);
        r("v2", v2);
        r("v3", v3);
        r("v4", v4);
        r("iv2", iv2);
        r("q", q);
        r("c", c);
        r("curve", curve);
        r("list", list);
        r("bools", bools);
        r("fixed", fixed);
        r("byName", byName);
        r("byKind", byKind);
        r("names", names);
        r("steps", steps);
        r("step", step);
        r("maybe", maybe);
        r("commands", commands);
        r("shared", shared);
    }
};

// Mover and Table refer to each other, so one of them has to be declared ahead of its definition.
class Table;

// A component with references and an event.
class Mover : public engine::Behaviour {
public:
    float speed = 1;
    engine::Ref<engine::Transform> target;
    engine::Ref<engine::GameObject> head;
    engine::Ref<Mover> buddy;
    engine::Ref<Table> table;
    engine::Ref<engine::GameObject> spawn;
    engine::DataEvent<int> onHit;
    std::vector<engine::Ref<Mover>> crew;
    // Left out of Reflect, so loading and writing by fields do not touch it.
    int notReflected = 5;

    int hits = 0;
    std::vector<std::string> calls;
    // These two record what the fields held when Awake ran, which shows whether they were filled
    // in before it. The -1 differs from speed's default of 1, so an Awake that never ran can be
    // told apart.
    float speedAtAwake = -1;
    bool buddyAtAwake = false;

    void Reflect(engine::Fields& f) {
        f("speed", speed);
        f("target", target);
        f("head", head);
        f("buddy", buddy);
        f("table", table);
        f("spawn", spawn);
        f("onHit", onHit);
        f("crew", crew);
        // Gives the methods names that an event entry in a file can call. Between them they cover
        // an int argument, a string argument and none.
        f.Method("Hit", &Mover::Hit);
        f.Method("Shout", &Mover::Shout);
        f.Method("Ping", &Mover::Ping);
    }
    void Awake() override {
        speedAtAwake = speed;
        buddyAtAwake = static_cast<bool>(buddy);
    }
    void Hit(int n) {
        hits += n;
        calls.push_back("Hit " + std::to_string(n));
    }
    void Shout(const std::string& text) { calls.push_back("Shout " + text); }
    void Ping() { calls.push_back("Ping"); }
};

class Holder : public engine::Component {
public:
    AllKinds all;
    void Reflect(engine::Fields& f) { f("all", all); }
};

struct Row {
    Kind kind = Kind::None;
    int hp = 10;
    std::vector<Step> steps;
    void Reflect(engine::Fields& f) {
        f("kind", kind);
        f("hp", hp);
        f("steps", steps);
    }
};

class Table : public engine::DataAsset {
public:
    std::vector<Row> rows;
    std::unique_ptr<Command> first;
    engine::Ref<Table> other;
    engine::Ref<Mover> enemy;
    engine::AnimationCurve curve;
    // Not named in Reflect, like Mover's notReflected.
    int runtimeOnly = 3;
    void Reflect(engine::Fields& f) {
        f("rows", rows);
        f("first", first);
        f("other", other);
        f("enemy", enemy);
        f("curve", curve);
    }
};

// The fixture calls this for each test, so whatever is registered here must bear being registered
// again in the same process. The second template argument names the base class, which lets a
// WaitSeconds or SpawnWave stand where a Command is expected.
inline void RegisterTypes() {
    engine::RegisterEngineTypes();
    engine::Types::Register<Mover>("Mover");
    engine::Types::Register<Holder>("Holder");
    engine::Types::Register<Table>("Table");
    engine::Types::Register<Command>("Command");
    engine::Types::Register<WaitSeconds, Command>("WaitSeconds");
    engine::Types::Register<SpawnWave, Command>("SpawnWave");
}

// A headless application with an asset root of its own, in a fresh temporary folder named
// ".../assets" (so messages read "assets/x.json"); the default root comes back afterwards.
class AssetFixture : public AppFixture {
protected:
    AssetFixture() {
        RegisterTypes();
        std::string pattern = (std::filesystem::temp_directory_path() / "sidestrike-assets-XXXXXX").string();
        // mkdtemp writes the chosen name over the six X's, so it needs the string's own buffer,
        // and the X's must stay at the end.
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        temp = pattern;
        root = temp / "assets";
        std::filesystem::create_directories(root);
        // Has to be read before SetRoot replaces it.
        previousRoot = engine::Assets::Root();
        engine::Assets::SetRoot(root);
    }
    // The old root comes back before the folder is deleted, so the engine is not left pointing at
    // a missing one. The error_code overload keeps a failed delete from throwing out of a
    // destructor.
    ~AssetFixture() override {
        engine::Assets::SetRoot(previousRoot);
        std::error_code ignored;
        std::filesystem::remove_all(temp, ignored);
    }

    // Takes a path relative to the root, with its extension, and creates the folders in between.
    // An existing file is replaced, which lets a test reuse a name. The stream is a temporary that
    // closes at the end of its statement, so the file is complete on return.
    void Write(const std::string& path, const std::string& text) {
        auto file = root / path;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    }

    std::filesystem::path temp, root, previousRoot;
};

}  // namespace assets_test
