/*
 * Copies bone names from a skinned renderer; a null bone becomes an empty string, so positions
 * still match the renderer's.
 */
#include "game/combat/skin_bones_getter.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/skinned_mesh_renderer.h"

void SkinBonesGetter::GetBones() {
    bones.clear();
    auto* renderer = GetComponent<engine::SkinnedMeshRenderer>();
    if (!renderer) return;
    for (engine::Transform* bone : renderer->bones()) bones.push_back(bone ? bone->gameObject()->name() : "");
}
