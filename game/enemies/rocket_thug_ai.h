#pragma once

#include <string>

#include "engine/assets/fields.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "game/enemies/launcher_thug_ai.h"

namespace Orvik::RuntimeFlow {

// The rocket thrower: fires one rocket, or three, each homing on the hero's x plus its offset
// (0, then +_xOffset and -_xOffset). Its walk animation follows its speed even on arrival.
class RocketThugAI : public LauncherThugAI {
public:
    void Reflect(engine::Fields& f) {
        LauncherThugAI::Reflect(f);
        f("_rocketTemplate", _rocketTemplate);
        f("_needAdditionalRockets", _needAdditionalRockets);
    }

    std::string TemplateFault() const override;

    engine::Ref<engine::GameObject> _rocketTemplate;
    bool _needAdditionalRockets = false;

protected:
    void Release(Character& hero) override;
    Orvik::FX::FXType ShootFx() const override { return Orvik::FX::FXType::RocketThugShoot; }
    const char* ShootSound() const override { return "launcher_rocket"; }
    bool StillOnArrival() const override { return false; }

private:
    void Fire(float xOffset);
};

}  // namespace Orvik::RuntimeFlow
