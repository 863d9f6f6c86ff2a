#pragma once

#include <string>

#include "engine/animation/animator.h"
#include "engine/assets/fields.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"

namespace Orvik::UI {

// One announcer object: it plays its animator's "Play" state and takes itself away once the
// state has run once.
class AnnouncerLocationItem : public engine::Behaviour {
public:
    void Reflect(engine::Fields& f) { f("_animator", _animator); }

    void Update() override;
    void Play(float speed);
    // The animator on this object, looked up on first use.
    engine::Animator* Animator();

    engine::Ref<engine::Animator> _animator;
};

// Puts an announcer on the screen under its first child and starts it after a delay of game time.
// The UI manager plays the boss announcers through it.
class AnnouncerLocation : public engine::Behaviour {
public:
    void Reflect(engine::Fields& f) {
        f("AnchorOnHalf", AnchorOnHalf);
        f.Method("Launch", &AnnouncerLocation::Launch);
    }

    // A template without an AnnouncerLocationItem places nothing (an error line names it).
    void Play(engine::GameObject* announcerTemplate, float delay, float speed);
    void Launch();

    engine::Ref<AnnouncerLocationItem> _current;
    float _speed = 1;
    float AnchorOnHalf = 0.5f;
};

}  // namespace Orvik::UI
