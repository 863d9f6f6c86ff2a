#pragma once

#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/assets/fields.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"

// The booster chest of hard levels, placed beside the hero's spawn point when a hard level is
// built. The booster sequence walks the hero up to it, opens it, and dissolves it once the
// boosters are taken.
class BoosterBox : public engine::Behaviour {
public:
    static constexpr const char* DissolveValue = "_DissolveValue";

    void Reflect(engine::Fields& f) {
        f("_cameraPoint", _cameraPoint);
        f("_characterPoint", _characterPoint);
        f("_animator", _animator);
        f("glowParticle", glowParticle);
        f("glowPlayTimeOffset", glowPlayTimeOffset);
        f("dissolveDuration", dissolveDuration);
        f("meshRenderer", meshRenderer);
        f("fxes", fxes);
    }

    engine::Transform* CameraPoint() const { return _cameraPoint.get(); }
    engine::Transform* CharacterPoint() const { return _characterPoint.get(); }

    // Plays "Open" and (re)starts the glow's countdown.
    void OpenBox();
    // Switches the effects off and runs the renderers' dissolve value from 0 to 1 over
    // dissolveDuration seconds of game time. The object stays.
    void Dissolve();
    // The glow countdown: compared before the frame's time is added, so an offset of 0 starts
    // the glow on the first step after OpenBox.
    void Update() override;

    engine::Ref<engine::Transform> _cameraPoint;
    engine::Ref<engine::Transform> _characterPoint;
    engine::Ref<engine::Animator> _animator;
    engine::Ref<engine::ParticleSystem> glowParticle;
    float glowPlayTimeOffset = 0.0f;  // seconds of game time from OpenBox to the glow
    float dissolveDuration = 1.0f;    // seconds of game time
    std::vector<engine::Ref<engine::MeshRenderer>> meshRenderer;
    std::vector<engine::Ref<engine::GameObject>> fxes;
    bool isPlays = false;
    float _timer = 0.0f;
};
