#include "game/meta/abilities_preview_scene.h"

#include <algorithm>

#include "engine/render/material_property_block.h"

namespace Orvik::UI {

void AbilitiesPreviewScene::Setup() {
    engine::Camera* camera = previewCamera.get();
    if (!camera) return;
    const int size = std::max(1, textureSize);
    texture_ = std::make_unique<engine::RenderTexture>(size, size, 16);
    camera->SetTargetTexture(texture_.get());
}

engine::Color AbilitiesPreviewScene::RarityColor(Orvik::Data::SkinRarityData::Rarity rarity) {
    using Rarity = Orvik::Data::SkinRarityData::Rarity;
    switch (rarity) {
        case Rarity::COMMON:
            return {0.75f, 0.77f, 0.8f, 1};
        case Rarity::RARE:
            return {0.25f, 0.55f, 1, 1};
        case Rarity::EPIC:
            return {0.7f, 0.3f, 0.95f, 1};
        case Rarity::VIP:
            return {1, 0.78f, 0.2f, 1};
    }
    return engine::Color::white;
}

void AbilitiesPreviewScene::SetSkin(const Orvik::Data::SkinData& skin) {
    shownSkin = skin.itemId;
    engine::MeshRenderer* hero = previewHero.get();
    if (!hero) return;
    engine::MaterialPropertyBlock block;
    block.SetColor("_Color", RarityColor(skin.rarity));
    hero->SetPropertyBlock(block);
}

}  // namespace Orvik::UI
