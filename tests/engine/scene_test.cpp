/*
 * Checks the order in which scenes unload, wake and report, by recording callbacks in one global
 * list. Marker adds its Awake and OnDestroy, the fixture's two subscriptions add the loaded and
 * unloaded events, and tests compare the list with the expected order. LoadScene and
 * UnloadSceneAsync leave their work to the next Step, so outcomes are checked after one. Several
 * tests clear the list after their set-up loads, so that it holds just the change under test. A
 * second fixture adds a scene whose object creates another while it is being destroyed.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/scene_manager.h"
#include "tests/support/app_fixture.h"

namespace {

using engine::LoadSceneMode;
using engine::Ref;
using engine::Scene;
using engine::SceneManager;

// Global so that components can write to it without knowing the fixture; it outlasts a single
// test, so the fixture's constructor empties it.
std::vector<std::string> events;

class Marker : public engine::Behaviour {
public:
    void Awake() override {
        events.push_back(gameObject()->name() + " Awake in " + SceneManager::GetActiveScene().name());
    }
    void OnDestroy() override { events.push_back(gameObject()->name() + " OnDestroy"); }
};

// Keeps a pointer to what its Awake created, so that a test can ask which scene that object
// joined.
class SpawnOnAwake : public engine::Behaviour {
public:
    engine::GameObject* made = nullptr;
    void Awake() override { made = engine::GameObject::Create("spawned"); }
};

class SceneTest : public AppFixture {
protected:
    SceneTest() {
        events.clear();
        // Each builder holds its own copy of the name because it runs later, when the scene loads;
        // scene A then gets the objects A1 and A2.
        for (const char* name : {"A", "B", "C"})
            SceneManager::Register(name, [name = std::string(name)](Scene) {
                engine::GameObject::Create(name + "1")->AddComponent<Marker>();
                engine::GameObject::Create(name + "2")->AddComponent<Marker>();
            });
        loaded = SceneManager::sceneLoaded().Subscribe(
            [](Scene s, LoadSceneMode) { events.push_back("loaded " + s.name()); });
        unloaded = SceneManager::sceneUnloaded().Subscribe(
            [](Scene s) { events.push_back("unloaded " + s.name()); });
    }
    // Held as fields so that both handles last as long as the fixture.
    engine::Subscription loaded, unloaded;
};

TEST_F(SceneTest, SingleLoadRemovesTheOldSceneBeforeTheNewOneWakesAndCompletesAtTheFrameBoundary) {
    SceneManager::LoadScene("A");
    EXPECT_TRUE(events.empty());
    Step();
    ASSERT_EQ(SceneManager::GetActiveScene().name(), "A");
    // A Ref reads as false once its object is destroyed, so it can be tested after the unload,
    // when a raw pointer would dangle.
    Ref<engine::GameObject> a1(SceneManager::GetActiveScene().GetRootGameObjects()[0]);
    events.clear();
    SceneManager::LoadScene("B");
    Step();
    EXPECT_FALSE(a1);
    // B is already the active scene when its objects wake, and its loaded event comes after their
    // Awake calls.
    EXPECT_EQ(events, (std::vector<std::string>{"A1 OnDestroy", "A2 OnDestroy", "unloaded A", "B1 Awake in B",
                                                "B2 Awake in B", "loaded B"}));
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "B");
}

TEST_F(SceneTest, KeptSceneSurvivesSingleLoadsAndAdditiveLoadsKeepTheActiveScene) {
    SceneManager::LoadScene("A");
    Step();
    auto* keeper = MakeObject("keeper");
    engine::DontDestroyOnLoad(keeper);
    SceneManager::LoadScene("B");
    // Both requests are carried out in order in one Step: B replaces A, then C joins B. The scene
    // count of 2 is B and C, so the kept scene is left out of it.
    SceneManager::LoadScene("C", LoadSceneMode::Additive);
    Step();
    EXPECT_TRUE(keeper->IsAlive());
    EXPECT_EQ(keeper->scene(), SceneManager::KeptScene());
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "B");
    EXPECT_EQ(SceneManager::sceneCount(), 2);
    EXPECT_TRUE(SceneManager::GetSceneByName("C").isLoaded());
    // Awake of the additive scene still saw B as active.
    EXPECT_NE(std::find(events.begin(), events.end(), "C1 Awake in B"), events.end());
    SceneManager::UnloadSceneAsync("C");
    Step();
    EXPECT_FALSE(SceneManager::GetSceneByName("C").isLoaded());
}

TEST_F(SceneTest, ObjectMadeWhileAnAdditiveSceneWakesJoinsTheActiveScene) {
    SceneManager::Register("Spawner",
                           [](Scene) { engine::GameObject::Create("s")->AddComponent<SpawnOnAwake>(); });
    SceneManager::LoadScene("A");
    Step();
    SceneManager::LoadScene("Spawner", LoadSceneMode::Additive);
    Step();
    // The builder's own object belongs to Spawner, but what that object creates in Awake goes to
    // the active scene A, so one root is left here.
    auto roots = SceneManager::GetSceneByName("Spawner").GetRootGameObjects();
    ASSERT_EQ(roots.size(), 1u);
    auto* made = roots[0]->GetComponent<SpawnOnAwake>()->made;
    EXPECT_EQ(made->scene().name(), "A");
}

// Makes an object in its OnDestroy, as a service lookup from a dying object does.
class MakesWhenDestroyed : public engine::Behaviour {
public:
    // Static because the component that sets it is being destroyed and the test reads it
    // afterwards; the fixture resets it for each test.
    static inline Ref<engine::GameObject> made;
    void OnDestroy() override {
        made = engine::GameObject::Create("late");
        made->AddComponent<Marker>();
    }
};

class SceneUnloadTest : public SceneTest {
protected:
    SceneUnloadTest() {
        MakesWhenDestroyed::made = nullptr;
        SceneManager::Register(
            "Dying", [](Scene) { engine::GameObject::Create("d")->AddComponent<MakesWhenDestroyed>(); });
    }
};

TEST_F(SceneUnloadTest, AnObjectMadeWhileTheOnlySceneUnloadsGoesWithItAndItsCallbacksRun) {
    SceneManager::LoadScene("Dying");
    Step();
    events.clear();
    SceneManager::LoadScene("A");
    Step();
    EXPECT_FALSE(MakesWhenDestroyed::made);
    // With no other scene to take it, the new object lands in the dying one. It has to be
    // destroyed in the same unload, before the unloaded event and before A wakes.
    EXPECT_EQ(events, (std::vector<std::string>{"late Awake in Dying", "late OnDestroy", "unloaded Dying",
                                                "A1 Awake in A", "A2 Awake in A", "loaded A"}));
    Step(3);  // the frame walks meet nothing freed
}

TEST_F(SceneUnloadTest, AnObjectMadeWhileTheActiveSceneUnloadsJoinsTheSceneThatStays) {
    SceneManager::LoadScene("A");
    Step();
    SceneManager::LoadScene("Dying", LoadSceneMode::Additive);
    Step();
    ASSERT_TRUE(SceneManager::SetActiveScene(SceneManager::GetSceneByName("Dying")));
    events.clear();
    SceneManager::UnloadSceneAsync("Dying");
    Step();
    ASSERT_TRUE(MakesWhenDestroyed::made);
    EXPECT_EQ(MakesWhenDestroyed::made->scene().name(), "A");
    // "Awake in A" shows that A has become the active scene before the OnDestroy callbacks of
    // Dying run.
    EXPECT_EQ(events, (std::vector<std::string>{"late Awake in A", "unloaded Dying"}));
    Step(3);
    EXPECT_TRUE(MakesWhenDestroyed::made);
}

TEST_F(SceneUnloadTest, AnObjectMadeByAnUnloadHandlerOfADyingSceneGoesWithIt) {
    SceneManager::LoadScene("A");
    Step();
    Ref<engine::GameObject> made;
    auto handler = SceneManager::sceneUnloaded().Subscribe([&](Scene s) {
        if (s.name() != "A") return;
        // A's own objects are already destroyed when this event is raised, so the new one has to
        // be cleared after the handlers; otherwise it would be left in a scene that is gone.
        made = engine::GameObject::Create("late");
        made->AddComponent<Marker>();
    });
    SceneManager::LoadScene("B");
    Step();
    EXPECT_FALSE(made);
    EXPECT_NE(std::find(events.begin(), events.end(), "late OnDestroy"), events.end());
    Step(3);
}

TEST_F(SceneTest, AnInactiveObjectActivatedWhileASceneBuildsWakesWithTheScene) {
    // Made under an inactive parent, so it has never woken.
    auto* parent = MakeObject("parent");
    parent->SetActive(false);
    auto* waiting = MakeObject("waiting", parent->transform());
    // Keeps the object asleep when its parent is switched on, so the Marker added next does not
    // wake until the builder activates it.
    waiting->SetActive(false);
    parent->SetActive(true);
    waiting->AddComponent<Marker>();
    SceneManager::Register("Waker", [waiting](Scene) { waiting->SetActive(true); });
    SceneManager::LoadScene("Waker", LoadSceneMode::Additive);
    Step();
    // An additive load does not make Waker the active scene, so its name is missing from the Awake
    // entry.
    EXPECT_EQ(events, (std::vector<std::string>{"waiting Awake in ", "loaded Waker"}));
}

TEST_F(SceneTest, ReloadOfTheActiveSceneBuildsFreshObjects) {
    SceneManager::LoadScene("A");
    Step();
    Ref<engine::GameObject> old(SceneManager::GetActiveScene().GetRootGameObjects()[0]);
    SceneManager::ReloadActiveScene();
    Step();
    EXPECT_FALSE(old);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "A");
    // Two roots and not four, so the old pair is gone and the builder has run once more.
    EXPECT_EQ(SceneManager::GetActiveScene().rootCount(), 2u);
}

TEST_F(SceneTest, UnknownSceneIsLoggedAndNothingChanges) {
    SceneManager::LoadScene("A");
    Step();
    SceneManager::LoadScene("Nowhere");
    Step();
    // The failed request must not unload the current scene first.
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "A");
    EXPECT_TRUE(engine::Log::Contains("Nowhere", engine::LogLevel::Error));
}

}  // namespace
