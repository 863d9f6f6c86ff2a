/*
 * Fades a particle effect by tweening a shared number and copying it into the material's alpha at
 * each step.
 */
#include "game/core/utility/particle_system_extension.h"

#include <memory>

#include "engine/core/game_object.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/tween/tweens.h"

engine::Tween ParticleSystemExtension::Fade(engine::ParticleSystem* system, float from, float to,
                                            float time) {
    // On the heap and owned by both lambdas, because they outlive this call; the getter reads what
    // the setter last wrote.
    auto value = std::make_shared<float>(from);
    return engine::Tweens::To([value] { return *value; },
                              [value, system](float alpha) {
                                  *value = alpha;
                                  // Looked up at each step, so a missing renderer or material only
                                  // skips the colour change while the tween carries on.
                                  auto* renderer = system->gameObject()->GetComponent<engine::Renderer>();
                                  if (!renderer) return;
                                  engine::Material* material = renderer->material();
                                  if (!material) return;
                                  material->SetColor("_Color", material->GetColor("_Color").WithAlpha(alpha));
                              },
                              to, time, system);
}
