/*
 * Supplies fallbacks for the strike abilities: the engine's frame time when no run exists, and the
 * caller's transform when the body, the bone or the bone's own transform is missing.
 */
#include "game/abilities/strikes/strike_steps.h"

#include "engine/core/time.h"
#include "game/combat/ragdoll.h"
#include "game/core/runtime.h"

namespace Orvik::RuntimeFlow::StrikeSteps {

float DeltaTime() {
    if (Runtime* runtime = Runtime::Instance()) return runtime->DeltaTime();
    return static_cast<float>(engine::Time::deltaTime());
}

engine::Transform* BoneOr(::Ragdoll* body, BoneType bone, engine::Transform* fallback) {
    ::Ragdoll::Bone* found = body ? body->GetBone(bone) : nullptr;
    engine::Transform* t = found ? found->Transform() : nullptr;
    return t ? t : fallback;
}

}  // namespace Orvik::RuntimeFlow::StrikeSteps
