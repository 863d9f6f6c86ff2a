#pragma once

#include "engine/render/particle_system.h"
#include "engine/tween/tween.h"

class ParticleSystemExtension {
public:
    // A tween from 0 to 1 (FadeOutV2: 1 to 0) over `time` in scaled game time with the default
    // ease; each step sets the alpha of "_Color" of the effect's renderer material, keeping its
    // red, green and blue. Returned to the caller, who may add callbacks or kill it.
    static engine::Tween FadeInV2(engine::ParticleSystem* system, float time) {
        return Fade(system, 0, 1, time);
    }
    static engine::Tween FadeOutV2(engine::ParticleSystem* system, float time) {
        return Fade(system, 1, 0, time);
    }

private:
    static engine::Tween Fade(engine::ParticleSystem* system, float from, float to, float time);
};
