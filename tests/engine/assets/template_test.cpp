/*
 * Writes a small template, a Rig with a Body and a Head below it, and checks what Instantiate
 * makes of it and of live objects. The template is loaded through Assets and stays asleep outside
 * the scenes, while a copy is woken and joins the active scene. References into the copied tree
 * are pointed at their counterparts in the copy; those to outside objects and to assets are kept.
 * Further tests cover placement, Resources lookups, templates that outlive an Application, and a
 * copy that fails.
 */
#include <gtest/gtest.h>

#include "engine/assets/instantiate.h"
#include "engine/assets/object_template.h"
#include "engine/assets/resources.h"
#include "engine/core/scene_manager.h"
#include "tests/engine/assets/asset_fixture.h"

namespace assets_test {
namespace {

using engine::Assets;
using engine::GameObject;
using engine::Instantiate;
using engine::Quaternion;
using engine::Vector3;

// A root with a Mover, a child Body with a Mover pointing at the root's and at Body/Head.
const char* kRig = R"({"type":"GameObject","name":"Rig","components":[{"type":"Mover","speed":3}],
  "children":[{"name":"Body","components":[
      {"type":"Transform","localPosition":[0,1,0]},
      {"type":"Mover","enabled":false,"speed":2,"buddy":"#:Mover","target":"#Body/Head","table":"@tables/t",
       "crew":["#:Mover","#Body:Mover"]}],
    "children":[{"name":"Head","active":false}]}]})";

// The constructor writes both files before a test body runs, since the Rig refers to "@tables/t".
// Template() hands out the loaded original, not a copy.
class TemplateTest : public AssetFixture {
protected:
    TemplateTest() {
        Write("tables/t.json", R"({"type":"Table"})");
        Write("templates/rig.json", kRig);
    }
    GameObject* Template() { return Assets::Load<GameObject>("templates/rig"); }
};

TEST_F(TemplateTest, ACopyPointsIntoItselfAndSharesAssetsAndEverythingExistsBeforeTheFirstAwake) {
    GameObject* copy = Instantiate(Template());
    auto* root = copy->GetComponent<Mover>();
    auto* body = copy->transform()->Find("Body")->gameObject()->GetComponent<Mover>();
    EXPECT_EQ(copy->name(), "Rig(Clone)");
    EXPECT_EQ(body->buddy.get(), root);
    EXPECT_EQ(body->target.get(), copy->transform()->Find("Body/Head"));
    // Entry 1 was written as "#Body:Mover", the very Mover that holds the list, so in the copy it
    // must be the copied Mover itself.
    EXPECT_EQ(body->crew[1].get(), body);
    EXPECT_EQ(body->table.get(), Assets::Load<Table>("tables/t"));
    EXPECT_FALSE(body->enabled());
    EXPECT_FALSE(copy->transform()->Find("Body/Head")->gameObject()->activeSelf());
    // Awake saw the copied fields and the references to objects not yet woken.
    EXPECT_EQ(body->speedAtAwake, 2);
    EXPECT_TRUE(body->buddyAtAwake);
    EXPECT_TRUE(copy->woken());
    EXPECT_EQ(copy->scene(), engine::SceneManager::GetActiveScene());
}

TEST_F(TemplateTest, TheTemplateStaysDormantAndOutsideEveryScene) {
    // Counted before the template is loaded, so a load that added a root object to the scene would
    // show.
    const size_t roots = engine::SceneManager::GetActiveScene().rootCount();
    GameObject* tmpl = Template();
    EXPECT_EQ(engine::SceneManager::GetActiveScene().rootCount(), roots);
    EXPECT_FALSE(tmpl->woken());
    EXPECT_EQ(tmpl->GetComponent<Mover>()->speedAtAwake, -1);
    EXPECT_TRUE(Assets::IsTemplateObject(*tmpl->transform()->Find("Body")->gameObject()));
    Step(3);
    EXPECT_FALSE(tmpl->woken());
}

TEST_F(TemplateTest, CloningALiveObjectCopiesReflectedFieldsAndRemapsOnlyReferencesInsideIt) {
    GameObject* outside = MakeObject("outside");
    auto* stranger = outside->AddComponent<Mover>();
    GameObject* live = Instantiate(Template());
    auto* body = live->transform()->Find("Body")->gameObject()->GetComponent<Mover>();
    body->speed = 7;
    body->notReflected = 99;
    // The list now holds the root's Mover, Body's own Mover and the outside one, so a copy of Body
    // has to remap entry 1 and keep entry 2.
    body->crew.push_back(stranger);
    live->GetComponent<Mover>()->buddy = stranger;

    // Copy only the Body subtree: its reference to the root's Mover points outside the copy.
    auto* copy = Instantiate(body);
    ASSERT_NE(copy, body);
    EXPECT_EQ(copy->gameObject()->name(), "Body(Clone)");
    EXPECT_EQ(copy->speed, 7);
    EXPECT_EQ(copy->notReflected, 5) << "fields outside Reflect keep their initialisers";
    EXPECT_EQ(copy->buddy.get(), live->GetComponent<Mover>());
    EXPECT_EQ(copy->crew[1].get(), copy);
    EXPECT_EQ(copy->crew[2].get(), stranger);
    // The template wrote this target as "#Body/Head". Body is the top of this copy, so the same
    // place is now found as "Head".
    EXPECT_EQ(copy->target.get(), copy->transform()->Find("Head"));
    // A copy of the whole live object: the root's reference to an outside object stays.
    GameObject* whole = Instantiate(live);
    EXPECT_EQ(whole->GetComponent<Mover>()->buddy.get(), stranger);
    EXPECT_EQ(whole->transform()->Find("Body")->gameObject()->GetComponent<Mover>()->buddy.get(),
              whole->GetComponent<Mover>());
}

TEST_F(TemplateTest, PlacementFollowsTheChosenOverload) {
    GameObject* parent = MakeObject("parent");
    // Moves the parent off the origin so that local and world placement differ: a Body kept at
    // local (0, 1, 0) stands at (10, 1, 0) in the world.
    parent->transform()->SetPosition(Vector3(10, 0, 0));
    GameObject* body = Template()->transform()->Find("Body")->gameObject();

    GameObject* local = Instantiate(body, parent->transform());
    EXPECT_EQ(local->transform()->parent(), parent->transform());
    EXPECT_EQ(local->transform()->localPosition(), Vector3(0, 1, 0));

    const Quaternion turn = engine::Euler(Vector3(0, 90, 0));
    // This pose is in world space: the object ends up at (1, 2, 3) although its parent stands at x
    // = 10, so its local x has to be -9.
    GameObject* posed = Instantiate(body, parent->transform(), Vector3(1, 2, 3), turn);
    EXPECT_EQ(posed->transform()->parent(), parent->transform());
    EXPECT_NEAR(glm::distance(posed->transform()->position(), Vector3(1, 2, 3)), 0, 1e-5f);
    // For unit quaternions a dot product near 1 means the same rotation.
    EXPECT_NEAR(glm::dot(posed->transform()->rotation(), turn), 1, 1e-5f);

    GameObject* atRoot = Instantiate(body);  // at the original's world placement
    EXPECT_EQ(atRoot->transform()->parent(), nullptr);
    EXPECT_EQ(atRoot->transform()->position(), Vector3(0, 1, 0));
}

// A parent inside the object copied (a template field naming its own template) gets one copy of
// the tree as it was, not a copy that keeps copying itself.
TEST_F(TemplateTest, ACopyUnderAPlaceInsideTheOriginalCopiesTheTreeOnce) {
    GameObject* live = Instantiate(Template());
    for (const char* under : {"", "Body", "Body/Head"}) {
        SCOPED_TRACE(under);
        engine::Transform* parent = *under ? live->transform()->Find(under) : live->transform();
        const size_t before = parent->childCount();
        GameObject* copy = Instantiate(live, parent);
        EXPECT_EQ(copy->transform()->parent(), parent);
        EXPECT_EQ(parent->childCount(), before + 1);
        // The Rig has one child, Body. A second one would mean that the new copy, already hanging
        // under the original, had been copied along.
        EXPECT_EQ(copy->transform()->childCount(), 1u);
        ASSERT_NE(copy->transform()->Find("Body/Head"), nullptr);
        EXPECT_EQ(copy->transform()->Find("Body")->childCount(), 1u);
        EXPECT_EQ(copy->transform()->Find("Body/Head")->childCount(), 0u);
        // Removed at once so that the next round starts from the original tree; a leftover would
        // be copied along as part of live.
        engine::DestroyImmediate(copy);
    }
}

TEST_F(TemplateTest, ResourcesLoadGivesTheTemplatesComponentOrNothing) {
    Write("resources/Services/[Rig].json", kRig);
    auto* mover = engine::Resources::Load<Mover>("Services/[Rig]");
    ASSERT_NE(mover, nullptr);
    EXPECT_EQ(mover->speed, 3);
    EXPECT_EQ(mover->gameObject()->name(), "Rig");
    EXPECT_EQ(engine::Resources::Load<Mover>("Services/[Rig]"), mover);
    // The file exists but its root has no Holder. This, a missing file and a request for a data
    // asset type each give null and no exception.
    EXPECT_EQ(engine::Resources::Load<Holder>("Services/[Rig]"), nullptr);
    EXPECT_EQ(engine::Resources::Load<Mover>("Services/[None]"), nullptr);
    EXPECT_EQ(engine::Resources::Load<Table>("Services/[Rig]"), nullptr);
    Write("resources/CurrentEnvironmentProfile.txt", "GENERAL_PRODUCTION");
    EXPECT_EQ(engine::Resources::LoadText("CurrentEnvironmentProfile"), "GENERAL_PRODUCTION");
    EXPECT_EQ(engine::Resources::LoadText("Missing"), std::nullopt);
}

TEST_F(TemplateTest, TemplatesAndReferencesToThemOutliveTheApplication) {
    engine::Ref<Mover> fromTemplate(Template()->GetComponent<Mover>());
    // The old Application is destroyed before the new one is built. Assigning alone would
    // construct the new one first, with both alive for a moment.
    app.reset();
    app = std::make_unique<engine::Application>();
    ASSERT_TRUE(fromTemplate);
    EXPECT_EQ(Template()->GetComponent<Mover>(), fromTemplate.get());
    Mover* copy = Instantiate(fromTemplate);
    EXPECT_EQ(copy->speed, 3);
    EXPECT_TRUE(copy->gameObject()->woken());
    Assets::Reset();
    EXPECT_FALSE(fromTemplate) << "a reset drops templates";
}

TEST_F(TemplateTest, AnUnregisteredComponentCannotBeCopied) {
    GameObject* live = MakeObject("live");
    live->AddComponent<Recorder>();
    // Counted after live was made, so live is already in the number and an extra root can come
    // only from the failed copy.
    const size_t roots = engine::SceneManager::GetActiveScene().rootCount();
    EXPECT_THROW(Instantiate(live), engine::Exception);
    Step();
    EXPECT_EQ(engine::SceneManager::GetActiveScene().rootCount(), roots) << "no half-made copy stays";
}

}  // namespace
}  // namespace assets_test
