/*
 * Checks that scene files load through SceneManager: objects are built in file order, templates
 * are copied with their overrides, and references between objects are set before anything wakes.
 * The fixture writes a template and a scene and calls SceneFiles::Use so that scenes come from
 * these files. The tests request a scene, run a step, then look at the active scene or the log.
 */
#include "engine/assets/scene_files.h"

#include <gtest/gtest.h>

#include "engine/core/scene_manager.h"
#include "tests/engine/assets/asset_fixture.h"

namespace assets_test {
namespace {

using engine::GameObject;
using engine::SceneManager;

class SceneFilesTest : public AssetFixture {
protected:
    SceneFilesTest() {
        Write("templates/hero.json", R"({"type":"GameObject","name":"HeroTemplate","active":true,
            "components":[{"type":"Mover","speed":1}],"children":[{"name":"Body"}]})");
        // The camera refers to Hero, which comes later in the list, so references can only be
        // resolved once the objects exist.
        Write("scenes/Arena.json", R"({"type":"Scene","objects":[
            {"name":"Camera","components":[{"type":"Mover","buddy":"#Hero:Mover","target":"#Hero/Body"}]},
            {"template":"@templates/hero","name":"Hero","tag":"Player",
             "components":[{"type":"Transform","localPosition":[0,0,5]},{"type":"Mover","speed":9}]}]})");
        engine::SceneFiles::Use();
    }
};

TEST_F(SceneFilesTest, ASceneFileLoadsThroughSceneManagerWithTemplateCopiesAndReferencesBetweenObjects) {
    SceneManager::LoadScene("Arena");
    // The scene is examined only after a step has run since the request.
    Step();
    ASSERT_EQ(SceneManager::GetActiveScene().name(), "Arena");
    auto roots = SceneManager::GetActiveScene().GetRootGameObjects();
    ASSERT_EQ(roots.size(), 2u);
    GameObject* camera = roots[0];
    GameObject* hero = roots[1];
    EXPECT_EQ(hero->name(), "Hero");
    EXPECT_EQ(hero->tag(), "Player");
    EXPECT_EQ(hero->transform()->localPosition(), engine::Vector3(0, 0, 5));
    auto* heroMover = hero->GetComponent<Mover>();
    EXPECT_EQ(heroMover->speed, 9);
    EXPECT_EQ(heroMover->speedAtAwake, 9) << "overrides land before Awake";
    auto* cameraMover = camera->GetComponent<Mover>();
    EXPECT_EQ(cameraMover->buddy.get(), heroMover);
    // Body comes from the template, so the path has to reach into the copy.
    EXPECT_EQ(cameraMover->target.get(), hero->transform()->Find("Body"));
    EXPECT_TRUE(cameraMover->buddyAtAwake);

    // Every load builds the scene again from the file.
    heroMover->speed = 1;
    SceneManager::LoadScene("Arena");
    Step();
    EXPECT_EQ(SceneManager::GetActiveScene().GetRootGameObjects()[1]->GetComponent<Mover>()->speed, 9);
}

TEST_F(SceneFilesTest, ABrokenSceneLogsTheFilesErrorAndNothingOfItWakes) {
    // Early is valid by itself; the error lies in the second object. A root count of 0 shows that
    // the objects before it were not kept either.
    Write("scenes/Broken.json", R"({"type":"Scene","objects":[
        {"name":"Early","components":[{"type":"Mover"}]},
        {"name":"Late","components":[{"type":"Mover","buddy":"#Nobody:Mover"}]}]})");
    SceneManager::LoadScene("Broken");
    Step();
    EXPECT_TRUE(engine::Log::Contains(
        "assets/scenes/Broken.json: objects[1].components[0].buddy: no object at \"#Nobody\""));
    EXPECT_EQ(SceneManager::GetActiveScene().rootCount(), 0u);
    EXPECT_TRUE(SceneManager::Exists("Arena"));
    EXPECT_FALSE(SceneManager::Exists("Nowhere"));
}

}  // namespace
}  // namespace assets_test
