/*
 * Exercises two kinds of service reached through Instance: one found among live objects or made on
 * demand, and one copied from a packaged resource. The probes count their Setup calls per type and
 * per object, so a test can tell one set-up of the right object from a repeat or from a set-up of
 * the wrong one. Scenes registered with SceneManager arrange the order in which objects are
 * created, asked for, woken and destroyed; the tests load them with LoadScene and then Step. The
 * static counters outlive a test, so the fixture's constructor clears them.
 */
#include "game/core/utility/singleton.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "engine/assets/assets.h"
#include "engine/assets/types.h"
#include "engine/core/exception.h"
#include "engine/core/scene_manager.h"
#include "game/core/utility/resources_singleton.h"
#include "tests/support/app_fixture.h"

// Named namespaces: the object name carries the full type name.
namespace Orvik::UI {

class SingletonProbe : public Singleton<SingletonProbe> {
public:
    static inline int setups = 0;
    static inline int wakes = 0;
    // Tells which instance was set up, where the static counter gives just the total for the type.
    int ownSetups = 0;
    void Setup() override {
        ++setups;
        ++ownSetups;
    }

protected:
    // Counted apart from Setup because the two can come at different times: Instance may set an
    // object up before it wakes.
    void OnAwake() override { ++wakes; }
};

}  // namespace Orvik::UI

namespace Orvik::Data {

class ResourceProbe : public Orvik::ResourcesSingleton<ResourceProbe> {
public:
    static inline int setups = 0;
    int level = 0;
    int ownSetups = 0;
    // Links the "level" entry of the packaged JSON to the field. ownSetups is left out, so
    // packaged data does not fill it.
    void Reflect(engine::Fields& f) { f("level", level); }
    void Setup() override {
        ++setups;
        ++ownSetups;
    }
};

}  // namespace Orvik::Data

namespace {

using engine::Scene;
using engine::SceneManager;
using Orvik::UI::SingletonProbe;

// Asks for the service from its own Awake, which runs before later objects of its scene wake.
class EarlyCaller : public engine::Behaviour {
public:
    static inline engine::Ref<SingletonProbe> seen;
    void Awake() override { seen = SingletonProbe::Instance(); }
};

class SingletonTest : public AppFixture {
protected:
    SingletonTest() {
        SingletonProbe::setups = 0;
        SingletonProbe::wakes = 0;
        EarlyCaller::seen = nullptr;
        Orvik::Data::ResourceProbe::setups = 0;
    }
    // Called from a test body, the component wakes and is set up before this returns, which the
    // tests on two instances and on resetting rely on. Called from a scene build, waking waits, so
    // another object's Awake can run first.
    static SingletonProbe* Place(const std::string& name) {
        return engine::GameObject::Create(name)->AddComponent<SingletonProbe>();
    }
};

TEST_F(SingletonTest, WithoutAnyObjectInstanceMakesOneNamedAfterTheFullTypeAndSetsItUpOnce) {
    SingletonProbe* made = SingletonProbe::Instance();
    ASSERT_NE(made, nullptr);
    // The C++ name Orvik::UI::SingletonProbe appears with dots, inside square brackets.
    EXPECT_EQ(made->gameObject()->name(), "[Orvik.UI.SingletonProbe]");
    EXPECT_EQ(SingletonProbe::Instance(), made);
    EXPECT_EQ(SingletonProbe::setups, 1);
    EXPECT_EQ(SingletonProbe::wakes, 1);
}

TEST_F(SingletonTest, AskedBeforeItsObjectWakesInstanceSetsUpThatObjectAndItsWakingDoesNotAgain) {
    SceneManager::Register("Level", [](Scene) {
        // Created before the service so that its Awake asks for the service while that object is
        // still asleep.
        engine::GameObject::Create("caller")->AddComponent<EarlyCaller>();
        Place("service");
    });
    SceneManager::LoadScene("Level");
    Step();
    ASSERT_TRUE(EarlyCaller::seen);
    // The name shows that Instance found the sleeping object; one made on demand would carry the
    // bracketed type name.
    EXPECT_EQ(EarlyCaller::seen->gameObject()->name(), "service");
    EXPECT_EQ(SingletonProbe::Instance(), EarlyCaller::seen.get());
    EXPECT_EQ(SingletonProbe::setups, 1);
    EXPECT_EQ(SingletonProbe::wakes, 1);  // OnAwake still ran
}

TEST_F(SingletonTest, MadeInsideASceneBuildItIsSetUpBeforeInstanceReturnsAndOnlyOnce) {
    // Starts at -1 so that a build that did not run cannot pass for one that saw no set-up. The
    // count is read inside the build, before the new object has had its turn to wake.
    int setupsSeen = -1;
    SceneManager::Register("Level", [&](Scene) {
        SingletonProbe::Instance();
        setupsSeen = SingletonProbe::setups;
    });
    SceneManager::LoadScene("Level");
    Step();
    EXPECT_EQ(setupsSeen, 1);
    EXPECT_EQ(SingletonProbe::setups, 1);
    // An instance made on demand during a build belongs to the scene being built.
    EXPECT_EQ(SingletonProbe::Instance()->gameObject()->scene().name(), "Level");
}

// The first object registers itself as it wakes inside Place. The second then finds the place
// taken: it gets no Setup, yet is neither destroyed nor deactivated.
TEST_F(SingletonTest, OfTwoInstancesTheFirstToWakeIsRegisteredAndTheOtherIsLeftAloneNeverSetUp) {
    SingletonProbe* first = Place("first");
    SingletonProbe* second = Place("second");
    EXPECT_EQ(SingletonProbe::Instance(), first);
    EXPECT_EQ(first->ownSetups, 1);
    EXPECT_EQ(second->ownSetups, 0);
    EXPECT_TRUE(second->IsAlive());
    EXPECT_TRUE(second->gameObject()->activeSelf());
}

TEST_F(SingletonTest, AfterASceneLoadDestroyedTheInstanceTheNewScenesObjectIsRegistered) {
    SceneManager::Register("Level", [](Scene) { Place("service"); });
    SceneManager::LoadScene("Level");
    Step();
    // Held as a Ref so that the destruction of the old instance by the second load can be seen.
    engine::Ref<SingletonProbe> old = SingletonProbe::Instance();
    SceneManager::LoadScene("Level");
    Step();
    EXPECT_FALSE(old);
    SingletonProbe* now = SingletonProbe::Instance();
    EXPECT_EQ(now->gameObject()->name(), "service");
    EXPECT_EQ(now->ownSetups, 1);  // registered by its own waking: the stale one counted as absent
    // One set-up for each of the two objects, the destroyed one and its successor.
    EXPECT_EQ(SingletonProbe::setups, 2);
}

TEST_F(SingletonTest, ResetInstanceMakesTheNextInstanceLookAgainAndSetUpTheSameObjectAgain) {
    SingletonProbe* service = Place("service");
    SingletonProbe::ResetInstance();
    // Waking in Place gave the one set-up. ResetInstance forgets the instance but does not call
    // Setup; the Instance call below finds the same object and raises its count to 2.
    EXPECT_EQ(service->ownSetups, 1);
    EXPECT_EQ(SingletonProbe::Instance(), service);
    EXPECT_EQ(service->ownSetups, 2);
    // Deactivated, it is no longer found: a new one is made.
    service->SetActive(false);
    SingletonProbe::ResetInstance();
    EXPECT_NE(SingletonProbe::Instance(), service);
}

// An asset root of its own, in a fresh temporary folder, for packaged services.
class ResourcesSingletonTest : public SingletonTest {
protected:
    ResourcesSingletonTest() {
        engine::Types::Register<Orvik::Data::ResourceProbe>("ResourceProbe");
        std::string pattern =
            (std::filesystem::temp_directory_path() / "sidestrike-services-XXXXXX").string();
        // mkdtemp writes the chosen name over the six X's in the string's own buffer, so pattern
        // holds the real folder path afterwards.
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        root = pattern;
        // The asset root is shared by the whole process, so the old one is kept for the destructor
        // to put back.
        previousRoot = engine::Assets::Root();
        engine::Assets::SetRoot(root);
    }
    ~ResourcesSingletonTest() override {
        engine::Assets::SetRoot(previousRoot);
        std::error_code ignored;
        // The overload with an error code reports failure without throwing a filesystem error; an
        // exception leaving a destructor would end the program.
        std::filesystem::remove_all(root, ignored);
    }
    void Package(const std::string& text) {
        // The file name is ResourcePath() below the root's resources folder, with .json added.
        auto file = root / "resources/Services/[ResourceProbe].json";
        std::filesystem::create_directories(file.parent_path());
        // The temporary stream closes at the end of this statement, so the text is written before
        // the caller asks for the service. A second call replaces the earlier file.
        std::ofstream(file) << text;
    }
    std::filesystem::path root, previousRoot;
};

TEST_F(ResourcesSingletonTest, ThePackagedServiceIsCopiedOnceNamedAfterItsShortNameAndSetUp) {
    Package(
        R"({"type": "GameObject", "name": "Probe", "components": [{"type": "ResourceProbe", "level": 7}]})");
    SceneManager::Register("Level", [](Scene) {});
    auto* service = Orvik::Data::ResourceProbe::Instance();
    // The file calls the object "Probe"; the copy is renamed to ObjectName().
    EXPECT_EQ(service->gameObject()->name(), "[ResourceProbe]");
    EXPECT_EQ(service->level, 7);
    EXPECT_EQ(service->ownSetups, 1);
    EXPECT_TRUE(service->gameObject()->activeInHierarchy());
    EXPECT_EQ(service->gameObject()->scene(), SceneManager::GetActiveScene());
    EXPECT_EQ(Orvik::Data::ResourceProbe::Instance(), service);
    // What Load returns is the resource itself, which stays separate from the copy serving as
    // instance.
    EXPECT_NE(engine::Resources::Load<Orvik::Data::ResourceProbe>("Services/[ResourceProbe]"), service);
    // A copy lives as long as its scene; the next use copies the resource again.
    engine::Ref<Orvik::Data::ResourceProbe> old = service;
    SceneManager::LoadScene("Level");
    Step();
    EXPECT_FALSE(old);
    // The second copy starts its own count at 0, so it shows 1 while the type's total reaches 2.
    EXPECT_EQ(Orvik::Data::ResourceProbe::Instance()->ownSetups, 1);
    EXPECT_EQ(Orvik::Data::ResourceProbe::setups, 2);
}

TEST_F(ResourcesSingletonTest, ResourceNamesUseTheLastSegmentOfTheTypeName) {
    EXPECT_EQ(Orvik::Data::ResourceProbe::ObjectName(), "[ResourceProbe]");
    EXPECT_EQ(Orvik::Data::ResourceProbe::ResourcePath(), "Services/[ResourceProbe]");
}

TEST_F(ResourcesSingletonTest, AServiceMissingFromTheResourcesFailsEachTimeWithItsFullNameAndIsNeverSetUp) {
    // The first attempt finds no file. Its catch block then packages an object without a
    // ResourceProbe, so the second attempt finds a file of the wrong kind and must fail with the
    // same message.
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            Orvik::Data::ResourceProbe::Instance();
            FAIL() << "expected a failure";
        } catch (const engine::Exception& e) {
            EXPECT_STREQ(e.what(), "service Orvik.Data.ResourceProbe not found in resources");
        }
        // A resource of another type at that path is not the service either.
        Package(R"({"type": "GameObject", "name": "Probe"})");
    }
    EXPECT_EQ(Orvik::Data::ResourceProbe::setups, 0);
}

}  // namespace
