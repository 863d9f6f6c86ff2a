/*
 * Checks the steps that bring the game up: the first scene's wait before it loads the next, the
 * scene loader, the frame rate request and the store's start. Scene loads are requested in one
 * frame and seen after a later Step, while components wake inside AddComponent.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/assets/engine_types.h"
#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "game/core/game_manager.h"
#include "game/core/game_types.h"
#include "game/core/pre_loading_sceen.h"
#include "game/core/scene_loader.h"
#include "game/services/shop_manager.h"
#include "tests/support/app_fixture.h"

namespace {

using engine::SceneManager;

class StartUpTest : public AppFixture {
protected:
    StartUpTest() {
        engine::RegisterEngineTypes();
        RegisterGameTypes();
        // Loading by name needs a registered scene; an empty one is enough here.
        SceneManager::Register("Loading", [](engine::Scene) {});
    }
};

TEST_F(StartUpTest, FirstSceneLogsSixFramesAndLoadsLoadingAloneAfterTheSeventhFrameEnd) {
    MakeObject("first")->AddComponent<Orvik::Loading::PreLoadingSceen>();
    for (int frame = 0; frame < 7; ++frame) {
        Step();
        // The count rises to 6 and stays there: 1 after the first frame, 6 after the sixth and
        // still 6 after the seventh, with the unnamed scene active throughout.
        EXPECT_EQ(engine::Log::Count("preload frame"), std::min(frame + 1, 6)) << "after frame " << frame + 1;
        EXPECT_EQ(SceneManager::GetActiveScene().name(), "");
    }
    EXPECT_TRUE(engine::Log::Contains("preload frame 5"));
    Step();
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Loading");
    EXPECT_EQ(SceneManager::sceneCount(), 1) << "the first scene is unloaded";
}

TEST_F(StartUpTest, SceneLoaderSurvivesLoadsAndReloadsTheActiveSceneByName) {
    int loads = 0;
    SceneManager::Register("Menu", [&](engine::Scene) { ++loads; });
    SceneLoader* loader = SceneLoader::Instance();
    loader->GoToScene("Menu");
    Step();
    // The scene's builder runs again for the same name, which brings loads to 2.
    loader->ReloadActiveScene();
    Step();
    EXPECT_EQ(loads, 2);
    EXPECT_EQ(loader->ActiveScene().name(), "Menu");
    EXPECT_EQ(SceneLoader::Instance(), loader) << "kept across loads";
}

TEST_F(StartUpTest, GameManagerAsksForSixtyFramesWhenItWakes) {
    // A different value first, so the 60 can only come from GameManager waking.
    engine::Application::targetFrameRate = -1;
    MakeObject()->AddComponent<GameManager>();
    EXPECT_EQ(engine::Application::targetFrameRate, 60);
}

TEST_F(StartUpTest, StoreManagerAsksTheStoreToStartOnceWhileItStartsAndOutlivesScenes) {
    auto* shop = Orvik::Purchasing::ShopManager::Instance();
    shop->Initialize();
    // The first request is still in progress, so this call is ignored and logs nothing.
    shop->Initialize();
    EXPECT_EQ(engine::Log::Count("ShopManager: requested initialization"), 1);
    EXPECT_TRUE(shop->isInitializing);
    SceneManager::LoadScene("Loading");
    Step();
    EXPECT_EQ(Orvik::Purchasing::ShopManager::Instance(), shop);
}

}  // namespace
