#pragma once

#include <memory>

#include "engine/assets/fields.h"
#include "engine/core/ref.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_texture.h"
#include "game/core/utility/singleton.h"
#include "game/data/skin_data.h"

namespace Orvik::UI {

// The 3D stage where the menus show the hero in a skin, far from the street so the game camera
// never sees it. Its camera draws into a texture of its own that a raw image shows. For now the
// hero is a stand-in body coloured by the skin's rarity.
class AbilitiesPreviewScene : public Singleton<AbilitiesPreviewScene> {
public:
    void Reflect(engine::Fields& f) {
        f("previewCamera", previewCamera);
        f("previewHero", previewHero);
        f("textureSize", textureSize);
    }

    // Gives the camera its target texture.
    void Setup() override;

    // Dresses the stand-in hero in the skin.
    void SetSkin(const Orvik::Data::SkinData& skin);
    // The colour the stand-in wears for a rarity.
    static engine::Color RarityColor(Orvik::Data::SkinRarityData::Rarity rarity);

    engine::Ref<engine::Camera> previewCamera;
    engine::Ref<engine::MeshRenderer> previewHero;
    int textureSize = 512;  // pixels, square

    Orvik::Data::SkinData::ItemID shownSkin = Orvik::Data::SkinData::ItemID::STANDARD;

private:
    std::unique_ptr<engine::RenderTexture> texture_;
};

}  // namespace Orvik::UI
