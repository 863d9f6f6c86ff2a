/*
 * Feeds broken asset files, component types and JSON to the engine and compares the exception
 * text, mostly word for word. LoadError and Refusal turn a throw into its message and a success
 * into a fixed marker, so both outcomes can be compared as strings. Asset files are written
 * through the fixture and then loaded by path, and the error leads with the file at fault and the
 * JSON path inside it. The last test takes the same route with a component that checks its own
 * values while it is read.
 */
#include <gtest/gtest.h>

#include "engine/assets/instantiate.h"
#include "engine/assets/json.h"
#include "tests/engine/assets/asset_fixture.h"

namespace assets_test {
namespace {

using engine::Assets;

class StrictLoadingTest : public AssetFixture {
protected:
    // Returns the message of a failed load, or "(loaded)" when nothing was thrown, so a file that
    // is wrongly accepted shows up as a text mismatch.
    std::string LoadError(const std::string& path) {
        try {
            Assets::LoadObject(path);
        } catch (const engine::Exception& e) {
            return e.what();
        }
        return "(loaded)";
    }
};

// Data writes a component's type and switch beside its fields: a field under those names could
// never be given.
class Lamp : public engine::Behaviour {
public:
    int type = 0;
    void Reflect(engine::Fields& f) { f("type", type); }
};
// Refused for the name "enabled" even though it derives from Component and not from Behaviour, the
// kind that has an on/off switch.
class Plate : public engine::Component {
public:
    bool enabled = true;
    void Reflect(engine::Fields& f) { f("enabled", enabled); }
};

template <class T>
std::string Refusal(const std::string& name) {
    try {
        engine::Types::Register<T>(name);
    } catch (const engine::Exception& e) {
        return e.what();
    }
    return "(registered)";
}

TEST(TypesTest, AComponentWhoseReflectListsTypeOrEnabledIsRefusedEveryTime) {
    // The second round shows that a refusal leaves no trace: had the first attempt registered the
    // name, Find would return a type.
    for (int attempt = 0; attempt < 2; ++attempt) {
        EXPECT_EQ(Refusal<Lamp>("Lamp"),
                  "Lamp: Reflect lists \"type\", which data writes beside the fields; give the field another "
                  "name");
        EXPECT_EQ(Refusal<Plate>("Plate"),
                  "Plate: Reflect lists \"enabled\", which data writes beside the fields; give the field "
                  "another name");
        EXPECT_EQ(engine::Types::Find("Lamp"), nullptr);
    }
}

// Lists "a" for two different fields, so one key in the data would have two destinations.
struct Twice {
    int a = 0, b = 0;
    void Reflect(engine::Fields& f) {
        f("a", a);
        f("b", b);
        f("a", b);
    }
};

TEST(TypesTest, AReflectThatListsANameTwiceIsRefusedOnEveryStrictRead) {
    // Two of the texts hold no "a", so the refusal must come from the list in Reflect and not from
    // the data. The first text returns at the end to show that an earlier refusal does not silence
    // a later one.
    for (const char* text : {R"({"a":1})", R"({"b":2})", R"({})", R"({"a":1})"}) {
        Twice twice;
        try {
            engine::Json::Read(text, twice, {.name = "t", .strict = true});
            ADD_FAILURE() << text << " was read";
        } catch (const engine::Exception& e) {
            EXPECT_STREQ(e.what(), "Reflect lists \"a\" twice");
        }
    }
}

TEST_F(StrictLoadingTest, BadDataNamesTheFileAndTheJsonPath) {
    Write("tables/t.json", R"({"type":"Table"})");
    // A valid file that holds a GameObject, so the "@templates/body" case fails on the kind of the
    // asset and not on a missing file.
    Write("templates/body.json", R"({"type":"GameObject","name":"B","children":[{"name":"Body"}]})");
    // A null message means that only the start of the error is checked. Indices in the paths count
    // from 0: with a Transform first and a Mover second, a bad speed is reported at
    // components[1].speed.
    struct Case {
        const char* file;
        const char* text;
        const char* message;
    } cases[] = {
        {"templates/x", R"({"type":"GameObject","components":[{"type":"Mover","sped":2}]})",
         "assets/templates/x.json: components[0].sped: unknown field of Mover"},
        {"templates/x",
         R"({"type":"GameObject","components":[{"type":"Transform"},{"type":"Mover","speed":"fast"}]})",
         "assets/templates/x.json: components[1].speed: expected a number, got \"fast\""},
        {"templates/x", R"({"type":"GameObject","components":[{"type":"Mover","speed":1,"speed":2}]})",
         "assets/templates/x.json: components[0]: duplicate key \"speed\""},
        {"templates/x", R"({"type":"GameObject","components":[{"type":"Mover","target":"#Nope"}]})",
         "assets/templates/x.json: components[0].target: no object at \"#Nope\""},
        {"templates/x",
         R"({"type":"GameObject","components":[{"type":"Mover","buddy":"#Body"}],"children":[{"name":"Body"}]})",
         "assets/templates/x.json: components[0].buddy: \"#Body\" is Body (GameObject), not a Mover"},
        {"templates/x", R"({"type":"GameObject","components":[{"type":"Mover","head":"#:Holder"}]})",
         "assets/templates/x.json: components[0].head: \"#\" has no Holder"},
        {"templates/x", R"({"type":"GameObject","components":[{"type":"Mover","table":"@tables/none"}]})",
         "assets/templates/x.json: components[0].table: no asset at \"@tables/none\" "
         "(assets/tables/none.json)"},
        {"templates/x", R"({"type":"GameObject","components":[{"type":"Mover","table":"@templates/body"}]})",
         "assets/templates/x.json: components[0].table: \"@templates/body\" is B (GameObject), not a Table"},
        {"templates/x",
         R"({"type":"GameObject","components":[{"type":"Mover","onHit":[{"target":"#:Mover","method":"Jump","arg":1}]}]})",
         "assets/templates/x.json: components[0].onHit[0].method: Mover lists no method \"Jump\" taking one "
         "constant argument in its Reflect"},
        {"templates/x",
         R"({"type":"GameObject","components":[{"type":"Mover","onHit":[{"target":"#:Mover","method":"Hit","arg":"x"}]}]})",
         "assets/templates/x.json: components[0].onHit[0].arg: expected an integer, got \"x\""},
        {"templates/x", R"({"type":"GameObject","components":[{"type":"Holder","enabled":false}]})",
         "assets/templates/x.json: components[0].enabled: Holder has no on/off switch (it is not a "
         "Behaviour)"},
        {"templates/x", R"({"type":"GameObject","tag":"Nobody"})", nullptr},
        {"templates/x", R"({"type":"GameObject","colour":1})",
         "assets/templates/x.json: colour: unknown member of an object template (name, tag, layer, active, "
         "components, children)"},
        {"tables/bad", R"({"type":"Table","rows":[{"kind":1},{"hp":"x"}]})",
         "assets/tables/bad.json: rows[1].hp: expected an integer, got \"x\""},
        {"tables/bad", R"({"type":"Table","rows":[{"hp":1,"hp":2}]})",
         "assets/tables/bad.json: rows[0]: duplicate key \"hp\""},
        {"tables/bad", R"({"type":"Table","rows":[{"kind":"Boss"}]})",
         "assets/tables/bad.json: rows[0].kind: expected a number or one of None, Bandit, Biker, got "
         "\"Boss\""},
        {"tables/bad", R"({"type":"Table","rows":[{"hp":3000000000}]})",
         "assets/tables/bad.json: rows[0].hp: expected an integer from -2147483648 to 2147483647, got "
         "3000000000"},
        {"tables/bad", R"({"type":"Table","first":{"type":"Sleep"}})",
         "assets/tables/bad.json: first.type: unknown type \"Sleep\" (known: Command, SpawnWave, "
         "WaitSeconds)"},
        {"tables/bad", R"({"type":"Table","enemy":"#Body:Mover"})",
         "assets/tables/bad.json: enemy: in a data asset \"#\" names the asset itself; \"#Body\" names "
         "nothing"},
        {"tables/bad", R"({"type":"Tabel"})", nullptr},
        {"tables/bad", R"({"rows":[]})",
         "assets/tables/bad.json: names no \"type\" (GameObject, Scene or a data asset type)"},
        {"tables/bad", R"({"type":"Table","rows":[)", nullptr},
    };
    for (const Case& c : cases) {
        // The cases write to the same two paths again and again, so what was loaded before is
        // dropped first.
        Assets::Reset();
        Write(std::string(c.file) + ".json", c.text);
        const std::string error = LoadError(c.file);
        // Searching backwards from position 0 can match only at the very beginning, so a result of
        // 0 means the error starts with the file name, as in "assets/tables/bad.json: ", whatever
        // follows it.
        if (c.message)
            EXPECT_EQ(error, c.message) << c.text;
        else
            EXPECT_EQ(error.rfind("assets/" + std::string(c.file) + ".json: ", 0), 0u) << error;
    }
}

TEST_F(StrictLoadingTest, AFailedLoadLeavesNothingBehindAndABrokenReferenceNamesItsOwnFile) {
    Write("tables/inner.json", R"({"type":"Table","rows":[{"hp":true}]})");
    Write("tables/outer.json", R"({"type":"Table","other":"@tables/inner"})");
    // The load asked for outer, but the message names inner, the file that holds the bad value.
    // The value true is not taken as 1.
    EXPECT_EQ(LoadError("tables/outer"),
              "assets/tables/inner.json: rows[0].hp: expected an integer, got true");
    // Only inner is rewritten, and there is no Reset in between, so the second load can succeed
    // only if the failed one left nothing half loaded.
    Write("tables/inner.json", R"({"type":"Table","rows":[{"hp":4}]})");
    auto* outer = Assets::Load<Table>("tables/outer");
    ASSERT_NE(outer->other.get(), nullptr);
    EXPECT_EQ(outer->other->rows.at(0).hp, 4);
}

// Checks its own values once they are read: the low end must not lie above the high end, and the
// target (a "#" reference, resolved later) must carry a Holder.
class Range : public engine::Behaviour {
public:
    // The default high of 1 counts in the check too: data that gives just "low":2 is refused
    // because 2 > 1.
    float low = 0, high = 1;
    engine::Ref<engine::GameObject> target;
    void Reflect(engine::Fields& f) {
        f("low", low);
        f("high", high);
        f("target", target);
        // Without a read context both checks are skipped. They come after the three f calls
        // because low and high hold the values from the data only then.
        if (engine::ReadContext* ctx = f.reading()) {
            if (low > high) ctx->Fail("low lies above high");
            // The reference is not resolved yet, so its check waits. The path is captured now,
            // while it still points at this component, and FailAt uses it later. An empty target
            // passes.
            ctx->Defer([this, ctx, at = ctx->Path()] {
                if (target && !target->GetComponent<Holder>())
                    ctx->FailAt(at, "the target carries no Holder");
            });
        }
    }
};

TEST_F(StrictLoadingTest, AReflectMayRefuseWhatItReadNamingFileAndRecord) {
    engine::Types::Register<Range>("Range");
    Write("templates/ok.json",
          R"({"type":"GameObject","components":[{"type":"Range","low":2,"high":3,"target":"#T"}],
              "children":[{"name":"T","components":[{"type":"Holder"}]}]})");
    EXPECT_EQ(LoadError("templates/ok"), "(loaded)");
    Write("templates/x.json",
          R"({"type":"GameObject","components":[{"type":"Transform"},{"type":"Range","low":2}]})");
    EXPECT_EQ(LoadError("templates/x"), "assets/templates/x.json: components[1]: low lies above high");
    // Low 0 and high 1 pass here, so the deferred check is reached. The path is components[0], as
    // taken inside Reflect, and not components[0].target.
    Write("templates/y.json",
          R"({"type":"GameObject","components":[{"type":"Range","target":"#T"}],"children":[{"name":"T"}]})");
    EXPECT_EQ(LoadError("templates/y"),
              "assets/templates/y.json: components[0]: the target carries no Holder");
    auto* copy = engine::Instantiate(Assets::Load<Range>("templates/ok"));  // copies are not checked again
    EXPECT_EQ(copy->low, 2);
}

}  // namespace
}  // namespace assets_test
