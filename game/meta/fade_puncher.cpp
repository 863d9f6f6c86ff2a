/*
 * Starts a scale punch on each listed particle effect when the element is pressed, or finishes the
 * one still running. Each effect is handled on its own through the slot of the same index in
 * punchTweens, so one press can end one punch and start another.
 */
#include "game/meta/fade_puncher.h"

#include "engine/tween/transform_tweens.h"

namespace Orvik::UI {

void FadePuncher::OnPointerDown(engine::PointerEventData& /*eventData*/) {
    punchTweens.resize(punching.size());
    for (size_t i = 0; i < punching.size(); ++i) {
        if (punchTweens[i].IsActive()) {
            // The slot is emptied before Complete runs, and the local copy keeps the handle for
            // that call.
            const engine::Tween running = punchTweens[i];
            punchTweens[i] = {};
            running.Complete();
            continue;
        }
        engine::ParticleSystem* effect = punching[i].get();
        if (!effect) continue;
        engine::Transform* t = effect->transform();
        // Punches start from scale one, so presses can't add up to a growing size.
        t->SetLocalScale(engine::Vector3One);
        const engine::Ref<FadePuncher> self(this);
        punchTweens[i] =
            engine::TransformTweens::PunchScale(t, engine::Vector3(punch, punch, punch), duration, 20, 1)
                .OnComplete([self, i] {
                    // The tween may outlive this component or a shorter list, hence the reference
                    // and the bounds check.
                    if (FadePuncher* puncher = self.get(); puncher && i < puncher->punchTweens.size())
                        puncher->punchTweens[i] = {};
                });
    }
}

}  // namespace Orvik::UI
