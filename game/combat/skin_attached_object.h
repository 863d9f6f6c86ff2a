#pragma once

#include <string>
#include <vector>

#include "engine/assets/fields.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/math/vector.h"
#include "engine/render/particle_system.h"
#include "game/data/bone_type.h"

class Ragdoll;

// The root of every extra object of a skin: where on the body it sits, and which of its particle
// systems simulate in the space of another bone.
class SkinAttachedObject : public engine::Behaviour {
public:
    void Reflect(engine::Fields& f) {
        f("bone", bone);
        f("offset", offset);
        f("angleOffset", angleOffset);
        f("overrideSimulationSpace", overrideSimulationSpace);
        f("spaceRoot", spaceRoot);
        f("systemsToOverride", systemsToOverride);
    }

    // Destroys the objects of `previous` and places a copy of every template of `current` on its
    // bone of `ragdoll`, on the engine layer `layer`; the new objects in the order of `current`,
    // for the caller to pass as `previous` next time. A bone the body lacks is logged as an error
    // naming template and bone, and the object sits on the ragdoll's own transform instead.
    static std::vector<engine::Ref<engine::Transform>> PlaceAttachedObject(
        const std::vector<engine::Ref<engine::Transform>>& previous,
        const std::vector<engine::Ref<engine::GameObject>>& current, Ragdoll& ragdoll,
        const std::string& layer);

    // Whether a template can be placed: its root carries a SkinAttachedObject. Skin records refuse
    // templates without one when they load.
    static bool IsAttachment(const engine::GameObject* objectTemplate);

    BoneType bone = BoneType::Head;        // the body bone that becomes the object's parent
    engine::Vector3 offset{0, 0, 0};       // local position under that bone
    engine::Vector3 angleOffset{0, 0, 0};  // local Euler angles under that bone
    bool overrideSimulationSpace = false;  // editor only: the placement overrides whatever it says
    BoneType spaceRoot = BoneType::Head;
    std::vector<engine::Ref<engine::ParticleSystem>> systemsToOverride;
};
