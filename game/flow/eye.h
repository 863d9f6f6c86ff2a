#pragma once

#include <vector>

#include "engine/assets/fields.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/math/vector.h"
#include "game/core/shake.h"
#include "game/core/singleton.h"

// The camera rig of the game scene: after each frame's updates it follows the proxy (while one
// lives) or the tracked transform, plus the strongest running shake. The rig's object stands
// for the camera.
class Eye : public Singleton<Eye> {
public:
    void Reflect(engine::Fields& f) {
        f("lobbyZOffset", lobbyZOffset);
        f("lobbyYOffset", lobbyYOffset);
        f("lobbyCameraRotation", lobbyCameraRotation);
        f("shake0", shake0);
        f("shake1", shake1);
    }

    // The rig takes part in the time-scale registry at 1 from its set-up on.
    void Setup() override;
    void LateUpdate() override;

    // What the camera follows.
    void Track(engine::Transform* target) { _target = target; }
    // A new object "[Eye Proxy]" at the camera's pose, followed instead of the target for as
    // long as it lives; the caller moves it.
    engine::Transform* BeginProxy();
    engine::Transform* Proxy() const { return _proxy.get(); }

    // The offset of the running shake with the longest one; of equal ones the earlier in the
    // list; zero with none running.
    engine::Vector3 GetShake() const;

    float lobbyZOffset = -10.0f;
    float lobbyYOffset = 3.0f;
    engine::Vector3 lobbyCameraRotation{0.0f, 0.0f, 0.0f};  // Euler degrees
    Shake shake0;                                           // the hero's punches
    Shake shake1;                                           // hits the hero takes

    // The running shakes, each once; a Shake joins when it starts and leaves when it ends or goes.
    std::vector<Shake*> shakes;

private:
    engine::Ref<engine::Transform> _target;
    engine::Ref<engine::Transform> _proxy;
};
