/*
 * Swaps the extra objects of a skin on a ragdoll: the old ones are destroyed, then each usable
 * template is copied under its bone, put on the layer and given its local pose. Chosen particle
 * systems of the copy are then tied to the space of a second bone. Both bone lookups share one
 * fallback, so a body with missing bones still gets its objects. The caller keeps the returned
 * list and hands it back at the next swap, which is how the old objects are found.
 */
#include "game/combat/skin_attached_object.h"

#include "engine/assets/assets.h"
#include "engine/assets/instantiate.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/tags.h"
#include "engine/core/transform.h"
#include "engine/math/quaternion.h"
#include "game/combat/ragdoll.h"

namespace {

std::string TemplateName(const engine::GameObject& objectTemplate) {
    const std::string path = engine::Assets::PathOf(objectTemplate);
    return path.empty() ? objectTemplate.name() : path;
}

// The bone's transform, or the ragdoll's own for a bone the body lacks (logged).
engine::Transform* BoneOrBody(Ragdoll& ragdoll, BoneType type, const engine::GameObject& objectTemplate) {
    // A missing bone and a bone without a transform are treated alike: both fall through to the
    // error.
    if (Ragdoll::Bone* bone = ragdoll.GetBone(type))
        if (engine::Transform* t = bone->Transform()) return t;
    engine::Log::Error(engine::Format("SkinAttachedObject: {0} wants the bone {1}, which {2} lacks",
                                      TemplateName(objectTemplate), type, ragdoll.gameObject()->name()));
    return ragdoll.transform();
}

void SetLayer(engine::GameObject& object, int layer) {
    object.SetLayer(layer);
    object.VisitTree(false, [layer](const engine::GameObject& go) {
        const_cast<engine::GameObject&>(go).SetLayer(layer);
        return true;
    });
}

}  // namespace

bool SkinAttachedObject::IsAttachment(const engine::GameObject* objectTemplate) {
    return objectTemplate && objectTemplate->GetComponent<SkinAttachedObject>();
}

std::vector<engine::Ref<engine::Transform>> SkinAttachedObject::PlaceAttachedObject(
    const std::vector<engine::Ref<engine::Transform>>& previous,
    const std::vector<engine::Ref<engine::GameObject>>& current, Ragdoll& ragdoll, const std::string& layer) {
    // References whose object is already gone yield null and are skipped. This runs before
    // `current` is looked at, so an empty `current` just clears the body.
    for (const auto& old : previous)
        if (engine::Transform* t = old.get()) engine::Destroy(t->gameObject());
    std::vector<engine::Ref<engine::Transform>> placed;
    // Looked up once for the whole batch; when the name is unknown the copies are still placed,
    // and keep the layers they came with.
    const int layerIndex = engine::LayerMask::NameToLayer(layer);
    if (layerIndex < 0) engine::Log::Error("SkinAttachedObject: no layer named \"" + layer + "\"");
    for (const auto& entry : current) {
        const engine::GameObject* objectTemplate = entry.get();
        // Skipped entries leave no gap, so the result can be shorter than `current` and its
        // indexes need not match.
        if (!IsAttachment(objectTemplate)) continue;  // refused when the skin table loaded
        const auto* info = objectTemplate->GetComponent<SkinAttachedObject>();
        engine::Transform* parent = BoneOrBody(ragdoll, info->bone, *objectTemplate);
        engine::GameObject* copy = engine::Instantiate(objectTemplate, parent);
        if (layerIndex >= 0) SetLayer(*copy, layerIndex);
        copy->transform()->SetLocalPosition(info->offset);
        copy->transform()->SetLocalEulerAngles(info->angleOffset);
        // Read from the copy, because the settings below must land on the placed object's particle
        // systems and not on the template's.
        const auto* placedInfo = copy->GetComponent<SkinAttachedObject>();
        engine::Transform* space = nullptr;
        for (const auto& system : placedInfo->systemsToOverride) {
            if (!system) continue;
            // Resolved at the first live system, so a missing bone is logged once per object here,
            // and not at all when there is nothing to override.
            if (!space) space = BoneOrBody(ragdoll, placedInfo->spaceRoot, *objectTemplate);
            system->main().simulationSpace = engine::ParticleSystemSimulationSpace::Custom;
            system->main().customSimulationSpace = space;
        }
        placed.emplace_back(copy->transform());
    }
    return placed;
}
