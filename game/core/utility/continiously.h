#pragma once

#include "engine/core/component.h"

namespace DefaultNamespace {

// Pulses its object's scale for as long as it is enabled: a punch of 0.1 on every axis lasting
// 0.3 to 0.6 s after a pause of 0.1 to 0.3 s, again and again. Disabling it completes its
// transform's tweens, so the scale returns to rest.
class Continiously : public engine::Behaviour {
public:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Pulse();

    bool pulsing_ = false;
};

}  // namespace DefaultNamespace
