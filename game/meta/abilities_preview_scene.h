#pragma once

#include <memory>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/assets/fields.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/render_texture.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/ui/raw_image.h"
#include "game/core/utility/singleton.h"
#include "game/data/skin_data.h"

class Ragdoll;

namespace Orvik::UI {

// The 3D stage where the menus show the hero: a copy of the hero's body on a platform, far below
// the street, on the layer "TalentsHeroPreview" that only the stage's camera draws. The camera
// renders into a texture that the screens show in a raw image; the screens switch its component
// on and off, and the last one to change the texture or the switch wins. A second dressing (gold
// crates, a banner) stands in for the platform while the starter-pack bundle shows.
class AbilitiesPreviewScene : public Singleton<AbilitiesPreviewScene> {
public:
    void Reflect(engine::Fields& f);

    // Empties the attachments and gives the camera a texture of its own, so a screen that shows
    // the stage before any made one still has a picture.
    void Setup() override;

    // The skin's mesh and preview materials on the body, and its preview attachments (its ordinary
    // ones when it has none) in place of the last skin's.
    void SetSkin(const Orvik::Data::SkinData& data);
    // The starter-pack look: dressing on, skin 703, its yaw and idle, no platform, camera on.
    void ShowStarterPackScene();
    // The ordinary look again, whatever the stage showed: the selected skin, "Idle", the default
    // yaw and the platform; the camera component off (its object stays active).
    void HideStarterPackScene();

    static constexpr const char* kLayer = "TalentsHeroPreview";
    static constexpr const char* kStarterPackIdle = "StarterPackIdle";
    static constexpr Orvik::Data::SkinData::ItemID kStarterPackSkin =
        Orvik::Data::SkinData::ItemID::VIP_SHADOW;

    engine::Ref<engine::Camera> previewCamera;
    engine::Ref<engine::Transform> abilityUIIdle;
    engine::Ref<engine::Animator> characterAnimator;
    engine::Ref<engine::SkinnedMeshRenderer> skin;
    engine::Ref<Ragdoll> ragdoll;
    engine::Ref<engine::GameObject> startPackSceneRoot;
    engine::Ref<engine::GameObject> characterPlatform;
    float defaultYRotation = -195.5f;      // degrees
    float starterPackYRotation = -155.5f;  // degrees
    int textureSize = 512;                 // pixels, square: the texture until a screen makes its own
    std::vector<engine::Ref<engine::Transform>> attachedObjects;

    // The skin last put on, for the screens and the tests.
    Orvik::Data::SkinData::ItemID shownSkin = Orvik::Data::SkinData::ItemID::STANDARD;

    // Makes a texture of that size (rounded), depth 16, anti-aliasing 1, and makes it the camera's
    // target; the stage owns it. Nothing without a camera.
    void MakeTexture(float width, float height);
    // The skins screens' set-up: a texture the size of `preview` unless the camera has one, the worn
    // skin on, the camera on and shown in `preview`. Returns the idle hero's ragdoll, or null.
    Ragdoll* ShowWornSkinIn(engine::RawImage* preview);

private:
    void SetYaw(float yaw);

    std::vector<std::unique_ptr<engine::RenderTexture>> textures_;
};

}  // namespace Orvik::UI

// Compiled once, in abilities_preview_scene.cpp, not again in every unit that asks for the service.
extern template class Singleton<Orvik::UI::AbilitiesPreviewScene>;
