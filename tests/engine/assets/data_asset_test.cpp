/*
 * Checks that a data asset is read from its file once and then shared, and that Instantiate gives
 * a copy whose inline data is its own while its references still lead to the common assets. The
 * fixture writes two tables that refer to each other, a template that uses one of them and an
 * empty scene. The tests load through Assets::Load, compare pointers to prove identity and change
 * fields to prove what is shared.
 */
#include <gtest/gtest.h>

#include "engine/assets/instantiate.h"
#include "engine/assets/scene_files.h"
#include "engine/core/scene_manager.h"
#include "tests/engine/assets/asset_fixture.h"

namespace assets_test {
namespace {

using engine::Assets;
using engine::GameObject;

class DataAssetTest : public AssetFixture {
protected:
    DataAssetTest() {
        Write("tables/t.json",
              R"({"type":"Table","rows":[{"kind":1,"hp":20,"steps":[{"delay":1,"name":"a"}]}],
            "first":{"type":"SpawnWave","order":1,"kinds":[7],"step":{"delay":2}},
            "other":"@tables/u","enemy":"@templates/enemy","curve":[[0,0],[1,2]]})");
        Write("tables/u.json", R"({"type":"Table","other":"@tables/t"})");
        Write("templates/enemy.json",
              R"({"type":"GameObject","components":[{"type":"Mover","table":"@tables/t"}]})");
        Write("scenes/Empty.json", R"({"type":"Scene","objects":[]})");
    }
};

TEST_F(DataAssetTest, EachFileLoadsOnceIntoOneSharedObjectThatNoSceneLoadReloads) {
    Table* t = Assets::Load<Table>("tables/t");
    EXPECT_EQ(t->name(), "t");
    EXPECT_EQ(t->assetPath(), "tables/t");
    EXPECT_EQ(Assets::Load<Table>("tables/t"), t);
    EXPECT_EQ(Assets::Load<Table>("tables/u")->other.get(), t) << "files referring to each other";
    EXPECT_EQ(Assets::Load<Mover>("templates/enemy")->table.get(), t);
    // The file says 20, so finding 99 further down proves that neither the scene load nor a new
    // Application read the file again.
    t->rows[0].hp = 99;
    engine::SceneFiles::Use();
    engine::SceneManager::LoadScene("Empty");
    Step();
    EXPECT_EQ(Assets::Load<Table>("tables/t")->rows[0].hp, 99);
    // Dropping the old Application first matters: a plain assignment would construct the new one
    // while the old one was still alive.
    app.reset();
    app = std::make_unique<engine::Application>();
    EXPECT_EQ(Assets::Load<Table>("tables/t"), t);
    EXPECT_EQ(t->rows[0].hp, 99);

    // Reset ends the object's life, which the Ref notices and the raw pointer cannot. From there
    // on t must not be used, and the next Load reads 20 from the file.
    engine::Ref<Table> before(t);
    Assets::Reset();
    EXPECT_FALSE(before);
    EXPECT_EQ(Assets::Load<Table>("tables/t")->rows[0].hp, 20);
}

TEST_F(DataAssetTest, InstantiateCopiesFieldsDeeplyAndKeepsReferencesToOtherAssetsShared) {
    Table* t = Assets::Load<Table>("tables/t");
    t->runtimeOnly = 9;
    std::unique_ptr<Table> copy = engine::Instantiate(t);
    EXPECT_EQ(copy->name(), "t(Clone)");
    EXPECT_EQ(copy->assetPath(), "");
    EXPECT_EQ(copy->runtimeOnly, 3) << "fields outside Reflect keep their initialisers";
    EXPECT_EQ(copy->other.get(), t->other.get());
    EXPECT_EQ(copy->enemy.get(), t->enemy.get());
    EXPECT_EQ(copy->curve, t->curve);

    copy->rows[0].steps[0].name = "changed";
    EXPECT_EQ(t->rows[0].steps[0].name, "a");
    ASSERT_NE(copy->first, nullptr);
    EXPECT_NE(copy->first.get(), t->first.get());
    // The cast shows that the copy kept the derived type of the command and was not cut down to
    // its base.
    auto* wave = dynamic_cast<SpawnWave*>(copy->first.get());
    ASSERT_NE(wave, nullptr);
    EXPECT_EQ(wave->kinds, std::vector<Kind>{Kind::Biker});
    EXPECT_EQ(wave->step.delay, 2);

    // The copy is an object in its own right: references to it work until its owner drops it.
    engine::Ref<Table> ref(copy.get());
    EXPECT_TRUE(ref);
    copy.reset();
    EXPECT_FALSE(ref);
    EXPECT_EQ(Assets::Load<Table>("tables/t"), t);
}

}  // namespace
}  // namespace assets_test
