/*
 * Dresses the preview hero in a skin and renders it through one camera into textures that the
 * stage owns. Setup gives the camera its first texture; ShowWornSkinIn reuses whatever target the
 * camera has and hands it to a raw image. SetSkin is the common path for the worn skin and the
 * starter-pack skin, and ShowStarterPackScene and HideStarterPackScene switch the same objects in
 * opposite directions around it. Scene references are tested before use, so an unassigned one
 * skips its own step and the rest still runs.
 */
#include "game/meta/abilities_preview_scene.h"

#include <algorithm>
#include <cmath>

#include "engine/math/quaternion.h"
#include "engine/ui/rect_transform.h"
#include "game/combat/ragdoll.h"
#include "game/combat/skin_attached_object.h"
#include "game/data/db.h"
#include "game/data/table_skins.h"
#include "game/save/inventory.h"

namespace Orvik::UI {

void AbilitiesPreviewScene::Reflect(engine::Fields& f) {
    f("previewCamera", previewCamera);
    f("abilityUIIdle", abilityUIIdle);
    f("characterAnimator", characterAnimator);
    f("skin", skin);
    f("ragdoll", ragdoll);
    f("startPackSceneRoot", startPackSceneRoot);
    f("characterPlatform", characterPlatform);
    f("defaultYRotation", defaultYRotation);
    f("starterPackYRotation", starterPackYRotation);
    f("textureSize", textureSize);
}

void AbilitiesPreviewScene::Setup() {
    attachedObjects.clear();
    // A size of 0 or less becomes 1, so the texture has at least one pixel each way.
    const float size = static_cast<float>(std::max(1, textureSize));
    MakeTexture(size, size);
}

void AbilitiesPreviewScene::MakeTexture(float width, float height) {
    engine::Camera* camera = previewCamera.get();
    if (!camera) return;
    // Rounds to whole pixels and then clamps: 300.4 gives 300, while 0.3 rounds to 0 and is raised
    // to 1.
    const int w = std::max(1, static_cast<int>(std::lround(width)));
    const int h = std::max(1, static_cast<int>(std::lround(height)));
    auto texture = std::make_unique<engine::RenderTexture>(w, h, 16);
    texture->SetAntiAliasing(1);
    camera->SetTargetTexture(texture.get());
    // Moving the unique_ptr leaves the texture at the same address, so the camera's raw pointer
    // stays valid. Earlier textures stay in the list too, which keeps them alive for a raw image
    // that still points at one.
    textures_.push_back(std::move(texture));
}

Ragdoll* AbilitiesPreviewScene::ShowWornSkinIn(engine::RawImage* preview) {
    engine::Camera* camera = previewCamera.get();
    // A target the camera already has is kept whatever the size of the preview; only a camera
    // without one gets a texture of the preview's size.
    if (camera && !camera->targetTexture() && preview) {
        const engine::Rect area = preview->rectTransform()->rect();
        MakeTexture(area.width, area.height);
    }
    SetSkin(Orvik::Data::DB::Instance()->skins()->GetItem(Inventory::Instance()->selectedSkin.Value()));
    if (camera) {
        camera->gameObject()->SetActive(true);
        camera->SetEnabled(true);
        if (preview) preview->SetTexture(camera->targetTexture());
    }
    engine::Transform* hero = abilityUIIdle.get();
    // The search includes inactive objects, so the ragdoll is found even while its part of the
    // model is switched off.
    return hero ? hero->gameObject()->GetComponentInChildren<Ragdoll>(true) : nullptr;
}

void AbilitiesPreviewScene::SetSkin(const Orvik::Data::SkinData& data) {
    shownSkin = data.itemId;
    if (engine::SkinnedMeshRenderer* body = skin.get()) {
        body->SetSharedMesh(data.SharedMesh());
        body->SetSharedMaterials(data.SharedPreviewMaterials());
    }
    if (::Ragdoll* bones = ragdoll.get()) {
        const auto& templates =
            data.anyPreviewAttachedObject() ? data.previewAttachedObjects : data.attachedObjects;
        // The last skin's attachments go in and the new list comes back, so attachedObjects has to
        // hold exactly what hangs on the ragdoll now.
        attachedObjects = SkinAttachedObject::PlaceAttachedObject(attachedObjects, templates, *bones, kLayer);
    }
}

void AbilitiesPreviewScene::SetYaw(float yaw) {
    if (engine::Transform* root = abilityUIIdle.get()) root->SetRotation(engine::Euler(0, yaw, 0));
}

void AbilitiesPreviewScene::ShowStarterPackScene() {
    if (engine::GameObject* dressing = startPackSceneRoot.get()) dressing->SetActive(true);
    SetSkin(Orvik::Data::DB::Instance()->skins()->GetItem(kStarterPackSkin));
    SetYaw(starterPackYRotation);
    if (engine::Animator* animator = characterAnimator.get()) animator->Play(kStarterPackIdle);
    if (engine::GameObject* platform = characterPlatform.get()) platform->SetActive(false);
    if (engine::Camera* camera = previewCamera.get()) {
        camera->gameObject()->SetActive(true);
        camera->SetEnabled(true);
    }
}

void AbilitiesPreviewScene::HideStarterPackScene() {
    if (engine::GameObject* dressing = startPackSceneRoot.get()) dressing->SetActive(false);
    SetYaw(defaultYRotation);
    SetSkin(Orvik::Data::DB::Instance()->skins()->GetItem(Inventory::Instance()->selectedSkin.Value()));
    if (engine::Animator* animator = characterAnimator.get()) animator->Play("Idle");
    if (engine::GameObject* platform = characterPlatform.get()) platform->SetActive(true);
    if (engine::Camera* camera = previewCamera.get()) camera->SetEnabled(false);
}

}  // namespace Orvik::UI

template class Singleton<Orvik::UI::AbilitiesPreviewScene>;
