/*
 * Dresses the hero-base model from the saved skin selection: the selected id is looked up in the
 * skin table, and the record found supplies the mesh, materials and attached objects.
 */
#include "game/combat/character_hero_base.h"

#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "game/combat/ragdoll.h"
#include "game/combat/skin_attached_object.h"
#include "game/data/db.h"
#include "game/data/table_skins.h"
#include "game/save/inventory.h"

engine::Animator* CharacterHeroBase::Animator() const {
    return ragdoll ? ragdoll->Animator() : nullptr;
}

const Orvik::Data::SkinData* CharacterHeroBase::GetSkin() const {
    const auto selected = Inventory::Instance()->selectedSkin.Value();
    // Bound by reference because the record's address is returned; a copy would leave the caller a
    // dangling pointer.
    for (const auto& record : Orvik::Data::DB::Instance()->skins()->Items())
        if (record.itemId == selected) return &record;
    return nullptr;
}

void CharacterHeroBase::UpdateSkin() {
    const Orvik::Data::SkinData* skin = GetSkin();
    if (!skin) return;
    if (engine::SkinnedMeshRenderer* renderer = _skin.get()) {
        renderer->SetSharedMesh(skin->SharedMesh());
        renderer->SetSharedMaterials(skin->SharedMaterials());
    }
    // The previous list goes in and the returned one replaces it, so the next change starts from
    // the latest placement.
    if (ragdoll)
        attachedObjects = SkinAttachedObject::PlaceAttachedObject(attachedObjects, skin->attachedObjects,
                                                                  *ragdoll, "Character");
}
