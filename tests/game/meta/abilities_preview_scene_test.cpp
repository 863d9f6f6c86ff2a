/*
 * Checks the stage that renders the hero for the ability screen and the starter pack: the layer
 * and texture its camera works with, the skin, rotation and idle it shows, and when that camera
 * runs. The tests drive the stage directly with ShowStarterPackScene and HideStarterPackScene, or
 * indirectly by showing and hiding the ability screen. Both routes switch the same preview camera,
 * so its enabled flag is what tells whether the stage is in use.
 */
#include "game/meta/abilities_preview_scene.h"

#include <gtest/gtest.h>

#include "engine/core/tags.h"
#include "engine/math/quaternion.h"
#include "engine/render/material.h"
#include "engine/render/render_texture.h"
#include "game/combat/ragdoll.h"
#include "game/data/table_skins.h"
#include "tests/game/meta/selection/selection_fixture.h"

namespace selection_test {
namespace {

using Skin = Orvik::Data::SkinData::ItemID;

class AbilitiesPreviewSceneTest : public SelectionFixture {
protected:
    float Yaw() const { return engine::EulerAngles(stage->abilityUIIdle->rotation()).y; }
    // Adds one turn to a negative angle so that it compares with the yaw read back from the
    // rotation: -30 becomes 330, while 150 stays 150.
    static float Degrees(float yaw) { return yaw < 0 ? yaw + 360 : yaw; }
};

TEST_F(AbilitiesPreviewSceneTest, TheStageIsOneLayerOnlyItsCameraDraws) {
    const int layer = engine::LayerMask::NameToLayer(AbilitiesPreviewScene::kLayer);
    ASSERT_EQ(layer, 10);
    // Equality with 1 << 10, which is 1024, also rules out any further layer in the mask; testing
    // the single bit would not.
    EXPECT_EQ(stage->previewCamera->cullingMask(), 1 << layer);
    EXPECT_EQ(stage->skin->gameObject()->layer(), layer);
    EXPECT_EQ(stage->ragdoll.get(),
              stage->abilityUIIdle->gameObject()->GetComponentInChildren<Ragdoll>(true));
    EXPECT_NE(stage->previewCamera->targetTexture(), nullptr);
    EXPECT_TRUE(stage->characterPlatform->activeSelf());
    EXPECT_FALSE(stage->startPackSceneRoot->activeSelf());
}

TEST_F(AbilitiesPreviewSceneTest, TheStarterPackLookAndBackEvenWithoutAShowBefore) {
    Save().selectedSkin.SetValue(Skin::PUNK);
    stage->HideStarterPackScene();  // never shown: still the whole ordinary look
    EXPECT_EQ(stage->shownSkin, Skin::PUNK);
    EXPECT_NEAR(Yaw(), Degrees(stage->defaultYRotation), 0.01);
    EXPECT_TRUE(stage->characterPlatform->activeSelf());
    EXPECT_FALSE(stage->previewCamera->enabled());
    Step();
    EXPECT_TRUE(stage->characterAnimator->GetCurrentAnimatorStateInfo(0).IsName("Idle"));

    stage->ShowStarterPackScene();
    EXPECT_EQ(stage->shownSkin, AbilitiesPreviewScene::kStarterPackSkin);
    EXPECT_TRUE(stage->startPackSceneRoot->activeSelf());
    EXPECT_FALSE(stage->characterPlatform->activeSelf());
    EXPECT_NEAR(Yaw(), Degrees(stage->starterPackYRotation), 0.01);
    EXPECT_TRUE(stage->previewCamera->enabled());
    const auto& shadow = Data().skins()->GetItem(Skin::VIP_SHADOW);
    EXPECT_EQ(stage->skin->sharedMaterials(), shadow.SharedPreviewMaterials());
    Step();
    EXPECT_TRUE(stage->characterAnimator->GetCurrentAnimatorStateInfo(0).IsName(
        AbilitiesPreviewScene::kStarterPackIdle));

    stage->HideStarterPackScene();
    EXPECT_EQ(stage->shownSkin, Skin::PUNK);
    EXPECT_FALSE(stage->startPackSceneRoot->activeSelf());
    EXPECT_TRUE(stage->previewCamera->gameObject()->activeSelf());  // only its component goes off
    EXPECT_FALSE(stage->previewCamera->enabled());
}

TEST_F(AbilitiesPreviewSceneTest, TheAbilityScreenMakesTheTextureOfItsPreviewSize) {
    // Taken before the screen exists, so that a replaced texture can be told from the one the
    // stage started with.
    engine::RenderTexture* before = stage->previewCamera->targetTexture();
    ScreenAbilities* screen = Abilities();
    engine::RenderTexture* texture = stage->previewCamera->targetTexture();
    ASSERT_NE(texture, nullptr);
    EXPECT_NE(texture, before);
    EXPECT_EQ(texture->width(), 760);
    EXPECT_EQ(texture->height(), 760);
    EXPECT_EQ(screen->preview->texture().get(), static_cast<engine::Object*>(texture));
    EXPECT_FALSE(stage->previewCamera->enabled());
    screen->Show();
    EXPECT_TRUE(stage->previewCamera->enabled());
    screen->Hide();
    // Show has to enable the camera at once, but Hide is given half a second before the camera
    // must be off.
    StepSeconds(0.5);
    EXPECT_FALSE(stage->previewCamera->enabled());
}

}  // namespace
}  // namespace selection_test
