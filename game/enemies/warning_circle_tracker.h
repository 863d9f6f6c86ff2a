#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"

class RedAreaController;

// One danger zone, on the object that marks it: centred on the object, half its x scale wide on
// each side. It is in the registry from its first start on while its object is enabled, so a
// pooled projectile leaves no zone behind while it waits in the pool.
class WarningCircleTracker : public engine::Behaviour {
public:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    float radius() const;
    // centre.x - radius < x < centre.x + radius.
    bool Contains(float x) const;

private:
    void Join();
    void Leave();

    bool _started = false;
    // The registry it joined, so leaving never makes one during a scene's teardown.
    engine::Ref<RedAreaController> _controller;
};
