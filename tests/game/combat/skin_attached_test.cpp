/*
 * Checks how extra skin objects are copied from templates onto the bones of a ragdoll, how a hero
 * model wears and animates them, and how a figure cycles through its faces. The first fixture
 * builds a body with two known bones, and its tests pass templates to PlaceAttachedObject, then
 * inspect the transforms that come back. Feeding that result into the next call replaces the old
 * set. Tests that depend on per-frame work call Step before reading the outcome. The last test
 * loads written files instead and compares the error texts.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/core/log.h"
#include "engine/core/tags.h"
#include "engine/core/transform.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "game/combat/character_hero_base.h"
#include "game/combat/ragdoll.h"
#include "game/combat/skin_attached_object.h"
#include "game/combat/skin_attached_vip_figure.h"
#include "game/save/inventory.h"
#include "tests/game/core/game_fixture.h"

namespace {

using engine::GameObject;
using engine::Transform;
using engine::Vector3;
using Refs = std::vector<engine::Ref<GameObject>>;

void ExpectNear(const Vector3& got, const Vector3& want) {
    EXPECT_NEAR(got.x, want.x, 1e-3f);
    EXPECT_NEAR(got.y, want.y, 1e-3f);
    EXPECT_NEAR(got.z, want.z, 1e-3f);
}

// A body whose ragdoll knows the bones Head and RightHand (not LeftHand).
class SkinAttachedObjectTest : public GameFixture {
protected:
    SkinAttachedObjectTest() {
        GameObject* go = MakeObject("Body");
        head = MakeObject("Head", go->transform())->transform();
        // The raised head makes a wrong frame of reference visible. The hat's offset of 0.3 must
        // be its local height under the head; with the body at the origin, a world height of 0.3
        // would read as 0.3 - 1.7 = -1.4 there.
        head->SetLocalPosition({0, 1.7f, 0});
        hand = MakeObject("RightHand", go->transform())->transform();
        ragdoll = go->AddComponent<Ragdoll>();
        // The element type of this list is deduced from the first entry, which is why that one
        // spells out std::pair and the second can be bare braces.
        for (auto [type, t] : {std::pair{BoneType::Head, head}, {BoneType::RightHand, hand}}) {
            Ragdoll::Bone bone;
            bone._key = type;
            bone._transform = t;
            ragdoll->_bones.push_back(bone);
        }
    }

    // An extra-object template: a SkinAttachedObject on its root, a child and a child that is
    // switched off.
    GameObject* MakeTemplate(const std::string& name, BoneType bone, Vector3 offset, Vector3 angles) {
        GameObject* t = MakeObject(name);
        auto* info = t->AddComponent<SkinAttachedObject>();
        info->bone = bone;
        info->offset = offset;
        info->angleOffset = angles;
        // The tests find these children again by name on the placed copies, so renaming one here
        // makes Find fail there.
        MakeObject("Shape", t->transform());
        MakeObject("Spare", t->transform())->SetActive(false);
        return t;
    }

    Transform* head = nullptr;
    Transform* hand = nullptr;
    Ragdoll* ragdoll = nullptr;
};

// Uses two bones and two different offsets, so results in the wrong order or on a shared parent
// would show. The placed list keeps the order of the templates: index 0 is the hat, index 1 the
// glove.
TEST_F(SkinAttachedObjectTest, PlacingTwoObjectsPutsThemOnTheirBonesAndASkinWithNoneLeavesNothing) {
    GameObject* hat = MakeTemplate("Hat", BoneType::Head, {0, 0.3f, 0}, {0, 0, 20});
    GameObject* glove = MakeTemplate("Glove", BoneType::RightHand, {0.1f, 0, 0}, {0, 0, 0});
    const int character = engine::LayerMask::NameToLayer("Character");
    auto placed = SkinAttachedObject::PlaceAttachedObject({}, Refs{hat, glove}, *ragdoll, "Character");
    // Has to be an ASSERT, because the lines below index the list and would read past its end if
    // it were shorter.
    ASSERT_EQ(placed.size(), 2u);
    EXPECT_EQ(placed[0]->parent(), head);
    EXPECT_EQ(placed[1]->parent(), hand);
    ExpectNear(placed[0]->localPosition(), {0, 0.3f, 0});
    EXPECT_NEAR(placed[0]->localEulerAngles().z, 20, 1e-3f);
    EXPECT_EQ(placed[0]->gameObject()->layer(), character);
    EXPECT_EQ(placed[0]->Find("Shape")->gameObject()->layer(), character);
    EXPECT_NE(placed[0]->Find("Spare")->gameObject()->layer(), character);  // inactive: not moved

    // Handing in the earlier result gives up those objects: with no new templates the returned
    // list is empty and the old copies go away.
    auto none = SkinAttachedObject::PlaceAttachedObject(placed, {}, *ragdoll, "Character");
    EXPECT_TRUE(none.empty());
    // The child counts are read after a frame has run, which leaves room for objects that are
    // destroyed at the end of a frame.
    Step();
    EXPECT_EQ(head->childCount(), 0u);
    EXPECT_EQ(hand->childCount(), 0u);
}

// A missing bone does not drop the object: it is still returned, parented to the ragdoll's own
// transform. The log line names the object, the bone and the body, enough to find the template at
// fault.
TEST_F(SkinAttachedObjectTest, ABoneTheBodyLacksIsLoggedAndTheObjectSitsOnTheRagdollItself) {
    GameObject* ring = MakeTemplate("Ring", BoneType::LeftHand, {0, 0, 0}, {0, 0, 0});
    auto placed = SkinAttachedObject::PlaceAttachedObject({}, Refs{ring}, *ragdoll, "Character");
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_EQ(placed[0]->parent(), ragdoll->transform());
    EXPECT_GE(LineOf("SkinAttachedObject: Ring wants the bone LeftHand, which Body lacks"), 0);
}

TEST_F(SkinAttachedObjectTest, ListedSystemsSimulateInTheSpaceRootsFrameEvenWithoutTheOverrideFlag) {
    GameObject* cape = MakeTemplate("Cape", BoneType::Head, {0, 0, 0}, {0, 0, 0});
    auto* info = cape->GetComponent<SkinAttachedObject>();
    info->overrideSimulationSpace = false;
    // The space root differs from the bone the cape hangs on, so a simulation space taken from the
    // parent by mistake would give the head instead of the hand.
    info->spaceRoot = BoneType::RightHand;
    auto* listed = cape->transform()->Find("Shape")->gameObject()->AddComponent<engine::ParticleSystem>();
    cape->transform()->Find("Spare")->gameObject()->AddComponent<engine::ParticleSystem>();
    // The list points at the template's own system. On the copy it has to point at the copy's
    // system, otherwise the template would be changed and the placed cape would stay in local
    // space; the checks below cover both sides.
    info->systemsToOverride = {listed};
    auto placed = SkinAttachedObject::PlaceAttachedObject({}, Refs{cape}, *ragdoll, "Character");
    auto* copy = placed[0]->Find("Shape")->gameObject()->GetComponent<engine::ParticleSystem>();
    EXPECT_EQ(copy->main().simulationSpace, engine::ParticleSystemSimulationSpace::Custom);
    EXPECT_EQ(copy->main().customSimulationSpace.get(), hand);
    auto* unlisted = placed[0]->Find("Spare")->gameObject()->GetComponent<engine::ParticleSystem>();
    EXPECT_EQ(unlisted->main().simulationSpace, engine::ParticleSystemSimulationSpace::Local);
    EXPECT_EQ(listed->main().simulationSpace, engine::ParticleSystemSimulationSpace::Local);  // the template
}

// Relies on the real skin data: the cowboy skin must bring exactly one extra object, and it must
// sit on the head. Editing that skin's entry can break this test without any code change.
TEST_F(SkinAttachedObjectTest, TheHeroBaseModelWearsTheSavedSkinEachTimeItIsShown) {
    GameObject* model = MakeObject("HeroBaseModel");
    // The model stays switched off until the ragdoll, the renderer and the saved skin are set,
    // because switching it on is what applies the skin.
    model->SetActive(false);
    auto* hero = model->AddComponent<CharacterHeroBase>();
    hero->ragdoll = ragdoll;
    hero->_skin = MakeObject("Mesh", model->transform())->AddComponent<engine::SkinnedMeshRenderer>();
    Inventory::Instance()->selectedSkin.SetValue(Orvik::Data::SkinData::ItemID::COWBOY);
    model->SetActive(true);
    EXPECT_EQ(hero->_skin->sharedMaterial(), engine::Assets::Load<engine::Material>("materials/Hero/cowboy"));
    ASSERT_EQ(hero->attachedObjects.size(), 1u);
    EXPECT_EQ(hero->attachedObjects[0]->parent(), head);
    EXPECT_EQ(hero->attachedObjects[0]->gameObject()->layer(), engine::LayerMask::NameToLayer("Character"));

    Inventory::Instance()->selectedSkin.SetValue(Orvik::Data::SkinData::ItemID::STANDARD);
    // Hiding and showing the model again makes it pick up the newly saved skin. The standard skin
    // has no extra objects, so the hat from the first showing must be gone as well.
    model->SetActive(false);
    model->SetActive(true);
    EXPECT_EQ(hero->_skin->sharedMaterial(),
              engine::Assets::Load<engine::Material>("materials/Hero/standard"));
    EXPECT_TRUE(hero->attachedObjects.empty());
    Step();
    EXPECT_EQ(head->childCount(), 0u);
}

TEST_F(SkinAttachedObjectTest, TheHeroBaseModelsExtraEffectsStartWhenItDissolvesInAndStopWhenItDissolvesOut) {
    GameObject* model = MakeObject("HeroBaseModel");
    auto* hero = model->AddComponent<CharacterHeroBase>();
    hero->ragdoll = ragdoll;
    GameObject* sparkles = MakeTemplate("Sparkles", BoneType::Head, {0, 0, 0}, {0, 0, 0});
    auto* system = sparkles->AddComponent<engine::ParticleSystem>();
    // Without this the system could already be playing once placed, and the check after the
    // dissolve would prove nothing.
    system->main().playOnAwake = false;
    // Fills the hero's list directly instead of going through a saved skin, so the test does not
    // depend on which skins have effects.
    hero->attachedObjects =
        SkinAttachedObject::PlaceAttachedObject({}, Refs{sparkles}, *ragdoll, "Character");
    auto* placed = hero->attachedObjects[0]->gameObject()->GetComponent<engine::ParticleSystem>();
    ASSERT_FALSE(placed->isPlaying());
    // A first argument of 0 dissolves the model in and 1 dissolves it out, as the two checks on
    // the particle system show.
    ragdoll->DissolveHeroBaseCharacter(0, 1, *hero);
    Step();
    EXPECT_TRUE(placed->isPlaying());  // at once, not at the end of the dissolve
    ragdoll->DissolveHeroBaseCharacter(1, 1, *hero);
    Step();
    EXPECT_TRUE(placed->isStopped());
}

// Adds nothing to GameFixture; it exists so that these tests get a suite name of their own.
class SkinAttachedVipFigureTest : public GameFixture {};

// Each face's time is found under the same index in timeToShow. The first frame already shows face
// 1, so face 0 waits until the end of the loop.
TEST_F(SkinAttachedVipFigureTest, FacesFollowInALoopEachForItsOwnTimeStartingWithTheSecond) {
    app->SetFrameTime(0.25);
    GameObject* figure = MakeObject("Figure");
    auto* vip = figure->AddComponent<SkinAttachedVipFigure>();
    for (int i = 0; i < 3; ++i)
        vip->faces.emplace_back(MakeObject("Face" + std::to_string(i), figure->transform())
                                    ->AddComponent<engine::MeshRenderer>());
    vip->timeToShow = {1, 2, 3};
    std::string shown;
    // One loop takes 1 + 2 + 3 = 6 seconds, or 24 frames of 0.25 s. The two extra frames show it
    // starting over at face 1.
    for (int frame = 0; frame < 26; ++frame) {
        Step();
        int active = -1, count = 0;
        for (int i = 0; i < 3; ++i)
            if (vip->faces[i]->gameObject()->activeSelf()) active = i, ++count;
        // Checked on every frame, so a switch that leaves two faces on, or none, fails even if the
        // sequence of digits looks right.
        ASSERT_EQ(count, 1);
        shown += std::to_string(active);
    }
    // Face 1 for 2 s, face 2 for 3 s, face 0 for 1 s, at four frames a second.
    EXPECT_EQ(shown, std::string(8, '1') + std::string(12, '2') + std::string(4, '0') + "11");
}

TEST_F(SkinAttachedVipFigureTest,
       AnExtraObjectWithoutItsComponentOrAFigureShortOfTimesIsRefusedNamingTheFile) {
    // These files must be written before the loop below loads them. The hat is a plain object
    // without components, which is what the skin table has to refuse.
    Write("templates/test/plain_hat.json", R"({"type": "GameObject", "name": "PlainHat"})");
    // The first item is valid, so the index items[1] in the expected message shows that the error
    // names the offending entry and not simply the first.
    Write("tables/test_skins.json", R"({"type": "TableSkins", "items": [
        {"itemId": "COWBOY", "attachedObjects": ["@templates/skins/cowboy_hat"]},
        {"itemId": "PIRATE", "attachedObjects": ["@templates/test/plain_hat"]}]})");
    Write("templates/test/figure.json", R"({"type": "GameObject", "name": "Figure",
        "components": [{"type": "SkinAttachedVipFigure", "faces": ["#A:MeshRenderer", "#B:MeshRenderer"],
                        "timeToShow": [1]}],
        "children": [{"name": "A", "components": [{"type": "MeshRenderer"}]},
                     {"name": "B", "components": [{"type": "MeshRenderer"}]}]})");
    struct Case {
        const char* path;
        const char* message;
    } cases[] = {
        {"tables/test_skins",
         "assets/tables/test_skins.json: items[1]: the extra object templates/test/plain_hat of skin PIRATE "
         "carries no SkinAttachedObject"},
        {"templates/test/figure",
         "assets/templates/test/figure.json: components[0]: 2 faces but only 1 times to "
         "show them"},
    };
    for (const Case& c : cases) {
        try {
            engine::Assets::LoadObject(c.path);
            // Reached only when loading did not throw, which counts as a failure here.
            ADD_FAILURE() << c.path << " loaded";
        } catch (const engine::Exception& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

}  // namespace
