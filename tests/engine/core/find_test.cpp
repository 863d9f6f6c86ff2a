#include "engine/core/find.h"

#include <gtest/gtest.h>

#include "engine/core/scene_manager.h"
#include "tests/support/app_fixture.h"

namespace {

class Probe : public engine::Behaviour {};
class SpecialProbe : public Probe {};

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

}  // namespace
