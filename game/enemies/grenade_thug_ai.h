#pragma once

#include <string>

#include "engine/assets/fields.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "game/enemies/launcher_thug_ai.h"

namespace Orvik::RuntimeFlow {

// The grenade thrower: lobs one grenade, or three, at the hero's feet; from too close it throws
// beyond its own blast, on the hero's side.
class GrenadeThugAI : public LauncherThugAI {
public:
    void Reflect(engine::Fields& f) {
        LauncherThugAI::Reflect(f);
        f("_explosionRadius", _explosionRadius);
        f("_grenadeTemplate", _grenadeTemplate);
        f("_needAdditionalGrenades", _needAdditionalGrenades);
    }

    std::string TemplateFault() const override;

    float _explosionRadius = 2;
    engine::Ref<engine::GameObject> _grenadeTemplate;
    bool _needAdditionalGrenades = false;

protected:
    void Release(Character& hero) override;
    Orvik::FX::FXType ShootFx() const override { return Orvik::FX::FXType::GrenadeThugShoot; }
    const char* ShootSound() const override { return "launcher_grenade"; }
    bool StillOnArrival() const override { return true; }

private:
    void Throw(engine::Vector3 at);
};

}  // namespace Orvik::RuntimeFlow
