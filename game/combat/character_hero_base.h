#pragma once

#include <vector>

#include "engine/animation/animator.h"
#include "engine/assets/fields.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "game/data/skin_data.h"

class Ragdoll;

// The hero model of the hero-base room: it wears the saved skin, re-dressed every time it is
// shown, and carries the hand props the room animates.
class CharacterHeroBase : public engine::Behaviour {
public:
    void Reflect(engine::Fields& f) {
        f("ragdoll", ragdoll);
        f("TinCanAnimator", TinCanAnimator);
        f("TabletAnimator", TabletAnimator);
        f("StickAnimator", StickAnimator);
        f("_skin", _skin);
    }

    engine::Animator* Animator() const;
    ::Ragdoll* Ragdoll() const { return ragdoll.get(); }
    // The skin-table record of the saved selected skin, or null.
    const Orvik::Data::SkinData* GetSkin() const;
    // Mesh, materials and extra objects of the saved skin; a skin without a record changes nothing.
    void UpdateSkin();

    void OnEnable() override { UpdateSkin(); }

    engine::Ref<::Ragdoll> ragdoll;
    engine::Ref<engine::Animator> TinCanAnimator;  // shown with BERSERK
    engine::Ref<engine::Animator> TabletAnimator;  // shown with HEARTS
    engine::Ref<engine::Animator> StickAnimator;   // shown with WEAPONS; one weapon per level
    engine::Ref<engine::SkinnedMeshRenderer> _skin;
    // The extra objects on the body, as the last placement returned them.
    std::vector<engine::Ref<engine::Transform>> attachedObjects;
};
