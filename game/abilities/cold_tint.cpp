/*
 * Fades an enemy's body between its plain and frozen look by tweening four shader values on each
 * renderer. BodyRenderers picks the renderers, and Tween starts a separate tween for each.
 */
#include "game/abilities/cold_tint.h"

#include <memory>

#include "engine/math/scalar.h"
#include "engine/render/renderer.h"
#include "engine/tween/tweens.h"
#include "game/combat/ragdoll.h"
#include "game/enemies/enemy.h"

namespace Orvik::RuntimeFlow {

std::vector<engine::Renderer*> BodyRenderers(Enemy& enemy) {
    std::vector<engine::Renderer*> out;
    ::Ragdoll* ragdoll = enemy.Ragdoll();
    if (ragdoll)
        for (const auto& ref : ragdoll->_renderers)
            if (engine::Renderer* r = ref.get()) out.push_back(r);
    // Also reached when the ragdoll's list holds nothing but null references. Without a ragdoll
    // the search starts from the enemy's own object.
    if (out.empty())
        for (engine::Renderer* r : (ragdoll ? ragdoll->gameObject() : enemy.gameObject())
                                       ->GetComponentsInChildren<engine::Renderer>(false))
            out.push_back(r);
    return out;
}

void ColdTint::Tween(Enemy& enemy, float from, float to) const {
    // The tweens outlive this call, so they capture a copy of the settings and not `this`.
    const ColdTint tint = *this;
    for (engine::Renderer* r : BodyRenderers(enemy)) {
        engine::Material* m = r->material();
        // Getter and setter share this value on the heap, as a local would be gone by the first
        // step.
        auto v = std::make_shared<float>(from);
        engine::Tweens::To([v] { return *v; },
                           [v, m, tint](float x) {
                               *v = x;
                               // Halfway, at x 0.5, the default saturation of 0.2 gives 0.6 and
                               // the default modR of -0.31 gives -0.155.
                               m->SetFloat("_Saturation", engine::Lerp(1.0f, tint.saturation, x));
                               m->SetFloat("_ModR", engine::Lerp(0.0f, tint.modR, x));
                               m->SetFloat("_ModG", engine::Lerp(0.0f, tint.modG, x));
                               m->SetFloat("_ModB", engine::Lerp(0.0f, tint.modB, x));
                           },
                           to, tint.changeTime, r);
    }
}

}  // namespace Orvik::RuntimeFlow
