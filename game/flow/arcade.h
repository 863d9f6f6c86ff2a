#pragma once

#include <vector>

#include "engine/animation/animator.h"
#include "engine/assets/fields.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/render/renderer.h"
#include "game/core/shake.h"

// The ability machine that drops into the street at the end of an ability level. Its "Fall" clip
// calls back into it to switch the trail and the landing effects and to shake the camera.
class Arcade : public engine::Behaviour {
public:
    void Reflect(engine::Fields& f) {
        f("_root", _root);
        f("_cameraPoint", _cameraPoint);
        f("_characterPoint", _characterPoint);
        f("_renderers", _renderers);
        f("_animator", _animator);
        f("_fallFX", _fallFX);
        f("_landingFX", _landingFX);
        f("_landingShake", _landingShake);
        f.Method("OnActiveTrail", &Arcade::OnActiveTrail);
        f.Method("OnDeactiveTrail", &Arcade::OnDeactiveTrail);
        f.Method("OnStartFall", &Arcade::OnStartFall);
        f.Method("OnLanding", &Arcade::OnLanding);
        f.Method("Dissolve", &Arcade::Dissolve);
    }

    engine::Transform* Root() const { return _root.get(); }
    engine::Transform* CameraPoint() const { return _cameraPoint.get(); }
    engine::Transform* CharacterPoint() const { return _characterPoint.get(); }

    // Plays "Fall".
    void Landing();
    void PlayLandingSound();
    // Called by the fall clip's events.
    void OnActiveTrail();
    void OnDeactiveTrail();
    void OnStartFall() {}
    void OnLanding();
    // The renderers' dissolve value from 0 to 1 over `duration` seconds of game time; missing
    // renderers are skipped.
    void Dissolve(float duration);

    engine::Ref<engine::Transform> _root;
    engine::Ref<engine::Transform> _cameraPoint;
    engine::Ref<engine::Transform> _characterPoint;
    std::vector<engine::Ref<engine::Renderer>> _renderers;
    engine::Ref<engine::Animator> _animator;
    engine::Ref<engine::GameObject> _fallFX;
    engine::Ref<engine::GameObject> _landingFX;
    Shake _landingShake;
};
