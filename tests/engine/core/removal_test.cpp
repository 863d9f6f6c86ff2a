#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/routine.h"
#include "tests/support/app_fixture.h"

using engine::Ref;

namespace {

class RemovalTest : public AppFixture {};

std::vector<std::string> ChildNames(engine::Transform* parent) {
    std::vector<std::string> names;
    for (size_t i = 0; i < parent->childCount(); ++i)
        names.push_back(parent->GetChild(i)->gameObject()->name());
    return names;
}

TEST_F(RemovalTest, SiblingsRemovedInAnyOrderLeaveTheSameSurvivorsInTheirOrder) {
    // The batch's end tells leaving siblings from staying ones by address when they were removed
    // in the list's order and by their mark otherwise; every order must come out the same.
    struct Case {
        std::vector<int> removed;  // child indices, in the order Destroy is called
        std::vector<std::string> left;
    };
    const std::vector<Case> cases = {
        {{0, 2, 3, 5}, {"c1", "c4"}},       {{5, 3, 2, 0}, {"c1", "c4"}},
        {{3, 0, 5, 2}, {"c1", "c4"}},       {{0, 1, 2, 3, 4, 5}, {}},
        {{5, 4, 3, 2, 1, 0}, {}},           {{4}, {"c0", "c1", "c2", "c3", "c5"}},
        {{1, 0}, {"c2", "c3", "c4", "c5"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.removed));
        auto* parent = MakeObject("parent");
        std::vector<engine::GameObject*> children;
        std::vector<Ref<engine::GameObject>> refs;
        for (int i = 0; i < 6; ++i) {
            children.push_back(MakeObject("c" + std::to_string(i), parent->transform()));
            refs.emplace_back(children.back());
        }
        // The scene's roots go through the same pass: remove the parent's earlier siblings too.
        auto* before = MakeObject("before");
        for (int i : c.removed) engine::Destroy(children[static_cast<size_t>(i)]);
        engine::Destroy(before);
        Step();
        EXPECT_EQ(ChildNames(parent->transform()), c.left);
        for (int i : c.removed) EXPECT_FALSE(refs[static_cast<size_t>(i)]);
        // What is made and removed afterwards finds the list whole.
        MakeObject("late", parent->transform());
        Step();
        ASSERT_FALSE(ChildNames(parent->transform()).empty());
        EXPECT_EQ(ChildNames(parent->transform()).back(), "late");
        engine::Destroy(parent);
        Step();
    }
}

class Plain : public engine::Component {
public:
    std::vector<std::string>* journal = nullptr;
    void OnDisable() override { journal->push_back("plain:OnDisable"); }
    void OnDestroy() override { journal->push_back("plain:OnDestroy"); }
};

engine::Routine Forever(int* steps) {
    for (;;) {
        ++*steps;
        co_await engine::NextFrame();
    }
}

TEST_F(RemovalTest, EachKindOfObjectIsRemovedItsOwnWay) {
    std::vector<std::string> journal;
    auto* go = MakeObject("go");
    auto* plain = go->AddComponent<Plain>();
    plain->journal = &journal;
    auto* behaviour = go->AddComponent<Recorder>();
    behaviour->journal = &journal;
    int steps = 0;
    behaviour->StartRoutine(Forever(&steps));
    Step();

    // The transform is refused: the object and everything on it stay.
    engine::Log::Clear();
    engine::DestroyImmediate(go->transform());
    engine::Destroy(go->transform());
    Step();
    EXPECT_TRUE(go->IsAlive());
    EXPECT_TRUE(go->transform()->IsAlive());
    ASSERT_EQ(engine::Log::Lines().size(), 2u);
    EXPECT_EQ(engine::Log::Lines()[0].text,
              "Destroying the transform component is not permitted. Destroy the game object instead.");

    // A behaviour alone: its callbacks run and its routines end with it.
    journal.clear();
    const int before = steps;
    engine::DestroyImmediate(behaviour);
    Step(2);
    EXPECT_EQ(journal, (std::vector<std::string>{"r:OnDisable", "r:OnDestroy"}));
    EXPECT_EQ(steps, before);

    // The object: its plain component gets the same callbacks.
    journal.clear();
    Ref<Plain> plainRef(plain);
    engine::Destroy(go);
    Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"plain:OnDisable", "plain:OnDestroy"}));
    EXPECT_FALSE(plainRef);
}

}  // namespace
