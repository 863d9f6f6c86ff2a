#include "engine/core/find.h"

#include <gtest/gtest.h>

#include "engine/core/scene_manager.h"
#include "tests/support/app_fixture.h"

namespace {

class Probe : public engine::Behaviour {};
class SpecialProbe : public Probe {};
class Marked {
public:
    virtual ~Marked() = default;
};
class MarkedProbe : public engine::Behaviour, public Marked {};
class LateProbe : public Probe {};
class EmptiedProbe : public Probe {};

class FindTest : public AppFixture {};

TEST_F(FindTest, FindsActiveObjectsInLoadAndHierarchyOrderWithTheKeptSceneFirst) {
    engine::SceneManager::Register(
        "Extra", [](engine::Scene) { engine::GameObject::Create("extra")->AddComponent<Probe>(); });
    auto* root = MakeObject("root");
    auto* hidden = MakeObject("hidden", root->transform());
    hidden->AddComponent<Probe>();
    hidden->SetActive(false);
    auto* child = MakeObject("child", root->transform());
    child->AddComponent<SpecialProbe>();
    auto* disabled = MakeObject("disabled")->AddComponent<Probe>();
    disabled->SetEnabled(false);
    auto* kept = MakeObject("kept");
    kept->AddComponent<Probe>();
    engine::DontDestroyOnLoad(kept);
    engine::SceneManager::LoadScene("Extra", engine::LoadSceneMode::Additive);
    Step();

    std::vector<std::string> names;
    for (Probe* p : engine::FindObjectsOfType<Probe>()) names.push_back(p->gameObject()->name());
    EXPECT_EQ(names, (std::vector<std::string>{"kept", "child", "disabled", "extra"}));
    EXPECT_EQ(engine::FindObjectOfType<Probe>()->gameObject(), kept);
    EXPECT_EQ(engine::FindObjectOfType<SpecialProbe>()->gameObject(), child);

    engine::DestroyImmediate(kept);
    root->SetActive(false);
    EXPECT_EQ(engine::FindObjectOfType<Probe>(), disabled);
    EXPECT_EQ(engine::FindObjectOfType<SpecialProbe>(), nullptr);
}

// The searches go by an index of components by type, not by a walk: the order must still follow
// the hierarchy as it is now, and what is gone must not be found.
TEST_F(FindTest, OrderFollowsMovesAndRemovalsAndInterfacesAreFound) {
    auto names = [] {
        std::vector<std::string> out;
        for (Probe* p : engine::FindObjectsOfType<Probe>()) out.push_back(p->gameObject()->name());
        return out;
    };
    auto* a = MakeObject("a");
    auto* b = MakeObject("b");
    auto* a1 = MakeObject("a1", a->transform());
    auto* a2 = MakeObject("a2", a->transform());
    a2->AddComponent<Probe>();
    a1->AddComponent<SpecialProbe>();
    auto* second = a1->AddComponent<Probe>();
    b->AddComponent<Probe>();
    EXPECT_EQ(names(), (std::vector<std::string>{"a1", "a1", "a2", "b"}));
    EXPECT_EQ(engine::FindObjectsOfType<Probe>()[1], second);  // an object's components in their order

    a2->transform()->SetAsFirstSibling();
    a1->transform()->SetParent(b->transform());
    EXPECT_EQ(names(), (std::vector<std::string>{"a2", "b", "a1", "a1"}));

    engine::Destroy(second);
    EXPECT_EQ(names().size(), 4u);  // alive until the end of the frame
    Step();
    EXPECT_EQ(names(), (std::vector<std::string>{"a2", "b", "a1"}));
    engine::DestroyImmediate(b);
    EXPECT_EQ(names(), (std::vector<std::string>{"a2"}));
    EXPECT_EQ(engine::FindObjectOfType<SpecialProbe>(), nullptr);

    auto* marked = MakeObject("marked")->AddComponent<MarkedProbe>();
    EXPECT_EQ(engine::FindObjectOfType<Marked>(), static_cast<Marked*>(marked));
    EXPECT_EQ(engine::FindObjectsOfType<Marked>().size(), 1u);
}

// Searches remember which classes fit: a class first met with none of its components left, or
// made only after a first search, must still be found once it has one.
TEST_F(FindTest, ClassesMetLaterOrEmptiedAreFoundOnceTheyHaveComponents) {
    engine::Destroy(MakeObject("gone")->AddComponent<EmptiedProbe>()->gameObject());
    Step(2);  // its memory goes too, and with it its class's last listed component
    EXPECT_EQ(engine::FindObjectOfType<Probe>(), nullptr);
    auto* emptied = MakeObject("emptied")->AddComponent<EmptiedProbe>();
    EXPECT_EQ(engine::FindObjectOfType<Probe>(), emptied);
    auto* late = MakeObject("late")->AddComponent<LateProbe>();
    EXPECT_EQ(engine::FindObjectsOfType<Probe>(), (std::vector<Probe*>{emptied, late}));
}

TEST_F(FindTest, IsExactlyMatchesTheClassItselfAndNoSubclass) {
    auto* probe = MakeObject("probe")->AddComponent<Probe>();
    auto* special = MakeObject("special")->AddComponent<SpecialProbe>();
    SpecialProbe loose;                        // on no object, so in no index
    for (int round = 0; round < 2; ++round) {  // the second round reads what the first worked out
        EXPECT_TRUE(engine::IsExactly<Probe>(*probe));
        EXPECT_FALSE(engine::IsExactly<Probe>(*special));
        EXPECT_TRUE(engine::IsExactly<SpecialProbe>(*special));
        EXPECT_FALSE(engine::IsExactly<SpecialProbe>(*probe));
        EXPECT_FALSE(engine::IsExactly<Probe>(loose));
        EXPECT_TRUE(engine::IsExactly<SpecialProbe>(loose));
    }
}

}  // namespace
