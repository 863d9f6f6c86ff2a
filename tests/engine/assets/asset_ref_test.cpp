/*
 * Compares AssetRef, which keeps an asset's path and loads on first use, with Ref, which loads
 * together with the file that names it. Shelf and EagerShelf have the same field names, so one
 * piece of JSON can be loaded both ways and the messages compared. LoadedAsset tells whether a
 * path has been loaded without loading it, which is how the tests see that nothing happened too
 * early.
 */
#include "engine/assets/asset_ref.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/instantiate.h"
#include "tests/engine/assets/asset_fixture.h"

namespace assets_test {
namespace {

// Names its assets lazily.
class Shelf : public engine::DataAsset {
public:
    engine::AssetRef<Table> table;
    engine::AssetRef<engine::GameObject> spawn;
    void Reflect(engine::Fields& f) {
        f("table", table);
        f("spawn", spawn);
    }
};

// The same fields, loaded as they are read.
class EagerShelf : public engine::DataAsset {
public:
    engine::Ref<Table> table;
    engine::Ref<engine::GameObject> spawn;
    void Reflect(engine::Fields& f) {
        f("table", table);
        f("spawn", spawn);
    }
};

class AssetRefTest : public AssetFixture {
protected:
    AssetRefTest() {
        engine::Types::Register<Shelf>("Shelf");
        engine::Types::Register<EagerShelf>("EagerShelf");
    }

    // Only engine exceptions are turned into text; others pass through and fail the test. The
    // fallback text matches no expected message, so a step that fails to throw shows up in the
    // comparison.
    static std::string MessageOf(const std::function<void()>& step) {
        try {
            step();
        } catch (const engine::Exception& e) {
            return e.what();
        }
        return "(no error)";
    }
};

TEST_F(AssetRefTest, AReferenceLoadsItsAssetOnFirstUseAndCopiesShareTheLoad) {
    Write("rows.json", R"({"type": "Table", "rows": [{"kind": "Biker", "hp": 4}]})");
    Write("bandit.json", R"({"type": "GameObject", "name": "Bandit", "components": [{"type": "Mover"}]})");
    Write("shelf.json", R"({"type": "Shelf", "table": "@rows", "spawn": "@bandit"})");
    auto* shelf = engine::Assets::Load<Shelf>("shelf");
    EXPECT_FALSE(engine::detail::LoadedAsset("rows"));
    EXPECT_FALSE(engine::detail::LoadedAsset("bandit"));
    // Asking whether the reference is set, or for its path, must not load anything; the check
    // after the write still finds "rows" unloaded.
    EXPECT_TRUE(shelf->table);
    EXPECT_EQ(shelf->table.path(), "rows");
    EXPECT_EQ(engine::Assets::Write(*shelf), R"({"type":"Shelf","table":"@rows","spawn":"@bandit"})")
        << "written as named, without loading";
    EXPECT_FALSE(engine::detail::LoadedAsset("rows"));

    // The copy is taken while the reference is unloaded. Its first use then loads the table for
    // both, since copies share one load.
    auto copy = engine::Instantiate(shelf);
    ASSERT_EQ(copy->table->rows.size(), 1u);
    EXPECT_EQ(copy->table->rows[0].hp, 4);
    EXPECT_TRUE(shelf->table.IsLoaded()) << "the copy loaded for the original";
    EXPECT_EQ(shelf->table.get(), engine::Assets::Load<Table>("rows"));
    EXPECT_FALSE(shelf->spawn.IsLoaded());
    // Converting to a plain Ref counts as a use and loads the template.
    engine::Ref<engine::GameObject> spawn = shelf->spawn;
    EXPECT_EQ(spawn->name(), "Bandit");
    EXPECT_EQ(engine::Assets::Write(*shelf), R"({"type":"Shelf","table":"@rows","spawn":"@bandit"})");

    // An asset already loaded is taken as the reference is read.
    Write("shelf2.json", R"({"type": "Shelf", "table": "@rows"})");
    auto* second = engine::Assets::Load<Shelf>("shelf2");
    EXPECT_TRUE(second->table.IsLoaded());
    EXPECT_EQ(second->table.get(), shelf->table.get());
    // A field that the file leaves out gives an empty reference: it is false, and get returns null
    // without throwing.
    EXPECT_FALSE(second->spawn);
    EXPECT_EQ(second->spawn.get(), nullptr);
}

// A fault found at first use reads as the one a load at once gives, and is given again on every
// later use; a missing file is refused where the reference is read, as before.
TEST_F(AssetRefTest, AFaultOfTheNamedFileFailsAtFirstUseWithTheMessageOfALoadAtOnce) {
    Write("mover.json", R"({"type": "GameObject", "name": "Runner", "components": [{"type": "Mover"}]})");
    Write("bad_rows.json", R"({"type": "Table", "rows": [{"kind": "Biker", "hp": "many"}]})");
    Write("bad_spawn.json", R"({"type": "GameObject", "name": "X", "components": [{"type": "Nobody"}]})");
    // The fields text is spliced in after the "type" member of either shelf; error is a part that
    // the message must contain.
    struct Case {
        const char* name;
        const char* fields;
        const char* error;
    };
    const Case cases[] = {
        {"another type", R"("table": "@mover")", "table: \"@mover\" is Runner (GameObject), not a "},
        {"broken asset", R"("table": "@bad_rows")", "assets/bad_rows.json: rows[0].hp: expected"},
        {"broken template", R"("spawn": "@bad_spawn")", "assets/bad_spawn.json: components[0]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Forgets the assets of the previous case, so that the rewritten shelf.json is read anew.
        engine::Assets::Reset();
        const std::string fields = c.fields;
        Write("shelf.json", R"({"type": "EagerShelf", )" + fields + "}");
        const std::string atOnce = MessageOf([] { engine::Assets::Load<EagerShelf>("shelf"); });
        EXPECT_NE(atOnce.find(c.error), std::string::npos) << atOnce;
        engine::Assets::Reset();  // what the load at once read would be taken as it is named

        Write("shelf.json", R"({"type": "Shelf", )" + fields + "}");
        // This load has to succeed although the named asset is faulty; the fault may only appear
        // in the calls to get below.
        auto* shelf = engine::Assets::Load<Shelf>("shelf");
        // Each case sets one of the two references. The other is empty and gives null, so the
        // exception comes from the one that was set.
        auto use = [shelf] {
            shelf->table.get();
            shelf->spawn.get();
        };
        EXPECT_EQ(MessageOf(use), atOnce);
        EXPECT_EQ(MessageOf(use), atOnce) << "a later use fails alike";
    }

    Write("lazy.json", R"({"type": "Shelf", "table": "@gone"})");
    Write("eager.json", R"({"type": "EagerShelf", "table": "@gone"})");
    // Whether the file exists is checked while the shelf is read, so here the load itself throws
    // and no use is needed.
    const std::string missing = MessageOf([] { engine::Assets::Load<Shelf>("lazy"); });
    EXPECT_EQ(missing, "assets/lazy.json: table: no asset at \"@gone\" (assets/gone.json)");
    EXPECT_NE(
        MessageOf([] { engine::Assets::Load<EagerShelf>("eager"); }).find("table: no asset at \"@gone\""),
        std::string::npos);
}

TEST_F(AssetRefTest, TheTreeCheckLoadsEveryReferenceAtOnceSoItsFaultsShow) {
    Write("mover.json", R"({"type": "GameObject", "name": "Runner", "components": [{"type": "Mover"}]})");
    Write("shelf.json", R"({"type": "Shelf", "table": "@mover"})");
    // A plain load of the shelf would succeed, because the wrong type shows only on use. The error
    // is put down to the shelf, as mover.json is sound in itself.
    const auto errors = engine::Assets::CheckAll();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "assets/shelf.json: table: \"@mover\" is Runner (GameObject), not a Table");
}

TEST_F(AssetRefTest, AnOnLoadCheckRunsOnceWhenTheAssetLoadsAndItsRefusalStands) {
    Write("rows.json", R"({"type": "Table", "rows": [{"kind": "Biker", "hp": 4}]})");
    Write("shelf.json", R"({"type": "Shelf", "table": "@rows"})");
    auto* shelf = engine::Assets::Load<Shelf>("shelf");
    std::vector<int> seen;
    // Setting the check does not load the table. The first get loads it and runs the check; the
    // second gives the same refusal without running it again, so seen holds a single 4.
    shelf->table.OnLoad([&](Table& t) {
        seen.push_back(t.rows[0].hp);
        throw engine::Exception("rows: refused");
    });
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(MessageOf([&] { shelf->table.get(); }), "rows: refused");
    EXPECT_EQ(MessageOf([&] { shelf->table.get(); }), "rows: refused");
    EXPECT_EQ(seen, std::vector<int>{4});

    // On a reference already loaded it runs at once.
    engine::AssetRef<Table> loaded(engine::Assets::Load<Table>("rows"));
    // Adds 1 so that its entry, 5, can be told from the 4 of the first check.
    loaded.OnLoad([&](Table& t) { seen.push_back(t.rows[0].hp + 1); });
    EXPECT_EQ(seen, (std::vector<int>{4, 5}));
}

}  // namespace
}  // namespace assets_test
